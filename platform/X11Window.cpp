#include "platform/X11Window.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {

namespace {

typedef std::function<void(unsigned long)> RealizedCallback;

void OnRealized(GtkWidget*, gpointer data)
{
    const auto* watch = static_cast<std::pair<const wxWindow*, RealizedCallback>*>(data);
    if (const unsigned long xwindow = GetX11WindowId(watch->first))
        watch->second(xwindow);
}

void DeleteWatch(gpointer data, GClosure*)
{
    delete static_cast<std::pair<const wxWindow*, RealizedCallback>*>(data);
}

} // namespace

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

void WatchX11WindowId(wxWindow* window, std::function<void(unsigned long xwindow)> onRealized)
{
    if (!window->m_wxwindow)
        return;
    if (const unsigned long xwindow = GetX11WindowId(window))
        onRealized(xwindow);
    // The toolkit tells of a window's first realization only; GTK of each.
    g_signal_connect_data(window->m_wxwindow, "realize", G_CALLBACK(OnRealized),
                          new std::pair<const wxWindow*, RealizedCallback>(window, std::move(onRealized)),
                          &DeleteWatch, G_CONNECT_AFTER);
}

bool IsShownOnX11Screen(const wxWindow* topLevel)
{
    if (!topLevel->IsShown())
        return false;
    GdkWindow* window = gtk_widget_get_window(topLevel->GetHandle());
    if (!window || !GDK_IS_X11_WINDOW(window))
        return topLevel->IsShown();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &attributes))
        return false;
    return attributes.map_state == IsViewable;
}

} // namespace platform
