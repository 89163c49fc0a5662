/*
 * Asks the X server itself, past the toolkit's cached state, where a window is, whether it is
 * uncovered at a point, whether it has the keyboard focus and what it tells the window manager.
 * Each function first turns the wxWindow into a GdkWindow and gives an empty or false answer when
 * that is missing or not an X11 one. The place queries use a child's drawing window and need it to
 * have a native X window; the focus and property queries go through GetX11TopWindow and expect a
 * top-level window.
 */
#include "tests/common/X11ScreenRect.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace test {

wxRect GetX11ScreenRect(wxWindow* window)
{
    if (!window)
        return wxRect();
    GdkWindow* drawing =
        window->IsTopLevel() ? gtk_widget_get_window(window->GetHandle()) : window->GTKGetDrawingWindow();
    // A GdkWindow can be drawn inside its parent's X window; without a native one there is no
    // separate X window to measure.
    if (!drawing || !GDK_IS_X11_WINDOW(drawing) || !gdk_window_has_native(drawing))
        return wxRect();
    Display* display = GDK_WINDOW_XDISPLAY(drawing);
    const Window id = GDK_WINDOW_XID(drawing);
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child;
    // IsViewable requires the ancestors to be mapped too. The window's own corner (0, 0) is then
    // translated to the root, since the position in the attributes is relative to the parent,
    // which may be a window manager's frame.
    if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display, id, attributes.root, 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(x, y, attributes.width, attributes.height);
}

bool IsX11WindowAt(wxWindow* window, const wxPoint& screenPoint)
{
    GdkWindow* drawing = window ? window->GTKGetDrawingWindow() : nullptr;
    if (!drawing || !GDK_IS_X11_WINDOW(drawing) || !gdk_window_has_native(drawing))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(drawing);
    const Window wanted = GDK_WINDOW_XID(drawing);
    // Down from the root through the topmost window under the point.
    Window parent = DefaultRootWindow(display);
    int x = screenPoint.x;
    int y = screenPoint.y;
    // Each pass goes one level deeper, so the loop ends at the wanted window or where no child
    // lies under the point. Reaching the wanted window is enough, whatever lies inside it.
    for (;;) {
        Window child = 0;
        int unused = 0;
        // Translating from a window to itself leaves the point alone; the call is made for child,
        // the topmost mapped child containing the point.
        if (!XTranslateCoordinates(display, parent, parent, x, y, &unused, &unused, &child) || !child)
            return false;
        if (child == wanted)
            return true;
        Window ignored = 0;
        // The point must follow into the child's coordinates: (130, 90) on the root becomes (30,
        // 40) in a frame at (100, 50).
        if (!XTranslateCoordinates(display, parent, child, x, y, &x, &y, &ignored))
            return false;
        parent = child;
    }
}

namespace {

GdkWindow* GetX11TopWindow(wxWindow* topLevel)
{
    GdkWindow* window = topLevel && topLevel->GetHandle() ? gtk_widget_get_window(topLevel->GetHandle()) : nullptr;
    return window && GDK_IS_X11_WINDOW(window) ? window : nullptr;
}

} // namespace

bool HasX11Focus(wxWindow* topLevel)
{
    GdkWindow* top = GetX11TopWindow(topLevel);
    if (!top)
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(top);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Up from the focus window to the root.
    while (focus && focus != PointerRoot) {
        // The focus often sits on an inner window, so a match with any ancestor on the way up
        // counts.
        if (focus == GDK_WINDOW_XID(top))
            return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            return false;
        // Xlib allocates the list of children, which must be freed even though only the parent is
        // wanted.
        if (children)
            XFree(children);
        if (focus == root)
            return false;
        focus = parent;
    }
    return false;
}

void SetX11Focus(wxWindow* topLevel)
{
    if (GdkWindow* top = GetX11TopWindow(topLevel)) {
        XSetInputFocus(GDK_WINDOW_XDISPLAY(top), GDK_WINDOW_XID(top), RevertToParent, CurrentTime);
        // Waits until the server has processed the request, so a test can go on from the new focus
        // at once.
        XSync(GDK_WINDOW_XDISPLAY(top), False);
    }
}

namespace {

// The top-level window's atom list property of that name.
std::vector<Atom> GetX11AtomList(wxWindow* topLevel, const char* property)
{
    std::vector<Atom> atoms;
    GdkWindow* top = GetX11TopWindow(topLevel);
    if (!top)
        return atoms;
    Display* display = GDK_WINDOW_XDISPLAY(top);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms, and only if the property has the type ATOM.
    if (XGetWindowProperty(display, GDK_WINDOW_XID(top), XInternAtom(display, property, False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return atoms;
    // Xlib hands over 32-bit items as an array of longs, which is the size of Atom, so the cast
    // holds on 64-bit systems too.
    for (unsigned long i = 0; data && format == 32 && i < count; ++i)
        atoms.push_back(reinterpret_cast<Atom*>(data)[i]);
    if (data)
        XFree(data);
    return atoms;
}

} // namespace

bool HasX11WindowState(wxWindow* topLevel, const char* state)
{
    GdkWindow* top = GetX11TopWindow(topLevel);
    if (!top)
        return false;
    const std::vector<Atom> states = GetX11AtomList(topLevel, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), XInternAtom(GDK_WINDOW_XDISPLAY(top), state, False)) !=
           states.end();
}

wxString GetX11WindowType(wxWindow* topLevel)
{
    GdkWindow* top = GetX11TopWindow(topLevel);
    const std::vector<Atom> types = GetX11AtomList(topLevel, "_NET_WM_WINDOW_TYPE");
    // The list is in order of preference, so the first entry counts as the window's type.
    if (!top || types.empty())
        return wxString();
    char* name = XGetAtomName(GDK_WINDOW_XDISPLAY(top), types.front());
    const wxString type = wxString::FromUTF8(name ? name : "");
    if (name)
        XFree(name);
    return type;
}

bool IsX11TransientFor(wxWindow* topLevel, wxWindow* owner)
{
    GdkWindow* top = GetX11TopWindow(topLevel);
    GdkWindow* ownerTop = GetX11TopWindow(owner);
    Window transientFor = 0;
    // XGetTransientForHint returns zero when the window has no such hint, so transientFor is
    // compared only after it was filled in.
    return top && ownerTop && XGetTransientForHint(GDK_WINDOW_XDISPLAY(top), GDK_WINDOW_XID(top), &transientFor) &&
           transientFor == GDK_WINDOW_XID(ownerTop);
}

} // namespace test
