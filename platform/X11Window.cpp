#include "platform/X11Window.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {

void PreferX11Display()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        gdk_set_allowed_backends("x11");
}

unsigned long GetX11WindowId(const wxWindow* window)
{
    GdkWindow* drawing = window ? window->GTKGetDrawingWindow() : nullptr;
    if (!drawing || !GDK_IS_X11_WINDOW(drawing))
        return 0;
    // Asking for the id turns a client-side child window into a native one.
    return GDK_WINDOW_XID(drawing);
}

namespace {

// The attributes of a top-level window the X server shows; false when it
// does not show it or the display is not X11 (then viewable tells IsShown).
bool GetShownAttributes(const wxWindow* topLevel, XWindowAttributes& attributes, bool& viewable)
{
    viewable = topLevel->IsShown();
    if (!viewable)
        return false;
    GdkWindow* window = gtk_widget_get_window(topLevel->GetHandle());
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    viewable = XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &attributes) &&
               attributes.map_state == IsViewable;
    return viewable;
}

} // namespace

bool IsShownOnX11Screen(const wxWindow* topLevel)
{
    XWindowAttributes attributes;
    bool viewable = false;
    GetShownAttributes(topLevel, attributes, viewable);
    return viewable;
}

bool IsShownAtX11Size(const wxWindow* topLevel)
{
    XWindowAttributes attributes;
    bool viewable = false;
    if (!GetShownAttributes(topLevel, attributes, viewable))
        return viewable;
    // The toolkit's size follows the allocation, which takes the server's size
    // when its configure event is handled.
    GtkWidget* widget = topLevel->GetHandle();
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    if (width != attributes.width || height != attributes.height)
        return false;
    // A window may be mapped at a few pixels before its manager applies the
    // size asked.
    GtkRequisition natural;
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    return width >= natural.width || height >= natural.height;
}

bool IsLaidOutForInput(const wxWindow* window)
{
    if (!window->IsShown())
        return false;
    // An empty window takes no input, and the toolkit leaves it unmapped.
    const wxSize size = window->GetSize();
    if (size.x <= 0 || size.y <= 0)
        return true;
    // Until its layout the widget keeps the allocation it had: a placeholder
    // pixel for a window never laid out, its former size for one resized.
    GtkWidget* widget = window->GetHandle();
    return widget && gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) == size.x &&
           gtk_widget_get_allocated_height(widget) == size.y;
}

void FocusOnActivation(wxWindow* window)
{
    if (GtkWidget* widget = window->GetHandle())
        gtk_widget_grab_focus(widget);
}

bool IsShowPending(const wxWindow* topLevel)
{
    return topLevel->IsShown() && !gtk_widget_get_visible(topLevel->GetHandle());
}

void ListForWindowSwitching(wxWindow* topLevel)
{
    GtkWidget* widget = topLevel->GetHandle();
    if (widget && GTK_IS_WINDOW(widget))
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(widget), FALSE);
}

} // namespace platform
