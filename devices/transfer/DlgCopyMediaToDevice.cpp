/*
 * Builds the window, lists the disk nodes that take imported media and turns the user's answer
 * into posted events. The controls are made before the device list and the presets, since both
 * work on those controls. Each list entry carries its node pointer, which "Start" reads back.
 * "Start" stores the mask and the target, posts 1 and closes; closing posts 0, so the parent finds
 * both getters filled when it handles the 1.
 */
#include "devices/transfer/DlgCopyMediaToDevice.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "devices/disk/NodeDisk.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(DlgCopyMediaToDevice, VDFrameBase)
    EVT_BUTTON(DlgCopyMediaToDevice::ID_START, DlgCopyMediaToDevice::OnStart)
    EVT_BUTTON(DlgCopyMediaToDevice::ID_CANCEL, DlgCopyMediaToDevice::OnCancel)
    EVT_CLOSE(DlgCopyMediaToDevice::OnClose)
wxEND_EVENT_TABLE()

namespace {

const wxString kDialogs = wxS("Dialogs");
const wxString kWizard = wxS("PhotoWizard");
// Serves as the initial and the best size; BuildControls enlarges the window when the controls
// need more.
const wxSize kSize(400, 350);

} // namespace

// If the frame cannot be made, no boxes exist, so the presets are left out.
DlgCopyMediaToDevice::DlgCopyMediaToDevice(wxWindow* parent, ZoltNode* preselected, wxWindowID id)
{
    if (!Create(parent, id, preselected))
        return;
    ApplyImportMediaPresets(-1, m_boxes);
    Layout();
}

// Defined here, where wx/utils.h makes wxWindowDisabler a complete type: the header only
// forward-declares it, and unique_ptr needs the full type to delete it.
DlgCopyMediaToDevice::~DlgCopyMediaToDevice() = default;

wxSize DlgCopyMediaToDevice::DoGetBestSize() const
{
    return kSize;
}

bool DlgCopyMediaToDevice::Create(wxWindow* parent, wxWindowID id, ZoltNode* preselected)
{
    if (!wxFrame::Create(parent, id, _("Transfer media to device"), wxDefaultPosition, kSize,
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER |
                             wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW,
                         wxS("DlgCopyMediaToDevice")))
        return false;
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance()) {
        if (folder->GetAppIcon().IsOk())
            SetIcon(folder->GetAppIcon());
    }
    SetMinSize(kSize);
    BuildControls();
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    FillDeviceList(preselected);
    SetFocus();
    return true;
}

void DlgCopyMediaToDevice::BuildControls()
{
    // Only inner stretches within outer, and only the list box within inner, so extra height goes
    // to the device list.
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, kDialogs);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, kWizard);
    outer->Add(inner, 1, wxEXPAND | wxTOP, 5);

    auto* types = new wxBoxSizer(wxHORIZONTAL);
    types->Add(new wxTrnspStaticText(this, ID_LABEL, wxS("Copy media type:"), _("Copy media type:"), kDialogs,
                                     wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
               0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    m_boxes.photos = new XMLCheckBox(this, ID_PHOTOS, wxS("Photos"), _("Photos"), kWizard);
    m_boxes.videos = new XMLCheckBox(this, ID_VIDEOS, wxS("Videos"), _("Videos"), kWizard);
    m_boxes.music = new XMLCheckBox(this, ID_MUSIC, wxS("Music"), _("Music"), kWizard);
    types->Add(m_boxes.photos, 0, wxALIGN_CENTER_VERTICAL);
    types->Add(m_boxes.videos, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    types->Add(m_boxes.music, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    inner->AddSpacer(10);
    inner->Add(types, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    inner->AddSpacer(20);
    inner->Add(new wxTrnspStaticText(this, ID_LABEL, wxS("Select a device:"), _("Select a device:"), kDialogs,
                                     wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
               0, wxBOTTOM | wxLEFT | wxRIGHT, 5);
    m_devices = new wxListBox(this, ID_DEVICES, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                              wxDefaultValidator, wxS("listBox"));
    inner->Add(m_devices, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    inner->Add(5, 10);
    auto* hint = new wxTrnspStaticText(
        this, wxID_ANY, wxS("Click 'Start' to transfer all media files from your library on your computer to the selected device."),
        _("Click 'Start' to transfer all media files from your library on your computer to the selected device."),
        kDialogs);
    // Wrapped before GetMinSize below, or the unbroken sentence would dictate the window's width.
    hint->Wrap(300);
    inner->Add(hint, 0, wxBOTTOM | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new XMLBitmapButton(this, ID_START, wxS("dlg_btn_bottom.png"), wxS("Start"), _("Start"), kDialogs),
                 0, wxTOP | wxLEFT, 5);
    buttons->Add(new XMLBitmapButton(this, ID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"), kDialogs),
                 0, wxTOP | wxLEFT, 5);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    SetSizer(outer);
    // Wider lettering than the skin was drawn for grows the window rather
    // than cutting controls off.
    const wxSize needed = outer->GetMinSize();
    SetMinClientSize(needed);
    wxSize client = GetClientSize();
    // IncTo raises each dimension on its own: a client area of 390 x 320 with 420 x 300 needed
    // becomes 420 x 320.
    client.IncTo(needed);
    SetClientSize(client);
    SetDefaultButtons(ID_START, ID_CANCEL, true);
}

void DlgCopyMediaToDevice::FillDeviceList(ZoltNode* preselected)
{
    NodeRegistry* registry = GetNodeRegistry();
    const int count = registry ? registry->GetNodeCount() : 0;
    for (int i = 0; i < count; ++i) {
        ZoltNode* node = registry->GetNode(i);
        // A null node makes the cast null too, so the tests that use node are not reached.
        auto* disk = dynamic_cast<NodeDisk*>(node);
        if (!disk || !(node->GetKindBits() & ZoltNode::KIND_DISK) || !disk->IsImportMediaDevice())
            continue;
        // Stored as ZoltNode*, the type OnStart casts back to: a void pointer has to return to the
        // type it came from. The list box does not own the node.
        const int entry = m_devices->Append(wxGetTranslation(node->GetName()), node);
        if (node == preselected)
            m_devices->SetSelection(entry);
    }
    if (!m_devices->IsEmpty() && m_devices->GetSelection() == wxNOT_FOUND)
        m_devices->SetSelection(0);
}

bool DlgCopyMediaToDevice::ShowAsModal()
{
    // The disabler works for as long as it exists, so it is a member: a local one would enable the
    // other windows again on return.
    m_modal = std::make_unique<wxWindowDisabler>(this);
    return Show(true);
}

void DlgCopyMediaToDevice::PostStart(int value)
{
    if (wxWindow* parent = GetParent()) {
        // AddPendingEvent queues a copy, so the local event may go out of scope, and the parent
        // handles it after the current handler has returned.
        wxCommandEvent event(wxEVT_START_COPY_TO_DEVICE, 0);
        event.SetInt(value);
        parent->GetEventHandler()->AddPendingEvent(event);
    }
}

void DlgCopyMediaToDevice::OnStart(wxCommandEvent&)
{
    if (m_devices->IsEmpty())
        return;
    if (!m_boxes.IsAnyShownTicked()) {
        ShowMessageBox(_("Please select media type to transfer"), _("Error"), wxOK | wxCENTRE, this);
        return;
    }
    // Photos and Music ticked give 1 + 4 = 5.
    m_mediaMask = m_boxes.GetTickedMask();
    const int selected = m_devices->GetSelection();
    // Without a selected entry the window just closes, and the parent gets the 0 alone.
    if (selected != wxNOT_FOUND) {
        m_target = static_cast<ZoltNode*>(m_devices->GetClientData(selected));
        PostStart(1);
    }
    Close(false);
}

void DlgCopyMediaToDevice::OnCancel(wxCommandEvent&)
{
    Close(false);
}

void DlgCopyMediaToDevice::OnClose(wxCloseEvent&)
{
    // The other windows are enabled again before the parent is told. With no Skip or Destroy here
    // the window stays alive, so the parent can still read the answer from it.
    m_modal.reset();
    PostStart(0);
}
