#include "properties/PropertiesToolOpeners.h"

#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/RoviSearchPrefs.h"
#include "properties/VideoProperties.h"

bool OpenMusicProperties(ContentList* items, wxWindow* parent)
{
    auto* window = new MusicProperties(items, parent, true, false);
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

bool OpenVideoProperties(ContentList* items, wxWindow* parent, bool lookup)
{
    auto* window = new VideoProperties(items, parent, lookup);
    if (!window->IsCreated()) {
        if (!window->GetHandle())
            delete window;
        return false;
    }
    window->Show();
    window->Raise();
    return true;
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
