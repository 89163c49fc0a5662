#!/usr/bin/env python3
"""A home the program cannot write, in a mount namespace of the case's own.
Read-only: one message names the folder (no box wider than the screen),
an end request ends the program while it shows, and once answered the
first start's tutorial shows, and the program runs without saving and ends
without another box. Full: the
settings that cannot be written at the end are named with the full disk's
folder, on standard error after an end request; after a close, in a box
that an end request still ends."""
import os
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import tutorial_page_shown  # noqa: E402
from music import close_box  # noqa: E402
from zmsession import SCREEN, Session, expect, run_case  # noqa: E402


def private_mounts():
    """None inside a mount namespace of this case's own; else runs the case
    again in one and answers its status (77, skipped, where refused)."""
    if os.environ.get("ZM_PRIVATE_MOUNTS") == "1":
        return None
    probe = subprocess.run(["unshare", "-m", "--propagation", "private", "true"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        print("skipped: a private mount namespace was refused: %s" % probe.stdout.strip())
        return 77
    env = dict(os.environ, ZM_PRIVATE_MOUNTS="1")
    return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable] + sys.argv,
                          env=env).returncode


def session_beside(program, name):
    """A session whose window listing, menu commands and lock live outside its home."""
    session = Session(program, name)
    side = tempfile.mkdtemp(prefix="zm-e2e-side-")
    session.dump_path = os.path.join(side, "windows.txt")
    session.commands_path = os.path.join(side, "menu-commands")
    os.makedirs(os.path.join(side, "run"), mode=0o700)
    session.env.update(ZM_WINDOW_DUMP=session.dump_path, ZM_MENU_COMMANDS=session.commands_path,
                       XDG_RUNTIME_DIR=os.path.join(side, "run"))
    session.side = side
    return session


def named_boxes(session, names):
    return [w for w in session.managed_windows()
            if session.run(["xdotool", "getwindowname", w], check=False).strip() in names]


def box_width(session, box):
    out = session.run(["xdotool", "getwindowgeometry", "--shell", box])
    return int(dict(line.split("=", 1) for line in out.split())["WIDTH"])


def read_only_home(program):
    session = session_beside(program, "unwritable_home_read_only")
    try:
        # The settings the case needs are in place before the home is made read-only.
        session.set_dlna_interface()
        session.set_dlna_interface = lambda: None
        subprocess.run(["mount", "--bind", session.home, session.home], check=True)
        subprocess.run(["mount", "-o", "remount,bind,ro", session.home], check=True)
        expect(subprocess.run(["touch", os.path.join(session.home, "probe")], stderr=subprocess.DEVNULL).returncode,
               "the home is still writable")

        # An end request while the message shows ends the program.
        session.launch()
        box = session.wait_for(lambda: (named_boxes(session, ("Settings",)) or [None])[0], 120, "the message")
        expect(box_width(session, box) <= SCREEN[0], "the message is %d px wide" % box_width(session, box))
        session.screenshot("read-only-message")
        session.process.send_signal(signal.SIGTERM)
        session.wait_exit()

        # Answered, the program runs without saving and ends without another box.
        session.launch()
        box = session.wait_for(lambda: (named_boxes(session, ("Settings",)) or [None])[0], 120, "the message")
        close_box(session, box)
        session.main_window = session.wait_for(session.find_main_window, 120, "the main window")
        # The first start's tutorial shows though its page cannot be written in the home.
        expect(session.settings_show_tutorial(), "the settings do not ask for the tutorial")
        tutorial = session.wait_for(lambda: session.find_window("^Tutorial$"), 120, "the tutorial")
        session.wait_for(lambda: tutorial_page_shown(session, tutorial), 60, "the tutorial's page")
        session.screenshot("read-only-tutorial")
        session.close_window(tutorial)
        session.wait_for(lambda: not session.find_window("^Tutorial$"), 60, "the tutorial to close")
        session.wait_dump(lambda d: d.one(name="frame", cls="wxFrame"), 30, "the frame in the listing")
        session.screenshot("read-only-running")
        boxes = named_boxes(session, ("Settings", "Database Error", "Message", "Error", ""))
        expect(not boxes, "more boxes came up: %s" % boxes)
        session.quit()
    finally:
        subprocess.run(["umount", "-l", session.home], stderr=subprocess.DEVNULL)
        session.end()


class KeptFull:
    """Keeps the file system that holds folder full to its last byte while
    in use. The program frees room of its own accord (a page it showed, a
    journal) at moments of its own, and the settings must not slip into it."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "filler")
        self.done = threading.Event()

    def __enter__(self):
        self.file = open(self.path, "wb", buffering=0)
        self.fill()
        self.thread = threading.Thread(target=self.keep, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *failure):
        self.done.set()
        self.thread.join()
        self.file.close()
        os.remove(self.path)

    def fill(self):
        # A write refused part-way leaves up to a chunk free.
        for size in (65536, 4096, 1):
            try:
                while True:
                    self.file.write(b"\0" * size)
            except OSError:
                pass

    def keep(self):
        while not self.done.wait(0.005):
            self.fill()


def full_disk(program):
    session = session_beside(program, "unwritable_home_full")
    data = os.path.join(session.home, ".local", "share")
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8m,mode=0700", "tmpfs", data], check=True)
        folder = os.path.dirname(session.data_file("Config.txt"))

        # An end request with the disk full: the program ends, and says why the settings were not saved.
        session.start()
        with KeptFull(data):
            session.process.send_signal(signal.SIGTERM)
            session.wait_exit()
        errors = session.stderr_text()
        expect("The settings could not be saved in %s: the disk holding the folder %s is full."
               % (session.data_file("Config.txt"), folder) in errors,
               "standard error does not name the full disk: %s" % errors[-2000:])
        expect("double free" not in errors, "a file was closed twice: %s" % errors[-2000:])

        # A close: the message is a box, which an end request still ends.
        session.start()
        with KeptFull(data):
            before = session.managed_windows()
            session.close_window(session.main_window)
            box = session.wait_for(lambda: (named_boxes(session, ("Settings",)) or [None])[0], 60, "the message")
            expect(box not in before, "the message was there before the close")
            session.screenshot("full-disk-message")
            session.process.send_signal(signal.SIGTERM)
            session.wait_exit()
        expect("double free" not in session.stderr_text(), "a file was closed twice")
    finally:
        subprocess.run(["umount", "-l", data], stderr=subprocess.DEVNULL)
        session.end()


def unwritable_home(program):
    read_only_home(program)
    full_disk(program)


if __name__ == "__main__":
    status = private_mounts()
    if status is not None:
        sys.exit(status)
    sys.exit(run_case(unwritable_home, sys.argv[1], "unwritable_home"))
