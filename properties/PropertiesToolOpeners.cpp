#include "properties/PropertiesToolOpeners.h"

#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/RoviSearchPrefs.h"
#include "properties/VideoProperties.h"
#include "ui/ShowToolWindow.h"

namespace {

// Shows a properties window in front, or answers null when it was not made.
template <class Window> Window* ShowCreated(Window* window)
{
    if (!window->IsCreated()) {
        // A window that began closing destroys itself; one never made is ours.
        if (!window->GetHandle())
            delete window;
        return nullptr;
    }
    ShowToolWindow(window);
    return window;
}

} // namespace

bool OpenMusicProperties(ContentList* items, wxWindow* parent)
{
    return ShowCreated(new MusicProperties(items, parent, true, false)) != nullptr;
}

MusicProperties* OpenSongLookup(ContentList* items, wxWindow* parent, MultiFingerprintManager* batch)
{
    return ShowCreated(new MusicProperties(items, parent, batch == nullptr, true, batch));
}

bool OpenVideoProperties(ContentList* items, wxWindow* parent, bool lookup)
{
    return ShowCreated(new VideoProperties(items, parent, lookup)) != nullptr;
}

bool OpenMusicPreferences(wxWindow* parent)
{
    MusicPreferences::Run(parent);
    return true;
}

bool OpenSearchPreferences(wxWindow* parent)
{
    RoviSearchPrefs dialog(parent, wxID_ANY);
    dialog.ShowModal();
    return true;
}
