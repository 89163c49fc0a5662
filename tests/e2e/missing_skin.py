#!/usr/bin/env python3
"""Settings naming a skin folder that is missing, then one that is empty:
one box names the folder, and once answered the main window comes with the
program's own skin, its menu bar whole; the settings keep the folder they
named."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zmsession import SCREEN, Session, expect, read_setting, run_case  # noqa: E402


def box_size(session, box):
    out = session.run(["xdotool", "getwindowgeometry", "--shell", box])
    fields = dict(line.split("=", 1) for line in out.split())
    return int(fields["WIDTH"]), int(fields["HEIGHT"])


def missing_skin(program):
    session = Session(program, "missing_skin")
    try:
        installed = session.installed_settings()
        expect("\nGraphics=graphics\n" in installed, "the installed settings name no skin folder 'graphics'")
        empty = os.path.join(session.home, "empty-skin")
        os.makedirs(empty)
        for tag, folder in (("missing", os.path.join(session.home, "no-skin")), ("empty", empty)):
            # Settings folders are taken from the program's folder.
            setting = os.path.relpath(folder, os.path.dirname(session.program))
            session.write_settings(installed.replace("\nGraphics=graphics\n", "\nGraphics=%s\n" % setting)
                                   .replace("\nShowTutorial=yes\n", "\nShowTutorial=no\n"))
            session.launch()
            box = session.wait_for(lambda: session.find_window("^Skin$"), 120, "the skin's message (%s)" % tag)
            width, height = box_size(session, box)
            expect(width <= SCREEN[0] and height <= SCREEN[1], "the message is %dx%d px" % (width, height))
            expect(not session.find_main_window(), "the main window came before the message")
            session.screenshot("%s-message" % tag)
            session.answer_box(box)

            session.main_window = session.wait_for(session.find_main_window, 120, "the main window (%s)" % tag)
            dump = session.wait_dump(lambda d: d if d.one(name="frame", cls="wxFrame") and d.find(cls="wxMenu") else None,
                                     60, "the frame with its menus (%s)" % tag)
            expect(len(dump.find(cls="wxMenu")) >= 3, "the menu bar holds %d menus" % len(dump.find(cls="wxMenu")))
            session.screenshot("%s-main-window" % tag)
            session.quit()
            expect(read_setting(session.data_file("Config.txt"), "Paths", "Graphics") == setting,
                   "the settings no longer name %s" % setting)
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(missing_skin, sys.argv[1], "missing_skin"))
