#!/usr/bin/env python3
"""Windows that take the keyboard when they open, on a 1280 x 800 screen under
a window manager that gives none by itself to a tool window floating on the
main window; the program runs as an ordinary user. Keys go to whatever has
the X focus, and the focus is read after each window opens.

1. The first start's tutorial has the keys; Escape closes it;
2. each photo tool chosen from the menu has the keys: the editor, the
   slideshow wizard, print, geotag, photo properties, the frame maker and the
   scrapbook; Alt+Tab gives the keys to the main window, the tool staying
   above it, and Alt+Tab again back to the tool; the scrapbook lies centred
   over the photo area;
3. Song properties have the keys at their first opening of the start; the
   save of a title into a write-protected song is refused in a box that has
   the keys; Return answers it, the keys go back to Song properties, and
   Escape closes them;
4. the help page has the keys; Escape closes it;
5. after a restart, the slideshow wizard lies centred over the photo area,
   not in the screen's corner.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from protected_song import lock_songs, ordinary_user, press_ok  # noqa: E402
from song_properties import ID_MUSIC, ID_SONG_PROPERTIES, ID_SONG_TITLE  # noqa: E402
from window_places import centred  # noqa: E402
from zmsession import SMALL_SCREEN, Failure, Session, expect, run_case  # noqa: E402

ID_EDIT, ID_PRINT, ID_SLIDESHOW, ID_GEOTAG = 6111, 6113, 6114, 6142
ID_FRAME_MAKER, ID_PROPERTIES, ID_SCRAPBOOK, ID_HELP = 6143, 6157, 6170, 6144
# The photo tools by command and window name.
PHOTO_TOOLS = [(ID_EDIT, "Edit"), (ID_SLIDESHOW, "SlideShow"), (ID_PRINT, "PrintPhoto"),
               (ID_GEOTAG, "SetGPSLocation"), (ID_PROPERTIES, "PhotoProperties"), (ID_FRAME_MAKER, "Frame Maker"),
               (ID_SCRAPBOOK, "Scrapbook")]


def focus(session):
    """The X window that has the keys, and its title."""
    window = session.run(["xdotool", "getwindowfocus"], check=False).strip()
    title = session.run(["xdotool", "getwindowname", window], check=False).strip() if window else ""
    return window, title


def wait_keys(session, window, what):
    """Waits until the X window has the keys."""
    seen = [None]

    def has_keys():
        seen[0] = focus(session)
        return seen[0][0] == window
    try:
        session.wait_for(has_keys, 30, what)
    except Failure:
        raise Failure("%s: the keys are in %r" % (what, seen[0][1]))


def wait_window(session, title, what):
    return session.wait_for(lambda: session.find_window("^%s$" % re.escape(title)), 30, what)


def top_named(dump, name):
    found = [r for r in dump.tops if r.name == name and r.visible]
    return found[0] if found else None


def open_tool(session, command, name):
    """Chooses the command; the tool's record and X window once it has the keys."""
    expect(session.choose_menu_command(command) == "sent", "the command %d could not be chosen" % command)
    record = session.wait_dump(lambda d: top_named(d, name), what="the %s window" % name)
    window = wait_window(session, record.label, "the %s window on the screen" % name)
    wait_keys(session, window, "the keys in the %s window" % name)
    return record, window


def close_tool(session, window, name):
    session.close_window(window)
    session.wait_dump(lambda d: not top_named(d, name), what="the %s window to close" % name)


def wait_centred_over_photos(session, name, what):
    seen = [None]

    def check(dump):
        window, area = top_named(dump, name), dump.one(name="PhotoEnvelope", visible=True)
        seen[0] = window.rect if window else None
        return window if window and area and centred(window.rect, area.rect) else None
    try:
        return session.wait_dump(check, 30, what)
    except Failure:
        raise Failure("%s: the window lies at %s" % (what, seen[0]))


def tutorial_by_escape(session, tutorial):
    wait_keys(session, tutorial, "the keys in the tutorial")
    session.screenshot("1-tutorial")
    session.key("Escape")


def alt_tab_round(session, window, name):
    """Alt+Tab from the tool window to the main window and back."""
    session.key("alt+Tab")
    wait_keys(session, session.main_window, "Alt+Tab from the %s window to the main window" % name)
    expect(session.stacked_above(window, session.main_window), "the %s window went below the main window" % name)
    session.key("alt+Tab")
    wait_keys(session, window, "Alt+Tab from the main window back to the %s window" % name)


def photo_tools(session):
    for command, name in PHOTO_TOOLS:
        record, window = open_tool(session, command, name)
        session.screenshot("2-%s" % name.replace(" ", "-").lower())
        alt_tab_round(session, window, name)
        if command == ID_SCRAPBOOK:
            wait_centred_over_photos(session, name, "the scrapbook over the photo area")
        close_tool(session, window, name)


def refused_save(session):
    session.click_record(session.fresh_dump().one(id=ID_MUSIC, visible=True))
    media.click_song(session)
    record, window = open_tool(session, ID_SONG_PROPERTIES, "MusicProperties")
    title = [r for r in record.descendants() if r.id == ID_SONG_TITLE and r.visible]
    expect(title, "no song title field")
    session.click_record(title[0])
    session.key("ctrl+a")
    session.type_text("Locked Title")
    press_ok(session)
    box = wait_window(session, "Message", "the box refusing the save")
    wait_keys(session, box, "the keys in the box")
    session.screenshot("3-refused")
    session.key("Return")
    session.wait_for(lambda: not session.find_window("^Message$"), 30, "the box to close")
    wait_keys(session, window, "the keys back in Song properties")
    session.key("Escape")
    session.wait_dump(lambda d: not top_named(d, "MusicProperties"), what="Escape to close Song properties")


def help_by_escape(session):
    expect(session.choose_menu_command(ID_HELP) == "sent", "Help could not be chosen")
    window = wait_window(session, "Help", "the help page")
    wait_keys(session, window, "the keys in the help page")
    session.screenshot("4-help")
    session.key("Escape")
    session.wait_for(lambda: not session.find_window("^Help$"), 30, "Escape to close the help page")


def window_keys(program):
    session = Session(program, "window_keys", screen=SMALL_SCREEN, user=ordinary_user())
    try:
        # 1. The tutorial, closed by Escape.
        media.start_after_first_import(session, tutorial=tutorial_by_escape, change_media=lock_songs)
        expect(session.tutorial_seen, "no tutorial at the first start")

        # 2. The photo tools.
        media.show_photos(session)
        photo_tools(session)

        # 3. A refused save in Song properties.
        refused_save(session)

        # 4. Help.
        help_by_escape(session)

        # 5. The slideshow wizard after a restart.
        session.quit()
        session.start()
        media.show_photos(session)
        expect(session.choose_menu_command(ID_SLIDESHOW) == "sent", "the slideshow could not be chosen")
        wait_centred_over_photos(session, "SlideShow", "the slideshow wizard over the photo area")
        session.screenshot("5-slideshow")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(window_keys, sys.argv[1], "window_keys"))
