"""One end-to-end session of the real program.

A Session owns a private home (HOME and the XDG folders in a temporary
folder), its own Xvfb display with an openbox window manager, and the program
started there by process id. Everything waits on conditions, never on fixed
sleeps: the program writes its window listing (ZM_WINDOW_DUMP) ten times a
second, and screenshots are taken until they show what is expected.
"""
import pwd
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

E2E_DIR = os.path.dirname(os.path.abspath(__file__))
CLOSE_WINDOW = os.path.join(E2E_DIR, "..", "app", "close_window.py")
sys.path.insert(0, os.path.join(E2E_DIR, "..", "app"))
import list_windows  # noqa: E402
SCREEN = (1280, 1024)
# The smallest screen the program's windows must fit.
SMALL_SCREEN = (1280, 800)
# The background of the home page's tile icons; the first one on the page
# is the "Photos" tile's, wherever the page's layout puts it.
TILE_ICON = (220, 233, 252)

DUMP_LINE = re.compile(r'^( *)(\S+) name="(.*?)" id=(-?\d+) label="(.*)" (shown|hidden) (enabled|disabled) '
                       r'rect=(-?\d+),(-?\d+),(\d+),(\d+)(?: client=(-?\d+),(-?\d+))?(?: best=(-?\d+),(-?\d+))?'
                       r'(?: value=(\d))?( unplaced)?( focused)?$')


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def display_holder(number):
    """The process named by the display's lock file, or 0."""
    try:
        with open("/tmp/.X%d-lock" % number) as lock:
            return int(lock.read().strip() or 0)
    except (OSError, ValueError):
        return 0


def display_answers(number):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect("/tmp/.X11-unix/X%d" % number)
            return True
        except OSError:
            return False


def process_lives(pid):
    try:
        os.kill(pid, 0)
        return True
    except PermissionError:
        return True
    except OSError:
        return False


def start_xvfb(screen):
    """Starts Xvfb on a display number no other server holds, by its lock
    file or its socket; answers the number and the server. The number is
    chosen here, not by the server (-displayfd): such a server keeps no lock,
    and in a network namespace of a case's own it would take the number of a
    running display and replace its socket file, which programs in network
    namespaces of their own reach their display by."""
    lost = 0
    # Cases start together: counting from 1, each would race the others for every number and the last
    # would lose ten times. Each starts from a number of its own.
    first = os.getpid() % 999
    for tried in range(999):
        number = 1 + (first + tried) % 999
        holder = display_holder(number)
        if (holder and process_lives(holder)) or display_answers(number):
            continue
        # Without -noreset the server resets when its last client leaves (the probe below is one), and a
        # client connecting meanwhile (the window manager) is dropped. Nothing draws with OpenGL (the web
        # engine composites without it), and loading its software renderer is half of the server's start.
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-noreset", "-screen", "0", "%dx%dx24" % screen,
                                   "-nolisten", "tcp", "-extension", "GLX"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while server.poll() is None and time.monotonic() < deadline:
            if display_holder(number) == server.pid and display_answers(number):
                return number, server
            time.sleep(0.02)
        if server.poll() is None:
            server.kill()
            server.wait()
            break
        # Status 1: another server took the number first.
        lost += 1
        if server.returncode != 1 or lost == 10:
            break
    raise Failure("Xvfb did not start")


class Record:
    """One window (or menu, menu item) of the program's listing."""

    def __init__(self, match, parent):
        self.depth = len(match.group(1)) // 2
        self.cls, self.name, self.id, self.label = match.group(2), match.group(3), int(match.group(4)), match.group(5)
        self.shown = match.group(6) == "shown"
        self.enabled = match.group(7) == "enabled"
        self.rect = tuple(int(match.group(i)) for i in range(8, 12))
        self.client = None if match.group(12) is None else (int(match.group(12)), int(match.group(13)))
        # What a text needs to show its label whole.
        self.best = None if match.group(14) is None else (int(match.group(14)), int(match.group(15)))
        self.value = None if match.group(16) is None else int(match.group(16))
        # The program shows the window, but its toolkit has not laid it out
        # yet: a click at its place goes to what was there before.
        self.unplaced = match.group(17) is not None
        # The window has the program's keyboard focus.
        self.focused = match.group(18) is not None
        self.parent = parent
        self.children = []
        # A window shown and laid out with every parent: what a user can see
        # and click. Menus of the bar are listed, but are no windows.
        self.is_menu = self.cls in ("wxMenu", "wxMenuItem")
        self.shown_with_parents = self.shown and (parent is None or parent.shown_with_parents)
        self.visible = (not self.is_menu and self.shown and not self.unplaced and
                        (parent is None or parent.visible))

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
        # A top-level window counts as shown once everything shown in it is
        # laid out too: what a case reads of a window it waited for is where
        # the listing says. A window with a parent (a tool window of the main
        # window) is listed under it as well as on its own.
        for window in self.all():
            if window.client is not None:
                window.visible = window.visible and not any(r.shown_with_parents and r.unplaced
                                                            for r in window.descendants())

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

    def focused(self):
        """The window that has the program's keyboard focus, or None."""
        return next((r for r in self.all() if r.focused), None)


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
    def __init__(self, program, name, home=None, screen=SCREEN, user=None):
        self.program = os.path.abspath(program)
        # An ordinary user's name to run the program as (the home becomes theirs).
        self.user = user
        self.name = name
        self.screen = screen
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

    def installed_settings(self):
        """The text of the settings installed beside the program."""
        with open(os.path.join(os.path.dirname(self.program), "Config.txt"), encoding="utf-8") as file:
            return file.read()

    def write_settings(self, settings):
        """Writes the user's settings file, as the program reads it at its start."""
        path = self.data_file("Config.txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(settings)

    def set_dlna_interface(self):
        """Names the case's interface in the user's settings (made from the
        installed ones when missing) unless they name one already."""
        path = self.data_file("Config.txt")
        source = path if os.path.exists(path) else os.path.join(os.path.dirname(self.program), "Config.txt")
        with open(source) as file:
            settings = file.read()
        if re.search(r"^\[DLNA\]", settings, re.M):
            return
        self.write_settings(settings.rstrip("\n") + "\n[DLNA]\nInterface=%s\n" % self.dlna_interface)

    # --- display and program ----------------------------------------------

    def start_display(self):
        number, self.xvfb = start_xvfb(self.screen)
        self.display = ":%d" % number
        self.env["DISPLAY"] = self.display
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.wait_for(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                      60, "the window manager")

    def launch(self):
        """Starts the program, its output kept in the artefacts."""
        if not self.display:
            self.start_display()
        if os.path.exists(self.dump_path):
            os.remove(self.dump_path)
        self.set_dlna_interface()
        self.starts += 1
        self.stderr_path = os.path.join(self.artefacts, "stderr-%d.txt" % self.starts)
        self.stderr = open(self.stderr_path, "w")
        command = [self.program]
        if self.user:
            entry = pwd.getpwnam(self.user)
            subprocess.run(["chown", "-R", "%d:%d" % (entry.pw_uid, entry.pw_gid), self.home], check=True)
            os.chmod(self.home, 0o755)
            command = ["setpriv", "--reuid", str(entry.pw_uid), "--regid", str(entry.pw_gid), "--clear-groups",
                       "--"] + command
        self.process = subprocess.Popen(command, env=self.env, stdout=self.stderr, stderr=self.stderr)

    def start(self, tutorial=None):
        """Starts the program and waits for its main window. When the
        settings ask for the tutorial, it shows over the main window and is
        handed to tutorial(session, window), or closed by its close box;
        tutorial_seen tells whether it came."""
        self.launch()
        self.main_window = self.wait_for(self.find_main_window, 120, "the main window")
        self.tutorial_seen = False
        if self.settings_show_tutorial():
            window = self.wait_for(lambda: self.find_window("^Tutorial$"), 120, "the tutorial")
            self.tutorial_seen = True
            (tutorial or (lambda session, window: session.close_window(window)))(self, window)
            self.wait_for(lambda: not self.find_window("^Tutorial$"), 60, "the tutorial to close")
        self.wait_dump(lambda d: d.one(name="frame", cls="wxFrame"), 30, "the frame in the listing")

    def settings_show_tutorial(self):
        """Whether the user's settings, as the program read them at its
        start, ask for the tutorial (a missing entry does)."""
        return read_setting(self.data_file("Config.txt"), "", "ShowTutorial", "yes") == "yes"

    def lock_path(self):
        """The single-instance lock of the running program."""
        return self.data_file("ZoltManager-%s" % pwd.getpwuid(os.getuid()).pw_name)

    def find_main_window(self):
        return self.find_window("^Content Zolt$")

    def find_window(self, title):
        """The first visible window of the program whose title matches."""
        self.check_alive()
        windows = list_windows.program_windows(self.display, self.process.pid, title)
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
        # A toolkit call the program got wrong fails the case, unless it
        # failed already.
        criticals = self.gtk_criticals()
        if criticals and sys.exc_info()[0] is None:
            raise Failure("the program wrote %d Gtk-CRITICAL line(s), the first: %s" % (len(criticals), criticals[0]))

    def gtk_criticals(self):
        """The Gtk-CRITICAL lines of every start's standard error."""
        found = []
        for start in range(1, self.starts + 1):
            path = os.path.join(self.artefacts, "stderr-%d.txt" % start)
            if os.path.exists(path):
                with open(path, errors="replace") as file:
                    found += [line.strip() for line in file if "Gtk-CRITICAL" in line]
        return found

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as file:
            return file.read()

    # --- waiting ------------------------------------------------------------

    def web_processes(self):
        """The web engine's page processes the program started, at any depth."""
        parents = {}
        names = {}
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    text = stat.read()
            except OSError:
                continue
            pid = int(entry)
            names[pid] = text[text.index("(") + 1:text.rindex(")")]
            parents[pid] = int(text[text.rindex(")") + 2:].split()[1])

        def below_program(pid):
            while pid > 1:
                pid = parents.get(pid, 0)
                if pid == self.process.pid:
                    return True
            return False
        return [pid for pid, name in names.items() if name.startswith("WebKitWebProces") and below_program(pid)]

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

    def wait_still(self, layout, timeout=30, what="the windows to stand still"):
        """The listing once layout(listing), not None, came out alike in five
        listings in a row: half a second of the program's own time. On a
        loaded machine two listings in a row may fall between the steps of one
        layout, which a size event still queued finishes."""
        seen = {"count": None, "layout": None, "alike": 0}

        def still(dump):
            if dump.count == seen["count"]:
                return None
            now = layout(dump)
            seen["alike"] = seen["alike"] + 1 if now is not None and now == seen["layout"] else 0
            seen["count"], seen["layout"] = dump.count, now
            return dump if seen["alike"] >= 4 else None
        return self.wait_dump(still, timeout, what, after=self.fresh_dump())

    def status(self):
        """The text of the shown envelope's status bar (the one with a
        width); empty without a listing."""
        dump = self.dump()
        bars = [b for b in dump.find(name="EnvelopeStatusBar", visible=True) if b.rect[2] > 1] if dump else []
        return bars[0].label if bars else ""

    def fresh_dump(self):
        first = self.wait_dump(lambda d: d, 30)
        return self.wait_dump(lambda d: d, 30, after=first)

    # --- input --------------------------------------------------------------

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if check and result.returncode != 0:
            raise Failure("%s failed: %s" % (command[0], result.stderr.strip()))
        return result.stdout

    def click(self, x, y, *how):
        """A click of the left button at x, y; how: xdotool's click options
        ("--repeat", "2" ...)."""
        # Said, so that a failed case shows where its clicks went.
        print("click %d,%d" % (x, y), flush=True)
        self.point(x, y, "click", *how, "1")

    def point(self, x, y, *then):
        """Moves the pointer to x, y and waits until it is there, then runs
        the xdotool commands then (a click). xdotool's --sync waits for a
        motion, which a pointer already there never makes: it gives up only
        after 15 s."""
        here = dict(line.split("=", 1) for line in self.run(["xdotool", "getmouselocation", "--shell"]).split())
        move = [] if (int(here["X"]), int(here["Y"])) == (x, y) else ["mousemove", "--sync", str(x), str(y)]
        if move or then:
            self.run(["xdotool"] + move + list(then))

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

    def answer_box(self, box):
        """Return to a box, once it has the keyboard focus."""
        self.run(["xdotool", "windowfocus", "--sync", box], check=False)
        self.wait_for(lambda: self.run(["xdotool", "getwindowfocus"], check=False).strip() == box, 30,
                      "the box to have the focus")
        self.key("Return")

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
        """The visible X windows of the program, its menus and tooltips among
        them."""
        return list_windows.program_windows(self.display, self.process.pid)

    def managed_windows(self):
        """The visible X windows of the program that the window manager
        manages: those a user can close. Tooltips and menus bypass it; told
        to close as a window is, GTK frees a tooltip window it still uses."""
        return list_windows.program_windows(self.display, self.process.pid, managed_only=True)

    def stacking(self):
        """The managed windows from the bottom of the stack to its top."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]

    def stacked_above(self, upper, lower):
        """Whether the window manager stacks window upper above window lower."""
        order = self.stacking()
        return int(upper) in order and int(lower) in order and order.index(int(upper)) > order.index(int(lower))

    def close_window(self, window):
        self.run([sys.executable, CLOSE_WINDOW, window], check=False)

    def leave_home(self):
        """A click on the home page's "Photos" tile, once its page has loaded
        and the page is on the screen (the browser takes no click before)."""
        page = self.wait_dump(lambda d: d.one(cls="HomePage", visible=True), what="the home page")
        self.wait_dump(lambda d: [r for r in d.one(cls="HomePage").children if r.visible], 30, "the loaded page")
        self.wait_for(lambda: not black_blocks(self.screenshot(), page.rect), 30, "a home page without black")
        self.click(*self.wait_for(lambda: photos_tile(self.screenshot(), page.rect), 30, "the Photos tile"))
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


def layout_faults(top, scrolls=False):
    """What hides part of a top-level window's content: a shown control
    lying, wholly or in part, outside the client area or outside any window
    it is in (a scrolled area's hidden part, a panel's clipped edge), a text
    shown smaller than its label needs. With scrolls, a control of a
    scrolled area needs to lie inside it only across: the area scrolls to
    the rest."""
    x0, y0 = top.client
    right, bottom = top.rect[0] + top.rect[2], top.rect[1] + top.rect[3]

    def inside(rect, area, across_only):
        x, y, w, h = rect
        ax, ay, aw, ah = area
        return ax <= x and x + w <= ax + aw and (across_only or (ay <= y and y + h <= ay + ah))
    faults = []
    for record in top.descendants():
        if not record.visible or record.rect[2] <= 0 or record.rect[3] <= 0:
            continue
        areas = []
        parent = record.parent
        in_scrolled = False
        while parent is not top:
            in_scrolled = in_scrolled or (scrolls and parent.cls == "wxScrolledWindow")
            areas.append((parent.rect, in_scrolled))
            parent = parent.parent
        areas.append(((x0, y0, right - x0, bottom - y0), in_scrolled))
        if not all(inside(record.rect, area, across_only) for area, across_only in areas):
            faults.append("%r lies outside the view" % record)
        elif record.best and (record.rect[2] < record.best[0] or record.rect[3] < record.best[1]):
            faults.append("%r shows %dx%d of its %dx%d" % (record, record.rect[2], record.rect[3], *record.best))
    return faults


def scroll_into_view(session, name, label):
    """The mouse wheel over the scrolled area of the window named name
    brings the row of the text label wholly into view; the window's listing
    then, with no control outside the view across."""
    def area(top):
        found = [r for r in top.children if r.cls == "wxScrolledWindow" and r.visible]
        if not found:
            raise Failure("no scrolled area in %s" % top)
        return found[0]
    session.point(*area(session.fresh_dump().one(name=name)).centre)

    def in_view(dump):
        top = dump.one(name=name, visible=True)
        if not top:
            raise Failure("the window %s is gone" % name)
        x, y, w, h = area(top).rect
        texts = [r for r in top.descendants() if r.label == label and r.visible]
        # The text's row: the text and every control beside it that shows
        # (a holder with nothing in it has no width).
        row = [r for r in area(top).descendants() if r.visible and r.rect[2] > 0 and r.rect[3] > 0 and texts and
               r.rect[1] < texts[0].rect[1] + texts[0].rect[3] and texts[0].rect[1] < r.rect[1] + r.rect[3]]
        if texts and all(y <= r.rect[1] and r.rect[1] + r.rect[3] <= y + h for r in row):
            return top
        session.run(["xdotool", "click", "5"])
        return None
    top = session.wait_dump(in_view, 30, "%r scrolled into view" % label)
    faults = layout_faults(top, scrolls=True)
    if faults:
        raise Failure("scrolled to %r: %s" % (label, faults[:4]))
    return top


def close_by_title_bar(session, top):
    """A click on the close button at the right end of the window
    manager's title bar over the window."""
    x, y, w, h = top.rect
    bar = top.client[1] - y
    session.click(x + w - bar // 2 - 2, y + bar // 2)


def read_setting(path, group, key, default=None):
    """The value of key in [group] of a settings file (group "": before any
    group); default when the file or the key is missing."""
    current = ""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            for line in file:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    current = line[1:-1]
                elif current == group and line.startswith(key + "="):
                    return line[len(key) + 1:]
    except FileNotFoundError:
        pass
    return default


def photos_tile(image, rect):
    """Where the home page's "Photos" tile shows its icon on the screenshot
    (rect: the page), or None: the first icon along the pixel rows."""
    x0, y0, w, h = rect
    for y in range(max(y0, 0), min(y0 + h, image.height), 3):
        for x in range(max(x0, 0), min(x0 + w, image.width), 3):
            # A solid patch of the background, not a lone pixel of that
            # shade on the edge of another picture (the page's own mark).
            if all(x + dx < image.width and y + dy < image.height and
                   distance(image.pixel(x + dx, y + dy), TILE_ICON) < 6 for dx in (0, 3, 6) for dy in (0, 3, 6)):
                # Inside the icon rather than on its edge.
                return x + 8, y + 8
    return None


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
