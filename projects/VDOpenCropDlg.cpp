#include "projects/VDOpenCropDlg.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <random>

wxBEGIN_EVENT_TABLE(VDOpenCropDlg, PhotoWizardBase)
    EVT_BUTTON(wxID_OK, VDOpenCropDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, VDOpenCropDlg::OnCancel)
    EVT_CLOSE(VDOpenCropDlg::OnClose)
wxEND_EVENT_TABLE()

VDOpenCropDlg::VDOpenCropDlg(wxWindow* parent, const wxString& folder, bool WXUNUSED(templateMode),
                             ContentList* items, const wxString& name)
    : m_folder(folder)
{
    SetItems(items, 1, true);
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW |
                       wxFRAME_FLOAT_ON_PARENT;
    if (!Create(parent, 10000, wxS("Select image"), _("Select image"), wxDefaultPosition, wxSize(800, 600), style,
                name))
        return;
    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    bar->AddStretchSpacer();
    bar->Add(CreateOkCancelRow(this), 0, wxALL, 5);
    m_sizer->Add(bar, 0, wxEXPAND);
    m_sizer->SetSizeHints(this);
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(wxID_OK, wxID_CANCEL, true);
}

void VDOpenCropDlg::Report(const wxString& path)
{
    if (wxWindow* parent = GetParent()) {
        auto* report = new wxCommandEvent(wxEVT_CROPPED_IMAGE_READY, 0);
        report->SetString(path);
        report->SetEventObject(this);
        wxQueueEvent(parent->GetEventHandler(), report);
    }
}

void VDOpenCropDlg::OnOK(wxCommandEvent& WXUNUSED(event))
{
    m_savedPath.clear();
    const int current = m_items ? m_items->GetCurrent() : -1;
    const ContentItem* item = current >= 0 && current < m_items->GetCount() ? m_items->GetItem(current) : nullptr;
    wxImage photo;
    {
        wxLogNull quiet;
        if (item && wxFileName::FileExists(item->GetPath()))
            photo.LoadFile(item->GetPath(), wxBITMAP_TYPE_ANY);
    }
    if (photo.IsOk()) {
        // A free name in the folder, never an existing file.
        std::mt19937 random(std::random_device{}());
        wxString path;
        do
            path = wxFileName(m_folder, wxString::Format(wxS("SBImage%u"), random() % 1000000u), wxS("jpg"))
                       .GetFullPath();
        while (wxFileName::Exists(path));
        if (photo.SaveFile(path, wxBITMAP_TYPE_JPEG))
            m_savedPath = path;
    }
    Report(m_savedPath);
}

void VDOpenCropDlg::OnCancel(wxCommandEvent& WXUNUSED(event))
{
    Close(false);
}

void VDOpenCropDlg::OnClose(wxCloseEvent& event)
{
    Report(wxString());
    if (event.CanVeto())
        event.Veto();
    else
        Destroy();
}
