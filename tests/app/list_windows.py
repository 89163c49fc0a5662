#!/usr/bin/env python3
"""Lists the visible X windows of a process: those whose _NET_WM_PID names it
and that are viewable, with the title matching a regular expression when one
is given; one window id a line, in decimal, in the order of the window tree.

    list_windows.py PID [TITLE]

Windows come and go while the tree is read (tooltips, menus, message boxes);
one that went between the listing of its parent's children and the reading
of its own properties is left out, as it is gone. A search that stopped at
the X error it gets instead (as xdotool's does, printing nothing) would tell
a caller that the process has no window at all."""
import ctypes
import ctypes.util
import re
import sys

IS_VIEWABLE = 2
ANY_PROPERTY_TYPE = 0


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("window_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A request about a window that is gone fails with BadWindow; the call that
# made it answers its failure, which leaves the window out.
IGNORE_ERRORS = ERROR_HANDLER(lambda display, error: 0)


def xlib():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                       ctypes.c_long, ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler(IGNORE_ERRORS)
    return x11


X11 = xlib()


class Reader:
    def __init__(self, display_name):
        self.display = X11.XOpenDisplay(display_name.encode() if display_name else None)
        if not self.display:
            raise OSError("cannot open display %s" % display_name)
        self.atoms = {name: X11.XInternAtom(self.display, name.encode(), 0)
                      for name in ("_NET_WM_PID", "_NET_WM_NAME", "WM_NAME")}

    def close(self):
        X11.XCloseDisplay(self.display)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not X11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            X11.XFree(children)
        return found

    def attributes(self, window):
        attributes = WindowAttributes()
        if not X11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def property(self, window, name):
        """The property's bytes (format 8) or numbers (format 32); None when
        the window has none or is gone."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if X11.XGetWindowProperty(self.display, window, self.atoms[name], 0, 1 << 16, 0, ANY_PROPERTY_TYPE,
                                  ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(count),
                                  ctypes.byref(left), ctypes.byref(data)) != 0:
            return None
        try:
            if not data or not actual_type.value:
                return None
            if actual_format.value == 8:
                return ctypes.string_at(data, count.value)
            if actual_format.value == 32:
                # Xlib hands 32-bit items as C longs.
                return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:count.value])
            return None
        finally:
            if data:
                X11.XFree(data)

    def title(self, window):
        raw = self.property(window, "_NET_WM_NAME")
        if raw is None:
            raw = self.property(window, "WM_NAME")
        return raw.decode("utf-8", "replace") if isinstance(raw, bytes) else ""


def program_windows(display_name, pid, title=None, managed_only=False):
    """The ids (decimal strings) of the viewable windows of process pid, with
    a title that title (a regular expression) finds; with managed_only, only
    those the window manager manages (no menus, no tooltips)."""
    reader = Reader(display_name)
    pattern = re.compile(title) if title is not None else None
    found = []
    try:
        pending = [X11.XDefaultRootWindow(reader.display)]
        while pending:
            window = pending.pop()
            children = reader.children(window)
            # Depth first, each window's children in stacking order.
            pending.extend(reversed(children))
            if reader.property(window, "_NET_WM_PID") != [pid]:
                continue
            attributes = reader.attributes(window)
            if not attributes or attributes.map_state != IS_VIEWABLE:
                continue
            if managed_only and attributes.override_redirect:
                continue
            if pattern and not pattern.search(reader.title(window)):
                continue
            found.append(str(window))
    finally:
        reader.close()
    return found


def shown_top_levels(display_name):
    """The ids (decimal strings) of the viewable windows on the screen's top
    level: the window manager's frames and the unmanaged windows."""
    reader = Reader(display_name)
    found = []
    try:
        for window in reader.children(X11.XDefaultRootWindow(reader.display)):
            attributes = reader.attributes(window)
            if attributes and attributes.map_state == IS_VIEWABLE:
                found.append(str(window))
    finally:
        reader.close()
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    for window in program_windows(None, int(sys.argv[1]), sys.argv[2] if len(sys.argv) == 3 else None):
        print(window)


if __name__ == "__main__":
    main()
