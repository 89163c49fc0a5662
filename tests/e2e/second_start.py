#!/usr/bin/env python3
"""Second starts on a library in use: one with a runtime folder of its own,
while the first start's tutorial is up, and one with none. Each shows one box
saying that the program runs already, above the first instance's windows and
with the keyboard, and ends, once answered by Return or asked to end by
SIGTERM; the first instance runs on
with its settings untouched, and once it has ended, a start with the other
runtime folder runs. Then a lock that cannot be opened, a dangling symbolic
link or a file of another user (as a start with sudo leaves it): the start
says so in one box and ends once answered, and neither the library nor the
lock file is touched."""
import hashlib
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zmsession import Failure, Session, expect, run_case  # noqa: E402
import list_windows  # noqa: E402  (beside close_window.py, on the path zmsession sets)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


class SecondStart:
    """A start of the program beside the session's, with its own runtime
    folder (None: without one) and window listing."""

    def __init__(self, session, runtime, tag, prefix=()):
        self.session = session
        env = dict(session.env, ZM_WINDOW_DUMP=os.path.join(session.home, "windows-%s.txt" % tag))
        if runtime:
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            env["XDG_RUNTIME_DIR"] = runtime
        else:
            env.pop("XDG_RUNTIME_DIR", None)
        self.stderr = open(os.path.join(session.artefacts, "stderr-%s.txt" % tag), "w")
        self.process = subprocess.Popen(list(prefix) + [session.program], env=env, stdout=self.stderr,
                                        stderr=self.stderr)

    def windows(self, title=None):
        return list_windows.program_windows(self.session.display, self.process.pid, title)

    def wait_box(self):
        def box():
            expect(self.process.poll() is None, "the second start ended (status %s) without a word" %
                   self.process.returncode)
            return self.windows()
        windows = self.session.wait_for(box, 120, "the second start's box")
        expect(len(windows) == 1, "the second start showed %d windows" % len(windows))
        expect(self.windows("^Content Zolt$") == windows, "the box is not titled with the program's name")
        return windows[0]

    def wait_end(self):
        try:
            status = self.process.wait(60)
        except subprocess.TimeoutExpired:
            raise Failure("the second start did not end")
        finally:
            self.stderr.close()
        return status


def answer_by_keyboard(session, box, shot):
    """The box has the keyboard by itself: Return, sent wherever the X focus
    is, answers it."""
    session.wait_for(lambda: session.run(["xdotool", "getwindowfocus"], check=False).strip() == box, 30,
                     "the keyboard in the box")
    session.screenshot(shot)
    session.key("Return")


def answer_over_tutorial(session, tutorial):
    """Another runtime folder, while the first instance's tutorial stays on
    top: the box shows above it with the keyboard."""
    config = session.data_file("Config.txt")
    before = digest(config)
    other = SecondStart(session, os.path.join(session.home, "run-other"), "other")
    box = other.wait_box()
    session.wait_for(lambda: int(box) in session.stacking(), 30, "the box among the managed windows")
    expect(int(tutorial) in session.stacking(), "the tutorial is not among the managed windows")
    expect(session.stacked_above(box, tutorial), "the box is stacked under the tutorial")
    answer_by_keyboard(session, box, "box")
    other.wait_end()
    expect(digest(config) == before, "a second start changed the settings")
    session.close_window(tutorial)


def unusable_lock(session):
    """Lock files that cannot be opened: each start tells so and ends, the
    library and the lock untouched."""
    lock = session.lock_path()
    library = [session.data_file(name) for name in ("Trovanel.db", "Config.txt")]
    before = [digest(path) for path in library]
    # The superuser opens files whatever their owner: that power is dropped.
    no_override = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search"] if os.getuid() == 0 else []

    def dangling():
        os.symlink(os.path.join(os.path.dirname(lock), "nowhere"), lock)

    def foreign():
        with open(lock, "w") as file:
            file.write("1\n")
        os.chmod(lock, 0o600)
        if os.getuid() == 0:
            os.chown(lock, 65534, 65534)
        else:
            os.chmod(lock, 0)

    for tag, make in (("dangling-lock", dangling), ("foreign-lock", foreign)):
        make()
        made = os.lstat(lock)
        start = SecondStart(session, os.path.join(session.home, "run"), tag, no_override)
        box = start.wait_box()
        answer_by_keyboard(session, box, tag)
        start.wait_end()
        after = os.lstat(lock)
        expect((after.st_mode, after.st_uid, after.st_size) == (made.st_mode, made.st_uid, made.st_size),
               "%s: the lock file changed" % tag)
        expect(not os.path.lexists(os.path.join(os.path.dirname(lock), "nowhere")), "%s: the link was followed" % tag)
        for name in ("Trovanel.db-wal", "Trovanel.db-shm", "Trovanel.db-journal"):
            expect(not os.path.exists(session.data_file(name)), "%s: the library was opened (%s)" % (tag, name))
        expect([digest(path) for path in library] == before, "%s: the library or the settings changed" % tag)
        os.remove(lock)


def second_start(program):
    session = Session(program, "second_start")
    try:
        session.start(tutorial=answer_over_tutorial)
        expect(session.tutorial_seen, "the first start showed no tutorial")
        config = session.data_file("Config.txt")
        before = digest(config)
        expect(os.path.exists(session.lock_path()), "no lock beside the library")

        # No runtime folder: the box ends on an end request.
        bare = SecondStart(session, None, "bare")
        bare.wait_box()
        bare.process.send_signal(signal.SIGTERM)
        bare.wait_end()

        session.check_alive()
        expect(session.find_main_window(), "the first instance lost its window")
        expect(digest(config) == before, "a second start changed the settings")
        session.quit()
        expect(not os.path.exists(session.lock_path()), "the lock was left behind")

        # The library is free again: a start with the other runtime folder runs.
        session.env["XDG_RUNTIME_DIR"] = os.path.join(session.home, "run-other")
        session.start()
        session.quit()

        unusable_lock(session)
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(second_start, sys.argv[1], "second_start"))
