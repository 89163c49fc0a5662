#!/usr/bin/env python3
"""Every tool of the shipped skin, in every mode and media type, the menu
shortcuts and every command of the menu bar, sent once to the real program as
a user sends it: a click on the tool, the keys of the shortcut, the choice of
the menu item (through the program's menu-command file, which chooses only
what a user could: items the update rules leave enabled). The program
survives each; windows a command opens are closed again before the next.

The screen is 1280 x 800, the smallest the program's windows must fit: each
window a command opens lies wholly on the screen, and none of its texts
shows less than its label needs."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Failure, Session, run_case  # noqa: E402

MODES = [6135, 6136, 6137, 6138, 6160]
MEDIA_TYPES = [6108, 6109, 6177]
ENVELOPES = {6108: "PhotoEnvelope", 6109: "VideoEnvelope", 6177: "MusicEnvelope"}
QUIT = 6119
ID_EXIT_FULL_VIEW = 6699
TOOL_CLASSES = ("XMLBitmapButton", "VDBitmapButton")
# The menu commands with shortcuts, as the shipped skin binds them.
SHORTCUTS = ["F5", "ctrl+e", "ctrl+p", "ctrl+l", "ctrl+r", "ctrl+i", "ctrl+g", "ctrl+n"]


def frame_of(dump):
    return dump.one(name="frame", cls="wxFrame")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def scrolled(record):
    """Whether the window lies in a scrolled area, where part of it may be
    scrolled out of view."""
    parent = record.parent
    while parent:
        if "Scrolled" in parent.cls or parent.cls in ("wxGrid", "wxWebView", "wxScrolledWindow"):
            return True
        parent = parent.parent
    return False


def window_faults(dump, screen):
    """What is wrong with the shown windows on the screen: a window whose
    client area or any of whose controls reach beyond it, a text shown
    smaller than its label needs. (A top-level window's own place is the
    window manager's business until it has settled; its client area and
    controls are where the X server shows them.)"""
    faults = []
    width, height = screen

    def off_screen(rect):
        x, y, w, h = rect
        return x < 0 or y < 0 or x + w > width or y + h > height
    for top in dump.tops:
        if not top.visible:
            continue
        name = "%r (%s)" % (top.label, top.name)
        if top.client and (top.client[0] < 0 or top.client[1] < 0):
            faults.append("%s starts off the %dx%d screen: client at %s" % (name, width, height, top.client))
        beyond = [r for r in top.descendants() if r.visible and r.rect[2] > 0 and r.rect[3] > 0 and
                  off_screen(r.rect) and not scrolled(r)]
        if beyond:
            faults.append("%s reaches beyond the %dx%d screen: %s" % (name, width, height, beyond[:3]))
        for bar in (r for r in top.descendants() if r.cls == "Toolbar" and r.visible):
            tools = [r for r in bar.children if r.visible and r.rect[2] > 0 and r.rect[3] > 0]
            covered = [(a, b) for i, a in enumerate(tools) for b in tools[i + 1:] if overlaps(a.rect, b.rect)]
            if covered:
                faults.append("%s: tools of a bar lie over each other: %s" % (name, covered[:2]))
        # An empty text (no width wanted) hides nothing at whatever size:
        # a window whose texts are filled in after it shows is checked in
        # between on a busy machine.
        for text in top.descendants():
            if text.visible and text.best and text.best[0] > 0 and \
                    (text.rect[2] < text.best[0] or text.rect[3] < text.best[1]):
                faults.append("%s: the text %r shows %dx%d of %dx%d" % (
                    name, text.label, text.rect[2], text.rect[3], text.best[0], text.best[1]))
    return faults


def check_windows(session):
    """Records the faults of the windows shown once they stand still (the
    window manager places a new one in steps), with a screenshot of each
    window found at fault."""
    def layout(dump):
        return [(top.label, top.rect) for top in dump.tops if top.visible] + \
               [(r.label, r.rect) for top in dump.tops if top.visible for r in top.descendants() if r.best]
    dump = session.wait_still(layout)
    for fault in window_faults(dump, session.screen):
        if fault not in session.window_faults:
            session.window_faults.append(fault)
            print("window fault: " + fault, flush=True)
            session.screenshot("fault-%d" % len(session.window_faults))
            session.save_dump("fault-%d" % len(session.window_faults))


def settle(session):
    """Checks the windows the last command opened, closes them and waits
    until the frame is the only top-level window left; the listing then."""
    check_windows(session)
    checked = set(top.label for top in session.fresh_dump().tops if top.shown)

    def only_frame(dump):
        # Message boxes are no windows of the toolkit's list, only of X.
        others = [top for top in dump.tops if top.shown and top is not frame_of(dump)]
        extra = [window for window in session.managed_windows() if window != session.main_window]
        if not others and not extra:
            return dump
        # A window that came late is checked before it goes.
        if any(top.label not in checked for top in others):
            check_windows(session)
            checked.update(top.label for top in others)
        for window in extra:
            session.close_window(window)
        return None
    dump = session.wait_dump(only_frame, 30, "the opened windows to close", after=session.fresh_dump())
    session.check_alive()
    return dump


def tools(dump):
    frame = frame_of(dump)
    return [r for r in frame.descendants() if r.cls in TOOL_CLASSES and r.visible and r.enabled]


def sweep_tools(session, place, sent):
    """Clicks each tool of the frame not clicked in this place yet; the
    layout may change after any of them, so the listing is read again."""
    while True:
        dump = settle(session)
        pending = [t for t in tools(dump) if (place, t.id) not in sent and t.id not in MODES + MEDIA_TYPES + [QUIT]]
        if not pending:
            return
        tool = pending[0]
        sent.add((place, tool.id))
        session.click_record(tool)


def menu_command_ids(dump):
    """The items of the frame's menu bar without separators and Quit, last
    to first: a view menu starts with the switches to other views, so the
    commands of the view shown come before them."""
    items = [r.id for r in frame_of(dump).descendants() if r.cls == "wxMenuItem" and r.id >= 0 and r.id != QUIT]
    return items[::-1]


def place_signature(dump):
    """What tells one place of the program from another: the windows shown
    (envelopes, tree, home page) and the menu titles."""
    shown = tuple(sorted(r.name for r in dump.all() if r.visible and
                         (r.name in ENVELOPES.values() or r.cls in ("NodeTree", "HomePage"))))
    return shown, tuple(r.label for r in frame_of(dump).children if r.cls == "wxMenu")


def sweep_menus(session, mode, media_type, outcomes):
    """Chooses each item of the menu bar of this place once; a command that
    leads elsewhere (another mode, full view) is undone before the next."""
    dump = settle(session)
    home = place_signature(dump)
    for command_id in menu_command_ids(dump):
        outcomes.setdefault(command_id, set()).add(session.choose_menu_command(command_id))
        dump = settle(session)
        if place_signature(dump) != home:
            exit_full_view = dump.one(id=ID_EXIT_FULL_VIEW, visible=True)
            if exit_full_view:
                session.click_record(exit_full_view)
                settle(session)
            enter(session, mode, media_type)


def enter(session, mode, media_type=None):
    dump = settle(session)
    tool = dump.one(id=mode, visible=True)
    if tool is None:
        # At home even the mode tools are hidden.
        session.leave_home()
        tool = settle(session).one(id=mode, visible=True)
    if tool is None:
        raise Failure("no mode tool %d" % mode)
    session.click_record(tool)
    if media_type:
        tool = session.wait_dump(lambda d: d.one(id=media_type, visible=True), what="the media-type tools")
        session.click_record(tool)
        session.wait_dump(lambda d: d.one(name=ENVELOPES[media_type], visible=True), what=ENVELOPES[media_type])
    settle(session)


def command_sweep(program):
    session = Session(program, "command_sweep", screen=SMALL_SCREEN)
    session.window_faults = []
    try:
        media.start_after_first_import(session)
        sent = set()
        outcomes = {}
        places = [(6136, t) for t in MEDIA_TYPES] + [(m, None) for m in MODES if m != 6136]
        for mode, media_type in places:
            enter(session, mode, media_type)
            place = "%d/%s" % (mode, media_type)
            sweep_tools(session, place, sent)
            # The shortcuts go to the frame's menus, with the focus in the frame.
            enter(session, mode, media_type)
            for keys in SHORTCUTS:
                session.key(keys)
                settle(session)
            enter(session, mode, media_type)
            sweep_menus(session, mode, media_type, outcomes)
            session.screenshot("after-%d-%s" % (mode, media_type))
        print("%d tool clicks survived" % len(sent))
        if len(sent) < 20:
            raise Failure("only %d tools were found" % len(sent))
        chosen = sorted(i for i, words in outcomes.items() if "sent" in words)
        never = sorted(i for i, words in outcomes.items() if "sent" not in words)
        print("%d menu commands survived; never enabled: %s" % (len(chosen), never))
        missing = sorted(i for i, words in outcomes.items() if "missing" in words)
        if missing:
            raise Failure("menu items listed but not on the bar: %s" % missing)
        if session.window_faults:
            raise Failure("%d windows at fault on the small screen:\n%s" % (len(session.window_faults),
                                                                            "\n".join(session.window_faults)))
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(command_sweep, sys.argv[1], "command_sweep"))
