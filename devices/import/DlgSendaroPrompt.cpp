/*
 * Lists the files tagged for sharing by site and uploads them. BuildControls walks the share codes
 * and AddSiteRow makes a row for each that has files and a node, leaving the row's status text and
 * slider in the code's ShareTarget record. OnUpload walks the same codes and gets those windows
 * back from the records, so m_data links the two passes. Create depends on order: the controls and
 * their sizer must exist before the window is fitted and centred.
 */
#include "devices/import/DlgSendaroPrompt.h"

#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/SiteSignIn.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(DlgSendaroPrompt, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgSendaroPrompt, VDDialogBase)
    EVT_BUTTON(DlgSendaroPrompt::ID_UPLOAD, DlgSendaroPrompt::OnUpload)
wxEND_EVENT_TABLE()

namespace {

const wxString kDialogs = wxS("Dialogs");
const wxString kWizard = wxS("PhotoWizard");
// Serves as the skin string's key, as the word replaced in texts and as the name when no skin is
// loaded.
const wxString kName = wxS("Sendaro");
const wxString kHeader = wxS("%s files were found on your camera, and are ready to upload to the following sites:");
const wxString kRow = wxS("%s (%d files)  ");
const wxString kWaiting = wxS("Waiting to Upload");

wxString GetSkinName()
{
    const ControlsDocument* skin = GetControlsDocument();
    return skin ? skin->GetString(kName) : kName;
}

// The text with the feature's name as the skin calls it.
wxString WithSkinName(wxString text)
{
    // Works on the already translated text, so a translation must keep the word for it to be
    // replaced. With a skin string of "Photo Share", "Sendaro Uploads Complete" becomes "Photo
    // Share Uploads Complete".
    text.Replace(kName, GetSkinName());
    return text;
}

// The node of the code's site; null when the tree has none.
ZoltNode* FindSiteNode(int code)
{
    const NodeRegistry* registry = GetNodeRegistry();
    const int kind = GetMediaData::GetNodeKindForShareTarget(code);
    return registry && kind ? registry->FindNodeByKind(static_cast<unsigned>(kind)) : nullptr;
}

wxStaticBitmap* MakePicture(wxWindow* parent, const wxString& graphic)
{
    wxBitmap bitmap;
    if (!LoadSkinBitmap(bitmap, FindSkinGraphic(graphic)))
        return nullptr;
    return new wxStaticBitmap(parent, DlgSendaroPrompt::ID_LABEL, bitmap, wxDefaultPosition, wxDefaultSize, 0,
                              wxS("staticBitmap"));
}

} // namespace

DlgSendaroPrompt::DlgSendaroPrompt(GetMediaData* data, wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position, const wxSize& size, long style)
    : m_data(data)
{
    Create(parent, id, title, position, size, style);
}

bool DlgSendaroPrompt::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                              const wxSize& size, long style)
{
    if (!VDDialogBase::Create(parent, id, WithSkinName(title), position, size, style, wxS("dialog")))
        return false;
    BuildControls();
    // Fits the window to its contents and makes that the minimum, so the size passed in gives way;
    // centring has to follow it.
    GetSizer()->SetSizeHints(this);
    Layout();
    Centre(wxBOTH);
    SetDefaultButtons(ID_UPLOAD, ID_CANCEL);
    PushBitmapSizerHandlers(this);
    return true;
}

void DlgSendaroPrompt::BuildControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, kDialogs);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, kWizard);
    outer->Add(inner, 1, wxEXPAND | wxBOTTOM, 18);
    inner->Add(330, 15);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    if (wxStaticBitmap* logo = MakePicture(this, wxS("logo_sendaro.png")))
        header->Add(logo, 0, wxALIGN_TOP);
    // Filled in: the label shows the translation of its key.
    const wxString headerText = wxString::Format(wxGetTranslation(kHeader), GetSkinName());
    auto* text = new wxTrnspStaticText(this, ID_LABEL, headerText, headerText, kDialogs, wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticText"));
    text->Wrap(300);
    header->Add(text, 0, wxLEFT, 5);
    inner->Add(header, 0, wxEXPAND | wxALL, 1);
    inner->Add(5, 15);

    // Three columns: icon, site text, progress cell. AddSiteRow must add three items or none, else
    // the later rows shift.
    auto* grid = new wxFlexGridSizer(3, 3, 2);
    if (m_data) {
        for (int code = SHARE_FACEBOOK; code <= SHARE_TWITTER; ++code)
            AddSiteRow(grid, code);
    }
    inner->Add(grid, 0);
    // m_rows is known only after the loop: 3 rows give a gap of 45, no rows none.
    inner->Add(5, 15 * m_rows);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(5, 5, 1);
    m_upload = new XMLBitmapButton(this, ID_UPLOAD, wxS("dlg_btn_bottom.png"), wxS("Upload"), _("Upload"), kDialogs);
    m_cancel = new XMLBitmapButton(this, ID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"), kDialogs);
    buttons->Add(m_upload, 0, wxALIGN_BOTTOM | wxRIGHT, 5);
    buttons->Add(m_cancel, 0, wxALIGN_BOTTOM | wxRIGHT, 5);
    outer->Add(buttons, 0, wxEXPAND | wxTOP, 5);
    SetSizer(outer);
}

void DlgSendaroPrompt::AddSiteRow(wxSizer* grid, int code)
{
    const int count = m_data->CountShareTargets(code);
    ShareTarget* first = m_data->FindShareTarget(code);
    ZoltNode* site = FindSiteNode(code);
    // The grid is still untouched here, so a code without files or node leaves no gap.
    if (count < 1 || !first || !site)
        return;

    if (wxStaticBitmap* icon = MakePicture(this, site->GetIconName())) {
        if (const ControlsDocument* skin = GetControlsDocument())
            icon->SetBackgroundColour(skin->GetColour(kWizard, wxS("BackgroundColor")));
        grid->Add(icon, 0, wxALIGN_CENTER_VERTICAL);
    } else {
        grid->Add(1, 1);
    }
    wxString name;
    GetMediaData::GetShareTargetName(code, name);
    const wxString row = wxString::Format(wxGetTranslation(kRow), name, count);
    grid->Add(new wxTrnspStaticText(this, ID_LABEL, row, row, kDialogs, wxDefaultPosition, wxDefaultSize, 0,
                                    wxS("staticText")),
              0, wxALIGN_CENTER_VERTICAL);

    auto* cell = new wxBoxSizer(wxHORIZONTAL);
    ToolItemList tools;
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->BuildToolSizer(this, tools, cell, wxS("SendaroProgress"), wxS("Tools"));
    // Null when the skin's tools hold no such slider; the row then works with its status text
    // alone.
    auto* slider = dynamic_cast<VDSlider*>(FindToolWindow(tools, ID_PROGRESS_SLIDER));
    if (slider) {
        // Two steps per file: 3 files give a range of 0 to 6.
        slider->SetRange(0, 2 * count);
        slider->Hide();
    }
    // The local list ends with this call, so the records move to the dialog, after the slider was
    // looked up among them.
    for (auto& tool : tools)
        m_tools.push_back(std::move(tool));
    auto* status = new wxTrnspStaticText(this, ID_LABEL, kWaiting, wxGetTranslation(kWaiting), kDialogs,
                                         wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    cell->Add(status, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cell, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 30);

    // The windows belong to the dialog, so these pointers hold only while it lives.
    first->statusText = status;
    first->progressSlider = slider;
    ++m_rows;
}

void DlgSendaroPrompt::ShowProgressNow()
{
    Layout();
    Refresh();
    // Refresh only marks the area; Update paints it before the next upload blocks the thread. The
    // true below keeps a yield inside a running yield from being reported as an error.
    Update();
    wxSafeYield(this, true);
}

void DlgSendaroPrompt::OnUpload(wxCommandEvent&)
{
    // Disabled before the first yield, which would otherwise let a second click enter this handler
    // again.
    m_cancel->SetDisabled(true);
    m_upload->SetDisabled(true);
    for (int code = SHARE_FACEBOOK; code <= SHARE_TWITTER; ++code) {
        const std::unique_ptr<ContentList> files(m_data->CreateShareList(code));
        ShareTarget* row = m_data->FindShareTarget(code);
        ZoltNode* site = FindSiteNode(code);
        // A code without a row has no site to go to.
        if (!files || !row || !row->statusText || !site)
            continue;
        auto* slider = dynamic_cast<VDSlider*>(row->progressSlider);
        if (slider)
            slider->Show();
        row->statusText->Hide();
        ShowProgressNow();

        // Without a sign-in the loop is skipped and the row reads as failed.
        const bool signedIn = SignInSiteQuietly(site);
        bool uploaded = signedIn;
        for (int i = 0; signedIn && i < files->GetCount(); ++i) {
            // Odd while a file is under way, even once it is handled: the second file, i = 1,
            // shows 3 and then 4.
            if (slider)
                slider->SetValue(2 * i + 1);
            ShowProgressNow();
            // A refused file does not stop the rest, but one refusal in 3 files makes the row read
            // "Upload Failed".
            if (!site->TransferItem(files->GetItem(i)))
                uploaded = false;
            if (slider)
                slider->SetValue(2 * i + 2);
        }
        // wxTRANSLATE only marks the text for the catalogue; the label gets the key itself and
        // translates it.
        row->statusText->SetLabel(uploaded ? wxTRANSLATE("Upload Complete") : wxTRANSLATE("Upload Failed"));
        if (slider)
            slider->Hide();
        row->statusText->Show();
        Layout();
        Refresh();
    }
    ShowMessageBox(WithSkinName(_("Sendaro Uploads Complete")), GetSkinName(), wxOK | wxCENTRE, nullptr);
    EndModal(ID_UPLOAD);
}
