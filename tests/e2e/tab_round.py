#!/usr/bin/env python3
"""Tab and Shift+Tab through the main window's media areas, on a 1280 x 800
screen. Once the photo area is shown (a click on the home page's "Photos"
tile), keys only, each sent to whatever has the focus:

1. in Photos, in Photos' timeline view, in Videos and in Music in turn (the
   timeline, Videos and Music chosen by Tab to their buttons and Space),
   from the shown list Tab goes round the window and back to the list,
   passing the search field and every other control a click reaches there:
   the shown and enabled tool buttons (the timeline's years, months and
   days among them), text fields, sliders, the tree, the player bar (a stop
   of its own, where Space plays and pauses, followed by its sliders) and
   the list; it passes none twice;
2. Shift+Tab from the list goes the same round the other way.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Failure, Session, expect, run_case  # noqa: E402

ID_VIDEO_TYPE, ID_MUSIC_TYPE, ID_SEARCH_FIELD, ID_SHOW_TIMELINE = 6109, 6177, 6158, 6106
# The media areas: the envelope, the button that shows it (none for the
# first), the class of the list shown in it and the name of a window shown
# with it (none for none).
AREAS = [("PhotoEnvelope", None, "ThumbnailControl", None),
         ("PhotoEnvelope", ID_SHOW_TIMELINE, "ThumbnailControl", "TimelineControl"),
         ("VideoEnvelope", ID_VIDEO_TYPE, "ThumbnailVideoControl", None),
         ("MusicEnvelope", ID_MUSIC_TYPE, "MusicDetailsControl", None)]
BUTTON_CLASSES = {"VDBitmapButton", "XMLBitmapButton"}
# What a click works: the skin's buttons, text fields and sliders, the tree
# and the player bar. The lists come from AREAS.
CONTROL_CLASSES = {"VDBitmapButton", "XMLBitmapButton", "XMLTextCtrl", "VDSlider", "VDProgressSlider",
                   "ZoltTreeCtl", "VDMediaPlayer"}
# The player bar takes the keys itself (Space plays and pauses) and keeps
# its play and pause tools, which take turns, from Tab; its sliders follow
# it.
ONE_STOP = "VDMediaPlayer"
ONE_STOP_INNER = {"VDSlider", "VDProgressSlider"}
# More steps than the window has controls.
MOST_STEPS = 120


def path(record):
    """What tells a window from the others across listings."""
    return (record.cls, record.name, record.id, record.rect) + (path(record.parent) if record.parent else ())


def main_frame(dump):
    found = [t for t in dump.tops if t.label == "Content Zolt" and t.visible]
    return found[0] if found else None


def focused(dump):
    """The window of the main frame that has the program's keyboard focus."""
    frame = main_frame(dump)
    found = [r for r in frame.descendants() if r.focused and r.visible] if frame else []
    return found[0] if found else None


def control_of(record, controls):
    """The control the focused window is, or is part of (a list's inner
    window); None for none of them."""
    while record is not None:
        if path(record) in controls:
            return path(record)
        record = record.parent
    return None


def inside_one_stop(record):
    parent = record.parent
    while parent is not None:
        if parent.cls == ONE_STOP:
            return True
        parent = parent.parent
    return False


def controls_shown(dump, list_class):
    frame = main_frame(dump)
    return {path(r) for r in frame.descendants() if r.visible and r.enabled and r.rect[2] > 0 and r.rect[3] > 0 and
            (r.cls in CONTROL_CLASSES or r.cls == list_class) and
            (r.cls in ONE_STOP_INNER or not inside_one_stop(r))}


def step(session, key, before):
    """Presses the key once; the focused window of the first listing whose
    focus moved from before."""
    seen = [before]
    session.key(key)

    def moved(dump):
        now = focused(dump)
        seen[0] = now
        return now if now is not None and (before is None or path(now) != path(before)) else None
    try:
        return session.wait_dump(moved, 10, "%s to move the focus" % key)
    except Failure:
        raise Failure("%s left the focus on %r" % (key, seen[0]))


def tab_to(session, wanted, what):
    """Tab until the focus is in a window that wanted(record) accepts."""
    now = focused(session.fresh_dump())
    for _ in range(MOST_STEPS):
        if now is not None and wanted(now):
            return now
        now = step(session, "Tab", now)
    raise Failure("Tab never reached %s" % what)


def round_from(session, start, key, controls):
    """The controls the focus passes, in order, from start (a control)
    round to start again by key."""
    passed, now = [], focused(session.fresh_dump())
    for _ in range(MOST_STEPS):
        now = step(session, key, now)
        control = control_of(now, controls)
        expect(control is not None, "%s gave the focus to %r, which no click works" % (key, now))
        if control == start:
            return passed
        expect(control not in passed, "%s came to %r twice before the list, after %s" %
               (key, now, ", ".join(name_of(c) for c in passed)))
        passed.append(control)
    raise Failure("%s never came back to the list" % key)


def name_of(control):
    cls, name, id, rect = control[:4]
    return "%s id=%d at %s" % (cls, id, rect)


def area_round(session, envelope, list_class, with_window, shot):
    dump = session.wait_dump(lambda d: d.one(name=envelope, visible=True) and d.one(cls=list_class, visible=True) and
                             (not with_window or d.one(name=with_window, visible=True)) and d,
                             what="the %s list" % envelope)
    controls = controls_shown(dump, list_class)
    listed = [c for c in controls if c[0] == list_class]
    expect(len(listed) == 1, "%d %s lists shown" % (len(listed), list_class))
    start = listed[0]
    tab_to(session, lambda r: control_of(r, controls) == start, "the %s list" % envelope)

    forward = round_from(session, start, "Tab", controls)
    search = [c for c in forward if c[2] == ID_SEARCH_FIELD]
    expect(search, "Tab from the %s list went round without the search field" % envelope)
    missed = controls - set(forward) - {start}
    expect(not missed, "Tab never reached %s; it went %s" % (", ".join(sorted(name_of(c) for c in missed)),
                                                             ", ".join(name_of(c) for c in forward)))

    # The search field once more, to be seen with the keys.
    tab_to(session, lambda r: r.id == ID_SEARCH_FIELD, "the search field")
    session.screenshot(shot)
    tab_to(session, lambda r: control_of(r, controls) == start, "the %s list" % envelope)
    backward = round_from(session, start, "shift+Tab", controls)
    expect(backward == forward[::-1], "Shift+Tab took another way back: %s, not %s" %
           ([name_of(c) for c in backward], [name_of(c) for c in forward[::-1]]))


def tab_round(program):
    session = Session(program, "tab_round", screen=SMALL_SCREEN)
    try:
        session.write_settings(session.installed_settings().replace("ShowTutorial=yes", "ShowTutorial=no"))
        media.start_after_first_import(session)
        media.show_photos(session)
        for number, (envelope, button, list_class, with_window) in enumerate(AREAS, 1):
            if button:
                tab_to(session, lambda r: r.id == button and r.cls in BUTTON_CLASSES, "the %s button" % envelope)
                session.key("space")
            area_round(session, envelope, list_class, with_window, "%d-%s-search" % (number, envelope.lower()))
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(tab_round, sys.argv[1], "tab_round"))
