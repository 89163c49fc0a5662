#include "properties/PropertiesToolOpeners.h"

#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/RoviSearchPrefs.h"
#include "properties/VideoProperties.h"

namespace {

// Shows a properties window in front, or answers false when it was not made.
template <class Window> bool ShowCreated(Window* window)
{
    if (!window->IsCreated()) {
        // A window that began closing destroys itself; one never made is ours.
        if (!window->GetHandle())
            delete window;
        return false;
    }
    window->Show();
    window->Raise();
    return true;
}

} // namespace

bool OpenMusicProperties(ContentList* items, wxWindow* parent)
{
    return ShowCreated(new MusicProperties(items, parent, true, false));
}

bool OpenSongLookup(ContentList* items, wxWindow* parent)
{
    return ShowCreated(new MusicProperties(items, parent, true, true));
}

bool OpenVideoProperties(ContentList* items, wxWindow* parent, bool lookup)
{
    return ShowCreated(new VideoProperties(items, parent, lookup));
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
