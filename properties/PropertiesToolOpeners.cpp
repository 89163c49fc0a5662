#include "properties/PropertiesToolOpeners.h"

#include "properties/MusicProperties.h"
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
    return true;
}
