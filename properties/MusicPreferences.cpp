/*
 * Lets the user choose between filling only empty tags and replacing them all, and answers later
 * questions about that choice. The dialog hands no choice back directly: OK writes it to the
 * application's configuration, and IsConservative reads it from there. Callers therefore ask
 * first, through Run or AskUnlessDefault, and read the stored value only after a true answer. The
 * configuration object is shared, so each method that changes its path sets it back to the root.
 */
#include "properties/MusicPreferences.h"

#include "core/SettingsFile.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(MusicPreferences, VDDialogBase);

wxBEGIN_EVENT_TABLE(MusicPreferences, VDDialogBase)
    EVT_BUTTON(wxID_OK, MusicPreferences::OnOK)
wxEND_EVENT_TABLE()

namespace {

// The leading slash makes this an absolute configuration path, so the static readers find the keys
// whatever the current path is.
const wxString kGroup = wxS("/MusicPreferences");

} // namespace

// When Create fails the rest is skipped, as there is no window to lay out or to give default
// buttons.
MusicPreferences::MusicPreferences(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
{
    if (!Create(parent, id, title, position, size, style))
        return;
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
    Layout();
}

bool MusicPreferences::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                              const wxSize& size, long style)
{
    // Stops command events of the dialog's controls from travelling on to the parent window, whose
    // own handlers for wxID_OK might otherwise see them.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fits the window to its content and makes that its smallest size, so the size passed in is
    // only a starting value. The controls must exist by now.
    GetSizer()->SetSizeHints(this);

    wxConfigBase* config = wxConfigBase::Get();
    bool conservative = true;
    bool asDefault = false;
    // Without a configuration the dialog opens with conservative chosen and the default box clear,
    // the same answers the static readers fall back on.
    if (config) {
        config->SetPath(kGroup);
        conservative = config->ReadBool(wxS("ApplyAllConservative"), true);
        asDefault = config->ReadBool(wxS("SetAsDefault"), false);
        config->SetPath(wxS("/"));
    }
    m_conservative->SetValue(conservative);
    m_bold->SetValue(!conservative);
    m_saveAsDefault->SetValue(asDefault);
    Centre(wxBOTH);
    return true;
}

void MusicPreferences::CreateControls()
{
    const wxString wizard = wxS("PhotoWizard");
    const wxString dialogs = wxS("Dialogs");
    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, dialogs);
    SetSizer(sizer, true);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wizard);
    sizer->Add(inner, 1, wxEXPAND | wxBOTTOM, 5);

    auto text = [&](const wxString& key, const wxString& container, wxWindowID id) {
        return new wxTrnspStaticText(this, id, key, wxGetTranslation(key), container, wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText"));
    };
    inner->Add(text(wxS("AutoClean Preferences"), wizard, 5105), 0, wxBOTTOM, 10);
    // wxRB_GROUP starts a new radio group and the bold button, made later without it, joins in.
    // Swapping the two creations would break the pairing.
    m_conservative = new XMLRadioButton(this, wxID_ANY, wxS("Conservative AutoClean"), _("Conservative AutoClean"),
                                        wxRB_GROUP, wizard);
    inner->Add(m_conservative, 0, wxTOP | wxBOTTOM, 5);
    wxTrnspStaticText* conservative = text(wxS("Write Rovi data into all tags that are empty"), dialogs, wxID_ANY);
    // Breaks the text at 300 pixels. This has to happen before the dialog is fitted, or the
    // unwrapped line would set its width.
    conservative->Wrap(300);
    inner->Add(conservative, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_bold = new XMLRadioButton(this, wxID_ANY, wxS("Bold AutoClean"), _("Bold AutoClean"), 0, wizard);
    inner->Add(m_bold, 0, wxTOP | wxBOTTOM, 5);
    wxTrnspStaticText* bold = text(
        wxS("Write all Rovi data into the tags automatically by picking the best possible(earliest) album"), dialogs,
        wxID_ANY);
    bold->Wrap(400);
    inner->Add(bold, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_saveAsDefault = new XMLCheckBox(this, wxID_ANY, wxS("Save as default"), _("Save as default"), wizard);
    inner->Add(m_saveAsDefault, 0, wxTOP | wxBOTTOM, 5);

    sizer->Add(5, 15);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The only item here with a proportion, so it takes the spare width and pushes both buttons to
    // the right.
    buttons->Add(5, 5, 1);
    buttons->Add(new XMLBitmapButton(this, wxID_OK, wxS("dlg_btn_bottom.png"), wxS("OK"), _("OK"), dialogs), 0,
                 wxALIGN_BOTTOM | wxRIGHT, 5);
    buttons->Add(new XMLBitmapButton(this, wxID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                     dialogs),
                 0, wxALIGN_BOTTOM | wxRIGHT, 5);
    sizer->Add(buttons, 0, wxEXPAND | wxTOP, 5);
}

// Both values are stored before the modal loop ends, so they can be read as soon as Run returns.
// Choosing bold is stored as ApplyAllConservative = false.
void MusicPreferences::OnOK(wxCommandEvent& event)
{
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->SetPath(kGroup);
        config->Write(wxS("SetAsDefault"), m_saveAsDefault->GetValue());
        config->Write(wxS("ApplyAllConservative"), m_conservative->GetValue());
        config->SetPath(wxS("/"));
        SaveSettings(this);
    }
    EndModal(wxID_OK);
}

bool MusicPreferences::Run(wxWindow* parent)
{
    MusicPreferences dialog(parent, ID_DIALOG, _("Tag cleaning preferences"), wxDefaultPosition, wxSize(400, 300),
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    return dialog.ShowModal() == wxID_OK;
}

// A stored default skips the dialog and lets the caller go on with the stored mode. With no
// configuration the dialog opens each time.
bool MusicPreferences::AskUnlessDefault(wxWindow* parent)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config && config->ReadBool(kGroup + wxS("/SetAsDefault"), false))
        return true;
    return Run(parent);
}

// A missing configuration or key counts as conservative, the choice that overwrites nothing.
bool MusicPreferences::IsConservative()
{
    wxConfigBase* config = wxConfigBase::Get();
    return !config || config->ReadBool(kGroup + wxS("/ApplyAllConservative"), true);
}
