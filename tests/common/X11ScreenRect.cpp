#include "tests/common/X11ScreenRect.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace test {

wxRect GetX11ScreenRect(wxWindow* window)
{
    if (!window)
        return wxRect();
    GdkWindow* drawing =
        window->IsTopLevel() ? gtk_widget_get_window(window->GetHandle()) : window->GTKGetDrawingWindow();
    if (!drawing || !GDK_IS_X11_WINDOW(drawing) || !gdk_window_has_native(drawing))
        return wxRect();
    Display* display = GDK_WINDOW_XDISPLAY(drawing);
    const Window id = GDK_WINDOW_XID(drawing);
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child;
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
    for (;;) {
        Window child = 0;
        int unused = 0;
        if (!XTranslateCoordinates(display, parent, parent, x, y, &unused, &unused, &child) || !child)
            return false;
        if (child == wanted)
            return true;
        Window ignored = 0;
        if (!XTranslateCoordinates(display, parent, child, x, y, &x, &y, &ignored))
            return false;
        parent = child;
    }
}

} // namespace test
