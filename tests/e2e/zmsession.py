"""One end-to-end session of the real program.

A Session owns a private home (HOME and the XDG folders in a temporary
folder), its own Xvfb display with an openbox window manager, and the program
started there by process id. Everything waits on conditions, never on fixed
sleeps: the program writes its window listing (ZM_WINDOW_DUMP) ten times a
second, and screenshots are taken until they show what is expected.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

E2E_DIR = os.path.dirname(os.path.abspath(__file__))
CLOSE_WINDOW = os.path.join(E2E_DIR, "..", "app", "close_window.py")
SCREEN = (1280, 1024)
# Where the "Photos" tile stands on the home page, from the page's top left.
PHOTOS_TILE = (150, 240)

DUMP_LINE = re.compile(r'^( *)(\S+) name="(.*?)" id=(-?\d+) label="(.*)" (shown|hidden) (enabled|disabled) '
                       r'rect=(-?\d+),(-?\d+),(\d+),(\d+)(?: client=(-?\d+),(-?\d+))?(?: value=(\d))?$')


class Failure(Exception):
    pass


class Record:
    """One window (or menu, menu item) of the program's listing."""

    def __init__(self, match, parent):
        self.depth = len(match.group(1)) // 2
        self.cls, self.name, self.id, self.label = match.group(2), match.group(3), int(match.group(4)), match.group(5)
        self.shown = match.group(6) == "shown"
        self.enabled = match.group(7) == "enabled"
        self.rect = tuple(int(match.group(i)) for i in range(8, 12))
        self.client = None if match.group(12) is None else (int(match.group(12)), int(match.group(13)))
        self.value = None if match.group(14) is None else int(match.group(14))
        self.parent = parent
        self.children = []
        # A window shown with every parent: what a user can see. Menus of the
        # bar are listed, but are no windows.
        self.is_menu = self.cls in ("wxMenu", "wxMenuItem")
        self.visible = not self.is_menu and self.shown and (parent is None or parent.visible)

    @property
    def centre(self):
        x, y, w, h = self.rect
        return x + w // 2, y + h // 2

    def descendants(self):
        for child in self.children:
            yield child
            yield from child.descendants()

    def __repr__(self):
        return "%s(name=%r id=%d label=%r %s rect=%s)" % (self.cls, self.name, self.id, self.label,
                                                          "visible" if self.visible else "hidden", self.rect)


class Dump:
    def __init__(self, text):
        lines = text.splitlines()
        self.count = int(lines[0].split()[1])
        self.tops = []
        stack = []
        for line in lines[1:]:
            match = DUMP_LINE.match(line)
            if not match:
                raise Failure("unreadable listing line: %r" % line)
            depth = len(match.group(1)) // 2
            del stack[depth:]
            record = Record(match, stack[-1] if stack else None)
            (stack[-1].children if stack else self.tops).append(record)
            stack.append(record)

    def all(self):
        for top in self.tops:
            yield top
            yield from top.descendants()

    def find(self, cls=None, name=None, id=None, label=None, visible=None):
        return [r for r in self.all() if (cls is None or r.cls == cls) and (name is None or r.name == name) and
                (id is None or r.id == id) and (label is None or r.label == label) and
                (visible is None or r.visible == visible)]

    def one(self, **criteria):
        found = self.find(**criteria)
        return found[0] if found else None


class Image:
    """A screenshot as raw RGB, read from ImageMagick's PPM output."""

    def __init__(self, data):
        # One whitespace byte ends the header; the pixels may start with
        # bytes that look like whitespace.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise Failure("unexpected screenshot format")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]
        if len(self.pixels) < 3 * self.width * self.height:
            raise Failure("short screenshot")

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure("pixel %d,%d is off the screen" % (x, y))
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


class Session:
    def __init__(self, program, name, home=None):
        self.program = os.path.abspath(program)
        self.name = name
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="zm-e2e-")
        self.artefacts = os.path.join(os.environ.get("ZM_E2E_ARTEFACTS", os.path.join(os.getcwd(), "e2e-artefacts")),
                                      name)
        if self.own_home:
            shutil.rmtree(self.artefacts, ignore_errors=True)
        os.makedirs(self.artefacts, exist_ok=True)
        self.starts = 0
        self.dump_path = os.path.join(self.home, "windows.txt")
        self.commands_path = os.path.join(self.home, "menu-commands")
        self.xvfb = self.wm = self.process = None
        self.display = None
        self.env = dict(os.environ)
        for folder in ("run", ".config", ".local/share", ".cache"):
            os.makedirs(os.path.join(self.home, folder), mode=0o700, exist_ok=True)
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_RUNTIME_DIR=os.path.join(self.home, "run"), LC_ALL="C.UTF-8", LANG="C.UTF-8",
                        LANGUAGE="", ZM_WINDOW_DUMP=self.dump_path, ZM_MENU_COMMANDS=self.commands_path,
                        NO_AT_BRIDGE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        # No music player daemon the caller's environment names.
        self.env.pop("MPD_HOST", None)
        self.env.pop("MPD_PORT", None)
        # The interface the program searches for media servers on: none,
        # unless a case runs its own network.
        self.dlna_interface = "none"

    # --- the user's folders -------------------------------------------------

    def user_folder(self, name):
        """A standard media folder of the user, made and named in user-dirs.dirs."""
        path = os.path.join(self.home, name)
        os.makedirs(path, exist_ok=True)
        dirs = os.path.join(self.home, ".config", "user-dirs.dirs")
        with open(dirs, "a") as file:
            file.write('XDG_%s_DIR="$HOME/%s"\n' % (name.upper(), name))
        return path

    def data_file(self, name):
        return os.path.join(self.home, ".local/share", "Content Zolt", name)

    def set_dlna_interface(self):
        """Names the case's interface in the user's settings (made from the
        installed ones when missing) unless they name one already."""
        path = self.data_file("Config.txt")
        source = path if os.path.exists(path) else os.path.join(os.path.dirname(self.program), "Config.txt")
        with open(source) as file:
            settings = file.read()
        if re.search(r"^\[DLNA\]", settings, re.M):
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(settings.rstrip("\n") + "\n[DLNA]\nInterface=%s\n" % self.dlna_interface)

    # --- display and program ----------------------------------------------

    def start_display(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN,
                                      "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode()
        self.env["DISPLAY"] = self.display
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.wait_for(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                      60, "the window manager")

    def start(self, tutorial=None):
        """Starts the program and waits for its main window. The tutorial a
        start may show first is handed to tutorial(session, window), or
        closed by its close box; tutorial_seen tells whether it came."""
        if not self.display:
            self.start_display()
        if os.path.exists(self.dump_path):
            os.remove(self.dump_path)
        self.set_dlna_interface()
        self.starts += 1
        self.stderr_path = os.path.join(self.artefacts, "stderr-%d.txt" % self.starts)
        self.stderr = open(self.stderr_path, "w")
        self.process = subprocess.Popen([self.program], env=self.env, stdout=self.stderr, stderr=self.stderr)
        self.tutorial_seen = False

        def main_window():
            window = self.find_window("^Tutorial$")
            if window and not self.tutorial_seen:
                self.tutorial_seen = True
                (tutorial or (lambda session, window: session.close_window(window)))(self, window)
                return None
            return not window and self.find_main_window()
        self.main_window = self.wait_for(main_window, 120, "the main window")
        self.wait_dump(lambda d: d.one(name="frame", cls="wxFrame"), 30, "the frame in the listing")

    def find_main_window(self):
        return self.find_window("^Content Zolt$")

    def find_window(self, title):
        """The first visible window of the program whose title matches."""
        self.check_alive()
        out = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                        title], check=False)
        windows = out.split()
        return windows[0] if windows else None

    def check_alive(self):
        if self.process and self.process.poll() is not None:
            raise Failure("the program ended with status %d" % self.process.returncode)

    def quit(self):
        """Closes the main window as a user does and waits for a clean end."""
        self.run([sys.executable, CLOSE_WINDOW, self.main_window])
        return self.wait_exit()

    def wait_exit(self, timeout=30):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")
        self.process = None
        self.stderr.close()
        if status != 0:
            raise Failure("the program ended with status %d" % status)
        return status

    def end(self):
        if os.path.exists(self.dump_path):
            shutil.copy(self.dump_path, os.path.join(self.artefacts, "last-windows.txt"))
        if self.display:
            try:
                self.screenshot("last-screen")
            except subprocess.CalledProcessError:
                pass
        for process in (self.process, self.wm, self.xvfb):
            if process and process.poll() is None:
                process.send_signal(signal.SIGKILL)
                process.wait()
        self.process = self.wm = self.xvfb = None
        self.display = None
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as file:
            return file.read()

    # --- waiting ------------------------------------------------------------

    def wait_for(self, condition, timeout, what):
        end = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > end:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.05)

    def dump(self):
        self.check_alive()
        try:
            with open(self.dump_path, encoding="utf-8") as file:
                return Dump(file.read())
        except FileNotFoundError:
            return None

    def wait_dump(self, condition, timeout=60, what="the window listing", after=None):
        """The value of condition on the first listing that satisfies it; with
        after, only listings taken after that one count."""
        def check():
            dump = self.dump()
            if not dump or (after is not None and dump.count <= after.count + 1):
                return None
            return condition(dump)
        return self.wait_for(check, timeout, what)

    def fresh_dump(self):
        first = self.wait_dump(lambda d: d, 30)
        return self.wait_dump(lambda d: d, 30, after=first)

    # --- input --------------------------------------------------------------

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if check and result.returncode != 0:
            raise Failure("%s failed: %s" % (command[0], result.stderr.strip()))
        return result.stdout

    def click(self, x, y):
        # Said, so that a failed case shows where its clicks went.
        print("click %d,%d" % (x, y), flush=True)
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])

    def click_record(self, record):
        settled = self.settled(record)
        if settled.rect != record.rect:
            print("%s moved from %s" % (settled, record.rect), flush=True)
        self.click(*settled.centre)

    def settled(self, record, timeout=30):
        """The record's window as two successive listings show it, visible at
        one place: a window just shown may still be laid out or placed, and a
        click at its first place goes to whatever comes there."""
        def path(r):
            return (r.cls, r.name, r.id) + (path(r.parent) if r.parent else ())

        def find(dump):
            found = [r for r in dump.all() if path(r) == path(record) and r.label == record.label and r.visible]
            # Of windows alike (a tree's rows), the one nearest its first place.
            return min(found, key=lambda r: distance(r.rect, record.rect), default=None)
        seen = [None]

        def same_twice(dump):
            now = find(dump)
            before, seen[0] = seen[0], now
            return now if now and before and now.rect == before.rect else None
        return self.wait_for(lambda: same_twice(self.fresh_dump()), timeout, "%r to settle" % record)

    def key(self, *keys):
        self.run(["xdotool", "key", "--clearmodifiers"] + list(keys))

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "20", text])

    def choose_menu_command(self, command_id):
        """Chooses the menu bar's item of that id as a user does, once the
        program took it: "sent", or "disabled" or "missing" when a user could
        not choose it. A command's windows may still be opening."""
        log = self.commands_path + ".log"
        done = len(open(log).read().splitlines()) if os.path.exists(log) else 0
        with open(self.commands_path + ".tmp", "w") as file:
            file.write("%d\n" % command_id)
        os.replace(self.commands_path + ".tmp", self.commands_path)

        def outcome():
            self.check_alive()
            lines = open(log).read().splitlines() if os.path.exists(log) else []
            return lines[done] if len(lines) > done else None
        word, number = self.wait_for(outcome, 60, "menu command %d to be taken" % command_id).split()
        if int(number) != command_id:
            raise Failure("menu command %s taken for %d" % (number, command_id))
        return word

    def x_windows(self):
        """The visible X windows of the program."""
        # By class: message boxes have no title.
        out = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--class",
                        "."], check=False)
        return out.split()

    def close_window(self, window):
        self.run([sys.executable, CLOSE_WINDOW, window], check=False)

    def leave_home(self):
        """A click on the home page's "Photos" tile, once its page has loaded
        and the page is on the screen (the browser takes no click before)."""
        page = self.wait_dump(lambda d: d.one(cls="HomePage", visible=True), what="the home page")
        self.wait_dump(lambda d: [r for r in d.one(cls="HomePage").children if r.visible], 30, "the loaded page")
        self.wait_for(lambda: not black_blocks(self.screenshot(), page.rect), 30, "a home page without black")
        self.click(page.rect[0] + PHOTOS_TILE[0], page.rect[1] + PHOTOS_TILE[1])
        self.wait_dump(lambda d: d.one(name="PhotoEnvelope", visible=True), what="the photo envelope")

    # --- screenshots --------------------------------------------------------

    def screenshot(self, name=None):
        data = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        if name:
            subprocess.run(["convert", "ppm:-", os.path.join(self.artefacts, name + ".png")], input=data,
                           check=True)
        return Image(data)

    def save_dump(self, name):
        dump_text = open(self.dump_path, encoding="utf-8").read()
        with open(os.path.join(self.artefacts, name + ".txt"), "w", encoding="utf-8") as file:
            file.write(dump_text)


def black_blocks(image, rect, block=24):
    """The top-left corners of block x block squares inside rect that are all black."""
    x0, y0, w, h = rect
    found = []
    for y in range(max(y0, 0), min(y0 + h, image.height) - block, block // 2):
        for x in range(max(x0, 0), min(x0 + w, image.width) - block, block // 2):
            if all(max(image.pixel(x + dx, y + dy)) < 10 for dx in range(0, block, 6) for dy in range(0, block, 6)):
                found.append((x, y))
    return found


def run_case(case, program, name):
    """Runs case(program) and reports like a test runner; the exit status."""
    try:
        case(program)
    except Failure as failure:
        print("FAILED: %s" % failure)
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0
