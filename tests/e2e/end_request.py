#!/usr/bin/env python3
"""An end request while the first start's tutorial shows over the main
window: the program ends as its close box would, with status 0, and leaves
no lock behind; the choices stay as they were, so the next start shows the
tutorial again, and runs on a sound library."""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zmsession import Session, expect, read_setting, run_case  # noqa: E402


def end_request(program):
    session = Session(program, "end_request")
    try:
        session.launch()
        session.wait_for(session.find_main_window, 120, "the main window")
        session.wait_for(lambda: session.find_window("^Tutorial$"), 120, "the tutorial over the main window")
        expect(os.path.exists(session.lock_path()), "no lock while the program runs")
        session.screenshot("tutorial")
        session.process.send_signal(signal.SIGTERM)
        session.wait_exit()
        expect(not os.path.exists(session.lock_path()), "the lock was left behind")
        expect(read_setting(session.data_file("Config.txt"), "", "ShowTutorial") == "yes",
               "the tutorial's choice changed")
        for name in ("Trovanel.db-wal", "Trovanel.db-shm"):
            expect(not os.path.exists(session.data_file(name)), "the library's %s was left behind" % name)

        session.start()
        expect(session.tutorial_seen, "no tutorial at the next start")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(end_request, sys.argv[1], "end_request"))
