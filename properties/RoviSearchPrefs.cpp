/*
 * Lets the user pick one search language from a list and stores the choice on OK. The constructor
 * gets the row names and m_languageCodes from one call, so a row's index is also the index of its
 * code, and OnOK relies on that pairing to turn the selection into a code. Nothing is stored
 * before OK.
 */
#include "properties/RoviSearchPrefs.h"

#include "core/SettingsFile.h"
#include "ui/AppState.h"
#include "ui/LanguageChoices.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/listbox.h>

wxIMPLEMENT_DYNAMIC_CLASS(RoviSearchPrefs, VDDialogBase);

wxBEGIN_EVENT_TABLE(RoviSearchPrefs, VDDialogBase)
    EVT_BUTTON(wxID_OK, RoviSearchPrefs::OnOK)
wxEND_EVENT_TABLE()

RoviSearchPrefs::RoviSearchPrefs(wxWindow* parent, wxWindowID id)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // When creation fails the constructor stops here, so none of the controls, m_languageList
    // included, are built.
    if (!Create(parent, id, _("Tag cleaning preferences"), wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN, wxS("RoviSearchPrefs")))
        return;
    const wxString wizard = wxS("PhotoWizard");
    const wxString dialogs = wxS("Dialogs");
    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, dialogs);
    SetSizer(sizer);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wizard);
    sizer->Add(inner, 1, wxEXPAND | wxBOTTOM, 15);
    inner->Add(new wxTrnspStaticText(this, 5105, wxS("Search Language"), _("Search Language"), wizard), 0,
               wxBOTTOM, 5);
    wxArrayString names;
    AppState* state = GetAppState();
    const int selected = FillLanguageChoices(names, m_languageCodes, state ? state->GetSearchLanguage() : 0);
    m_languageList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 190), names, wxLB_SINGLE);
    if (selected >= 0)
        m_languageList->SetSelection(selected);
    inner->Add(m_languageList, 1, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(5, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new XMLBitmapButton(this, wxID_OK, wxS("dlg_btn_bottom.png"), wxS("OK"), _("OK"), dialogs), 0,
                 wxRIGHT, 5);
    buttons->Add(new XMLBitmapButton(this, wxID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                     dialogs),
                 0, wxRIGHT, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 5);

    sizer->SetSizeHints(this);
    // Comes after SetSizeHints, which puts a minimum of its own on the window. The size is then
    // raised in each dimension separately: a fitted 300 by 420 becomes 350 by 420.
    SetMinSize(wxSize(350, 350));
    wxSize size = GetSize();
    size.IncTo(wxSize(350, 350));
    SetSize(size);
    Centre(wxBOTH);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
    SetFocus();
}

void RoviSearchPrefs::OnOK(wxCommandEvent& event)
{
    const int selection = m_languageList->GetSelection();
    // With no row selected the dialog still closes with wxID_OK, and the stored language stays as
    // it was.
    if (selection != wxNOT_FOUND) {
        const int code = m_languageCodes[selection];
        if (AppState* state = GetAppState())
            state->SetSearchLanguage(code);
        // The constructor preselects from AppState, not from this entry, so the choice holds for
        // the running program even when there is no config object.
        if (wxConfigBase* config = wxConfigBase::Get()) {
            config->Write(wxS("/SearchLanguage"), code);
            SaveSettings(this);
        }
    }
    EndModal(wxID_OK);
}
