#!/usr/bin/env python3
"""Where new windows open, on a 1280 x 800 screen under a window manager that
places windows itself: each lies centred over the window it was opened from,
not in the screen's corner.

1. The first start's tutorial: over the main window (opened maximised, so
   centred on the screen as well);
2. the geotag window, opened the first time: over the photo area;
3. the help page: over the main window;
4. About, opened the first time: centred on the screen, with the keyboard,
   and closed by Escape;
5. the movie maker: centred on the screen.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import SMALL_SCREEN, Failure, Session, expect, run_case  # noqa: E402

ID_GEOTAG, ID_HELP, ID_ABOUT = 6142, 6144, 6120
ID_VIDEOS, ID_MOVIE_MAKER = 6109, 6241
# Window frames and rounding: how far a centre may lie from the one asked.
TOLERANCE = 24


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def centred(rect, over):
    (x, y), (ox, oy) = centre(rect), centre(over)
    return abs(x - ox) <= TOLERANCE and abs(y - oy) <= TOLERANCE


def main_rect(dump):
    return dump.one(name="frame", cls="wxFrame").rect


def wait_centred(session, find, over, what):
    """Waits until the window find(dump) names is shown centred over the
    rectangle over(dump); the window manager may first put it elsewhere."""
    seen = [None]

    def check(dump):
        window = find(dump)
        seen[0] = window.rect if window else None
        return window if window and window.visible and centred(window.rect, over(dump)) else None
    try:
        return session.wait_dump(check, 30, what)
    except Failure:
        raise Failure("%s: the window lies at %s" % (what, seen[0]))


def close_titled(session, record):
    session.close_window(session.wait_for(lambda: session.find_window("^%s$" % re.escape(record.label)), 30,
                                          "the %r window" % record.label))
    session.wait_dump(lambda d: not d.find(label=record.label, visible=True), what="%r to close" % record.label)


def top_named(dump, **criteria):
    found = [r for r in dump.tops if all(getattr(r, k) == v for k, v in criteria.items())]
    return found[0] if found else None


def window_places(program):
    session = Session(program, "window_places", screen=SMALL_SCREEN)
    try:
        media.make_user_media(session)

        # 1. The tutorial over the main window.
        def tutorial(session, window):
            wait_centred(session, lambda d: top_named(d, label="Tutorial"), main_rect,
                         "the tutorial over the main window")
            session.screenshot("1-tutorial")
            session.close_window(window)
        session.start(tutorial)
        expect(session.tutorial_seen, "no tutorial at the first start")
        session.wait_for(lambda: media.library_count(session, "PICTURES") == media.PHOTO_COUNT, 60,
                         "the first-run import")
        media.show_photos(session)

        # 2. The geotag window over the photo area.
        session.click_record(session.fresh_dump().one(id=ID_GEOTAG, visible=True))
        geotag = wait_centred(session, lambda d: d.one(name="SetGPSLocation"),
                              lambda d: d.one(name="PhotoEnvelope", visible=True).rect,
                              "the geotag window over the photo area")
        session.screenshot("2-geotag")
        close_titled(session, geotag)

        # 3. The help page over the main window.
        expect(session.choose_menu_command(ID_HELP) == "sent", "Help could not be chosen")
        help_page = wait_centred(session, lambda d: top_named(d, label="Help"), main_rect,
                                 "the help page over the main window")
        session.screenshot("3-help")
        close_titled(session, help_page)

        # 4. About, the first of the run, in the middle of the screen; it
        # has the keyboard, and Escape closes it.
        expect(session.choose_menu_command(ID_ABOUT) == "sent", "About could not be chosen")
        def about_window(dump):
            return next((r for r in dump.tops if r.label.startswith("About ")), None)
        about = wait_centred(session, about_window,
                             lambda d: (0, 0) + SMALL_SCREEN, "About in the middle of the screen")
        session.screenshot("4-about")
        xid = session.wait_for(lambda: session.find_window("^%s$" % re.escape(about.label)), 30, "About's window")
        session.wait_for(lambda: session.run(["xdotool", "getwindowfocus"], check=False).strip() == xid, 30,
                         "the keyboard in About")
        session.key("Escape")
        session.wait_dump(lambda d: not (about_window(d) and about_window(d).shown), what="Escape to close About")

        # 5. The movie maker in the middle of the screen.
        session.click_record(session.fresh_dump().one(id=ID_VIDEOS, visible=True))
        tool = session.wait_dump(lambda d: d.one(id=ID_MOVIE_MAKER, visible=True), what="the movie-maker tool")
        session.click_record(tool)
        wait_centred(session, lambda d: top_named(d, name="MovieMaker"), lambda d: (0, 0) + SMALL_SCREEN,
                     "the movie maker in the middle of the screen")
        session.screenshot("5-movie-maker")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(window_places, sys.argv[1], "window_places"))
