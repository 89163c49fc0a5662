#!/usr/bin/env python3
"""Help pages and camera manuals from the menu bar: Help opens the installed
help page in a window of its own with the interface locale, and the user's
one camera has its manual item, which opens the camera's manual."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zmsession import Session, expect, run_case  # noqa: E402

HELP = 6144
FIRST_CAMERA = 6299


def page_window(session, title):
    """The shown top-level window of that title, once its page has a
    browser inside and the window is laid out on the screen."""
    def shown(dump):
        for record in dump.find(label=title, visible=True):
            if record.rect[2] > 100 and [c for c in record.descendants() if c.visible and c.rect[2] > 100]:
                return record
        return None
    return session.wait_dump(shown, what="the %r window" % title)


def page_drawn(session, window):
    """Whether the window's page shows more than its empty background."""
    image = session.screenshot()
    x0, y0, w, h = window.rect
    colours = {image.pixel(x, y) for y in range(y0 + 40, y0 + h - 10, 8) for x in range(x0 + 10, x0 + w - 10, 8)}
    return len(colours) > 4


def help_pages(program):
    session = Session(program, "help_pages")
    try:
        cameras = session.data_file("camera.txt")
        os.makedirs(os.path.dirname(cameras), exist_ok=True)
        with open(cameras, "w") as file:
            file.write("[Model1]\nCameraDisplayName=Alpha 100\n"
                       "CameraManualURL=%%HTMLFOLDER%%/DefaultHelp.html#camera\n")
        # The tutorial over the home page: two pages, one web process.
        def tutorial(session, window):
            page = page_window(session, "Tutorial")
            session.wait_for(lambda: page_drawn(session, page), 60, "the tutorial's page to show")
            processes = session.web_processes()
            expect(len(processes) == 1, "the home page and the tutorial run %d web processes" % len(processes))
            session.close_window(window)
        session.start(tutorial=tutorial)
        expect(session.tutorial_seen, "the first start showed no tutorial")
        session.leave_home()

        expect(session.choose_menu_command(HELP) == "sent", "Help could not be chosen")
        window = page_window(session, "Help")
        expect(abs(window.rect[2] - 800) <= 20 and abs(window.rect[3] - 600) <= 60,
               "the help window is %s" % (window.rect,))
        session.wait_for(lambda: page_drawn(session, window), 60, "the help page to show")
        processes = session.web_processes()
        expect(len(processes) == 1, "the home page and the help window run %d web processes" % len(processes))
        session.screenshot("help")
        session.save_dump("help")
        session.close_window(session.wait_for(lambda: session.find_window("^Help$"), 30, "the help window"))
        session.wait_dump(lambda d: not d.find(label="Help", visible=True), what="the help window to close")

        expect(session.choose_menu_command(FIRST_CAMERA) == "sent", "the camera's manual item is missing")
        window = page_window(session, "User Manual")
        session.wait_for(lambda: page_drawn(session, window), 60, "the manual to show")
        session.screenshot("camera-manual")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(help_pages, sys.argv[1], "help_pages"))
