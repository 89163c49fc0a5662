/*
 * Keeps one X window alive while the widget around it is realized, unrealized and resized. The
 * constructor creates it under the root window and hooks the widget's signals; realizing moves it
 * into the widget's X window, and unrealizing moves it back out. The callbacks reach the object
 * through their user data, so the destructor must unhook them before the object goes.
 */
#include "platform/X11VideoSurface.h"

#include "platform/X11Window.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace platform {

namespace {

Display* GetXDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

void Realized(GtkWidget*, gpointer surface)
{
    static_cast<X11VideoSurface*>(surface)->OnRealized();
}

void Unrealizing(GtkWidget*, gpointer surface)
{
    static_cast<X11VideoSurface*>(surface)->OnUnrealizing();
}

void Resized(GtkWidget*, GdkRectangle* allocation, gpointer surface)
{
    static_cast<X11VideoSurface*>(surface)->OnResized(allocation->width, allocation->height);
}

} // namespace

X11VideoSurface::X11VideoSurface(wxWindow* window) : m_window(window)
{
    Display* display = GetXDisplay();
    if (!display || !window || !window->m_wxwindow)
        return;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    // Never managed while it waits under the root window.
    attributes.override_redirect = True;
    m_id = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    GtkWidget* widget = window->m_wxwindow;
    g_signal_connect_after(widget, "realize", G_CALLBACK(Realized), this);
    // Before the toolkit destroys the X window and every window inside it.
    g_signal_connect(widget, "unrealize", G_CALLBACK(Unrealizing), this);
    g_signal_connect_after(widget, "size-allocate", G_CALLBACK(Resized), this);
    // A widget that is already realized sends no signal for it now, so the move is made here.
    if (gtk_widget_get_realized(widget))
        OnRealized();
    // Xlib buffers requests; the flush sends them, so that the server learns of the window before
    // another connection uses its id.
    XFlush(display);
}

X11VideoSurface::~X11VideoSurface()
{
    Display* display = GetXDisplay();
    // Without an id the constructor returned before hooking any signal, so there is nothing to
    // undo.
    if (!m_id || !display)
        return;
    g_signal_handlers_disconnect_by_data(m_window->m_wxwindow, this);
    XDestroyWindow(display, m_id);
    XFlush(display);
}

void X11VideoSurface::OnRealized()
{
    Display* display = GetXDisplay();
    const unsigned long parent = GetX11WindowId(m_window);
    if (!display || !parent)
        return;
    GtkWidget* widget = m_window->m_wxwindow;
    XReparentWindow(display, m_id, parent, 0, 0);
    // X refuses a window of zero width or height, so an allocation of 0 by 0 becomes 1 by 1.
    XResizeWindow(display, m_id, std::max(1, gtk_widget_get_allocated_width(widget)),
                  std::max(1, gtk_widget_get_allocated_height(widget)));
    XMapWindow(display, m_id);
    XFlush(display);
}

void X11VideoSurface::OnUnrealizing()
{
    Display* display = GetXDisplay();
    if (!display)
        return;
    // Unmapped first, because X maps a mapped window again after reparenting it, and it would then
    // show on the root window.
    XUnmapWindow(display, m_id);
    XReparentWindow(display, m_id, DefaultRootWindow(display), 0, 0);
    XFlush(display);
}

void X11VideoSurface::OnResized(int width, int height)
{
    if (Display* display = GetXDisplay()) {
        XResizeWindow(display, m_id, std::max(1, width), std::max(1, height));
        XFlush(display);
    }
}

} // namespace platform
