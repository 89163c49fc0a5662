/*
 * Lets the user pick the size of the photo copies and starts the sending. Send gives the chosen
 * size to the wizard, then either switches to the sending-method page or starts a resize on a
 * worker thread, which reports back to this panel through events. Progress events move the
 * wizard's progress on, and the done event leads to the mail program if any copies were made.
 * Events of a run that is no longer current are dropped.
 */
#include "phototools/email/EmailPhotosPanel.h"

#include "core/AppEvents.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

// Both tables are indexed by the size choice. The labels double as translation keys, so a changed
// word here loses its translation. The names are the stems of the configuration entries, such as
// "Small" in "SmallWidth"; the original size has none, so SIZE_NAMES must not be read with choice
// 3.
const char* const SIZE_LABELS[] = {"Small (faster download)", "Medium", "Large", "Original size"};
const char* const SIZE_NAMES[] = {"Small", "Medium", "Large"};

// " (W x H)" of a configured size, or empty when either entry is missing.
wxString SizeSuffix(int choice)
{
    wxConfigBase* config = wxConfigBase::Get();
    const wxString name = wxString(wxS("/PictureScaling/")) + SIZE_NAMES[choice];
    long width = 0, height = 0;
    if (!config->Read(name + wxS("Width"), &width) || !config->Read(name + wxS("Height"), &height))
        return wxString();
    // With 640 and 480 stored for the small size, choice 0 gives " (640 x 480)".
    return wxString::Format(wxS(" (%ld x %ld)"), width, height);
}

} // namespace

wxBEGIN_EVENT_TABLE(EmailPhotosPanel, wxPanel)
    EVT_BUTTON(EmailPhotosPanel::ID_SETTINGS, EmailPhotosPanel::OnOpenSettings)
    EVT_BUTTON(EmailPhotosPanel::ID_CANCEL, EmailPhotosPanel::OnCancel)
    EVT_BUTTON(EmailPhotosPanel::ID_SEND, EmailPhotosPanel::OnSend)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_DONE, EmailPhotosPanel::OnResizeDone)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_PROGRESS, EmailPhotosPanel::OnResizeProgress)
wxEND_EVENT_TABLE()

EmailPhotosPanel::EmailPhotosPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard)
{
    CreateControls();
}

void EmailPhotosPanel::CreateControls()
{
    const wxString dialogs = wxS("Dialogs");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Resize photos:"), _("Resize photos:"), wxS("DialogsTitle"));
    titleRow->Add(m_title, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    outer->Add(titleRow, 0, wxEXPAND);
    outer->AddStretchSpacer();

    auto* panel = new VDBitmapSizer(wxHORIZONTAL, this, wxS("PhotoWizard"));
    outer->Add(panel, 0, wxEXPAND | wxALL, 18);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->Add(column, 1, wxEXPAND);
    for (int choice = 0; choice < 4; ++choice) {
        if (choice < 3)
            m_suffixes[choice] = SizeSuffix(choice);
        const wxString key = wxString::FromAscii(SIZE_LABELS[choice]);
        const wxString suffix = choice < 3 ? m_suffixes[choice] : wxString();
        // The identifiers run on from ID_SMALL in the order of the choices, so choice 2 gets
        // 10007, which is ID_LARGE. Only the first button carries wxRB_GROUP; the ones after it
        // join its group and exclude each other.
        m_sizes[choice] = new XMLRadioButton(this, ID_SMALL + choice, key + suffix, wxGetTranslation(key) + suffix,
                                             choice == 0 ? wxRB_GROUP : 0, wxS("PhotoWizard"));
        column->Add(m_sizes[choice], 0, wxALL, 5);
    }
    m_sizes[0]->SetValue(true);
    outer->AddStretchSpacer();
    outer->AddStretchSpacer();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_settings = new XMLBitmapButton(this, ID_SETTINGS, wxS("wiz_btn_bottom.png"), wxS("Settings..."),
                                     _("Settings..."), dialogs);
    m_cancel = new XMLBitmapButton(this, ID_CANCEL, wxS("wiz_btn_bottom.png"), wxS("Cancel"), _("Cancel"), dialogs);
    m_send = new XMLBitmapButton(this, ID_SEND, wxS("wiz_btn_bottom.png"), wxS("Send"), _("Send"), dialogs);
    for (XMLBitmapButton* button : {m_settings, m_cancel, m_send})
        buttons->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

int EmailPhotosPanel::GetSizeChoice() const
{
    for (int choice = 0; choice < 3; ++choice) {
        if (m_sizes[choice]->GetValue())
            return choice;
    }
    // With none of the three configured sizes checked, only the fourth button of the group is
    // left.
    return ResizePicturesThread::SIZE_ORIGINAL;
}

void EmailPhotosPanel::CancelResize()
{
    m_resize.Cancel();
}

void EmailPhotosPanel::RetranslateLabels()
{
    // The size in brackets is not part of the translation key, so it is kept apart and added after
    // translating.
    for (int choice = 0; choice < 3; ++choice)
        m_sizes[choice]->SetLabel(wxGetTranslation(SIZE_LABELS[choice]) + m_suffixes[choice]);
    Layout();
}

void EmailPhotosPanel::OnSend(wxCommandEvent&)
{
    // Stored before the branch, because the wizard keeps the size choice for whichever page starts
    // the resize.
    m_wizard->SetSizeChoice(GetSizeChoice());
    const EmailPreferences& preferences = m_wizard->GetPreferences();
    if (preferences.defaultsSet && preferences.webmail) {
        m_wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SEND);
        return;
    }
    // CheckPhotos answers true when the photos cannot go, and has told the user by then.
    if (!m_wizard->CheckPhotos())
        m_wizard->StartResize(m_resize, this);
}

void EmailPhotosPanel::OnCancel(wxCommandEvent&)
{
    m_wizard->Close(true);
}

void EmailPhotosPanel::OnOpenSettings(wxCommandEvent&)
{
    m_wizard->SetPage(EmailPhotoWizard::PAGE_METHOD_SETTINGS);
}

void EmailPhotosPanel::OnResizeDone(wxCommandEvent& event)
{
    // A cancelled run may still have its done event in the queue; without this test it would be
    // taken for the end of a newer run.
    if (!m_resize.IsCurrent(event))
        return;
    if (m_wizard->FinishResize(m_resize))
        m_wizard->SendCopiesViaClient(m_resize);
}

void EmailPhotosPanel::OnResizeProgress(wxCommandEvent& event)
{
    if (m_resize.IsCurrent(event))
        m_wizard->UpdateProgress();
}
