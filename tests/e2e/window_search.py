#!/usr/bin/env python3
"""The session's searches for the program's windows while other windows of
it come and go, as tooltips and menus do: the window that stays is found by
every search, among the program's windows and among those the window manager
manages. A search that a window gone half-way through it ends with nothing
makes a case close the wrong window, or miss one that is there.

The program here is a small X client (this file, run with "client"): a
managed window titled "Steady" and an unmanaged one titled "Steady tip" that
stay, and unmanaged windows shown one after another as fast as the display
takes them, each destroyed SHOWN windows later; each carries the client's
process id as the program's windows do."""
import ctypes
import ctypes.util
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zmsession import Session, expect, run_case  # noqa: E402

SEARCHES = 200
# The client's unmanaged windows shown at once: each new one replaces the
# oldest.
SHOWN = 32
CW_OVERRIDE_REDIRECT = 1 << 9
XA_CARDINAL = 6
PROP_MODE_REPLACE = 0


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


def client():
    """Shows the steady windows, then shows new unmanaged windows and destroys
    old ones until killed."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.POINTER(SetWindowAttributes)]
    x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    for name in ("XMapWindow", "XDestroyWindow"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    root = x11.XDefaultRootWindow(display)
    pid_atom = x11.XInternAtom(display, b"_NET_WM_PID", 0)
    pid = ctypes.c_long(os.getpid())

    def window(x, y, managed):
        made = x11.XCreateSimpleWindow(display, root, x, y, 200, 100, 0, 0, 0xffffff)
        x11.XChangeProperty(display, made, pid_atom, XA_CARDINAL, 32, PROP_MODE_REPLACE, ctypes.byref(pid), 1)
        if not managed:
            attributes = SetWindowAttributes(override_redirect=1)
            x11.XChangeWindowAttributes(display, made, CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
        x11.XMapWindow(display, made)
        return made

    x11.XStoreName(display, window(100, 100, True), b"Steady")
    x11.XStoreName(display, window(100, 300, False), b"Steady tip")
    x11.XSync(display, 0)
    shown = []
    while True:
        shown.append(window(400, 400, False))
        if len(shown) > SHOWN:
            x11.XDestroyWindow(display, shown.pop(0))
        x11.XSync(display, 0)


def window_search(program):
    session = Session(program, "window_search")
    try:
        session.start_display()
        session.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "client"], env=session.env)
        steady = session.wait_for(lambda: session.find_window("^Steady$"), 30, "the steady window")
        tip = session.wait_for(lambda: session.find_window("^Steady tip$"), 30, "the steady unmanaged window")
        for search in range(SEARCHES):
            expect(session.find_window("^Steady$") == steady, "search %d missed the steady window by title" % search)
            managed = session.managed_windows()
            expect(managed == [steady], "search %d found %s among the managed windows" % (search, managed))
            shown = session.x_windows()
            expect(steady in shown and tip in shown, "search %d missed a steady window among %s" % (search, shown))
    finally:
        session.end()


if __name__ == "__main__":
    if sys.argv[1:] == ["client"]:
        client()
    else:
        sys.exit(run_case(window_search, sys.argv[1], "window_search"))
