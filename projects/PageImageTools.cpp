#include "projects/PageImageTools.h"

#include "phototools/ShowOrDeleteFrame.h"
#include "projects/ProjectGraphics.h"
#include "projects/VDOpenCropDlg.h"
#include "ui/VDImgTable.h"

#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

PageImageTools::PageImageTools(wxFrame* editor)
    : m_editor(editor), m_clipartFolder(GraphicsSubFolder(wxS("Clipart")))
{
}

void PageImageTools::CreateClipartControls(wxWindow* parent, wxSizer* sizer, int categoryId, int tableId)
{
    wxArrayString categories;
    wxDir folder;
    if (wxDir::Exists(m_clipartFolder) && folder.Open(m_clipartFolder)) {
        wxString name;
        for (bool more = folder.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = folder.GetNext(&name))
            categories.Add(name);
    }
    categories.Sort();
    m_category = new wxChoice(parent, categoryId, wxDefaultPosition, wxDefaultSize, categories);
    if (!categories.empty())
        m_category->SetSelection(0);
    sizer->Add(m_category, 0, wxTOP, 10);
    m_table = new VDImgTable(parent, wxString(), tableId, 2, 70, wxS("*.png"), wxDefaultPosition, wxSize(100, 100),
                             wxVSCROLL | wxSUNKEN_BORDER);
    sizer->Add(m_table, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    ShowClipartCategory();
}

void PageImageTools::ShowClipartCategory()
{
    const wxString category = m_category->GetStringSelection();
    m_table->LoadFolder(category.empty() ? m_clipartFolder : wxFileName(m_clipartFolder, category).GetFullPath());
}

void PageImageTools::OpenCropDialog(const wxString& folder, bool templateMode, ContentList* items,
                                    const wxString& name)
{
    if (m_cropDialog)
        return;
    m_cropDialog = new VDOpenCropDlg(m_editor, folder, templateMode, items, name);
    if (!ShowOrDeleteFrame(m_cropDialog)) {
        m_cropDialog = nullptr;
        return;
    }
    m_editor->Hide();
    if (wxWindow* parent = m_editor->GetParent())
        parent->Show();
}

bool PageImageTools::EndCrop(const wxCommandEvent& event, wxString& path)
{
    if (!m_cropDialog || event.GetEventObject() != m_cropDialog)
        return false;
    path = event.GetString();
    m_editor->Show();
    CloseCropDialog();
    return true;
}

void PageImageTools::CloseCropDialog()
{
    if (!m_cropDialog)
        return;
    m_cropDialog->Destroy();
    m_cropDialog = nullptr;
}
