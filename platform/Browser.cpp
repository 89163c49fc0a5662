#include "platform/Browser.h"

#include <wx/utils.h>

#include <gtk/gtk.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The web views alive, oldest first.
std::vector<GObject*>& LivingWebViews()
{
    static std::vector<GObject*> views;
    return views;
}

void ForgetWebView(gpointer, GObject* gone)
{
    auto& views = LivingWebViews();
    views.erase(std::remove(views.begin(), views.end(), gone), views.end());
}

} // namespace

// The toolkit makes each web view with this call of the engine, which gives
// every such view a web process of its own (about 40 MiB each) and offers no
// other way to share one. Defined in the program, it is the one the toolkit's
// call reaches; the engine's own is found next in line.
extern "C" __attribute__((visibility("default"))) GtkWidget* webkit_web_view_new()
{
    using NewView = GtkWidget* (*)();
    using NewRelatedView = GtkWidget* (*)(GObject*);
    using NewSettings = GObject* (*)();
    using SetSettings = void (*)(GObject*, GObject*);
    static const auto newView = reinterpret_cast<NewView>(dlsym(RTLD_NEXT, "webkit_web_view_new"));
    static const auto newRelatedView =
        reinterpret_cast<NewRelatedView>(dlsym(RTLD_DEFAULT, "webkit_web_view_new_with_related_view"));
    static const auto newSettings = reinterpret_cast<NewSettings>(dlsym(RTLD_DEFAULT, "webkit_settings_new"));
    static const auto setSettings = reinterpret_cast<SetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_set_settings"));
    auto& views = LivingWebViews();
    GtkWidget* view = nullptr;
    if (!views.empty() && newRelatedView && newSettings && setSettings) {
        view = newRelatedView(views.front());
        // A related view shares its settings too; it gets fresh ones, as an
        // unrelated view would have.
        GObject* settings = newSettings();
        setSettings(G_OBJECT(view), settings);
        g_object_unref(settings);
    } else {
        view = newView();
    }
    g_object_weak_ref(G_OBJECT(view), &ForgetWebView, nullptr);
    views.push_back(G_OBJECT(view));
    return view;
}

namespace platform {

bool IsBrowserLink(const wxString& url)
{
    const wxString lower = url.Lower();
    if (!lower.StartsWith(wxS("http://")) && !lower.StartsWith(wxS("https://")) && !lower.StartsWith(wxS("mailto:")))
        return false;
    for (wxUniChar c : url)
        if (c.GetValue() <= 0x20 || c.GetValue() == 0x7F)
            return false;
    return true;
}

bool OpenInBrowser(const wxString& url)
{
    return IsBrowserLink(url) && wxLaunchDefaultBrowser(url, wxBROWSER_NOBUSYCURSOR);
}

void PrepareEmbeddedBrowser()
{
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

} // namespace platform
