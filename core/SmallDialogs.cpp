/*
 * Builds the list for a question, hands it to ChooseOne and turns the returned index back into
 * text, with an empty string for an index outside the list. Two helpers look through the window
 * tree.
 */
#include "core/SmallDialogs.h"

#include "core/UserInterface.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/config.h>
#include <wx/intl.h>

wxString AskUserLanguage()
{
    wxArrayString canonical;
    wxArrayString descriptions;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        // Entries are numbered from 0 without gaps: the first missing or empty name ends the list,
        // so with 0, 1 and 3 present only 0 and 1 are offered.
        for (int n = 0;; ++n) {
            const wxString name = config->Read(wxString::Format("/Languages/%d/Canonical", n), wxString());
            if (name.empty())
                break;
            canonical.Add(name);
            // Added in step with canonical, so that an index into the shown descriptions also
            // picks the matching name.
            descriptions.Add(wxGetTranslation(config->Read(wxString::Format("/Languages/%d/Description", n), wxString())));
        }
    }
    const int chosen = ChooseOne(_("Select your preferred language"), _("Language selection"), descriptions, 0,
                                 FindDialogParent());
    return chosen >= 0 && size_t(chosen) < canonical.size() ? canonical[chosen] : wxString();
}

wxWindow* FindDialogParent()
{
    // Without a GUI application (tests, tools) there is no top window.
    wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    wxWindow* top = app ? app->GetTopWindow() : nullptr;
    if (!top)
        return nullptr;
    // HasFlag is true when either of the two style bits is set.
    for (wxWindow* child : top->GetChildren())
        if (child->IsShown() && child->HasFlag(wxFRAME_FLOAT_ON_PARENT | wxSTAY_ON_TOP))
            return child;
    return top;
}

wxString AskSingleChoice(const wxArrayString& choices, int mediaType)
{
    const bool photos = mediaType == 1;
    const int chosen = ChooseOne(photos ? _("Add to album") : _("Add to playlist"),
                                 photos ? _("Albums") : _("Playlists"), choices, 0, nullptr);
    return chosen >= 0 && size_t(chosen) < choices.size() ? choices[chosen] : wxString();
}

void CollectChildWindows(wxWindow* window, wxWindowList& list)
{
    for (wxWindow* child : window->GetChildren()) {
        CollectChildWindows(child, list);
        list.Append(child);
    }
}
