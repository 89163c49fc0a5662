/*
 * Extends the naming dialog with a list of pages to insert after, and refuses a chapter name the
 * store already has. The inherited Create calls the CreateControls override, and OnOK runs before
 * the base class's handler, which it reaches through Skip.
 */
#include "projects/DlgCreateChapter.h"

#include "core/UserInterface.h"
#include "projects/StoryProjectStore.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/listbox.h>

wxBEGIN_EVENT_TABLE(DlgCreateChapter, DlgCreateProject)
    EVT_BUTTON(wxID_OK, DlgCreateChapter::OnOK)
wxEND_EVENT_TABLE()

DlgCreateChapter::DlgCreateChapter(wxWindow* parent, StoryProjectStore* store) : m_store(store)
{
    // Must precede Create, which builds the prompt's control from it.
    m_prompt = _("Enter chapter name:");
    Create(parent, wxID_ANY, _("Create New Chapter"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS);
}

void DlgCreateChapter::CreateControls()
{
    DlgCreateProject::CreateControls();
    const wxString label = _("Insert after chapter");
    m_contentSizer->Add(new wxTrnspStaticText(this, ID_PROMPT, wxS("Insert after chapter"), label, wxDefaultPosition, wxDefaultSize, 0,
                                              wxS("staticText")),
                        0, wxTOP, 10);
    wxArrayString pages;
    m_store->ListPages(pages);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, pages, wxLB_SINGLE,
                           wxDefaultValidator, wxS("listBox"));
    m_contentSizer->Add(m_list, 0, wxEXPAND | wxTOP, 2);
    // Preselects the last page, so a new chapter goes to the end by default. With no pages this is
    // -1, no selection.
    m_list->SetSelection(static_cast<int>(pages.GetCount()) - 1);
}

void DlgCreateChapter::OnOK(wxCommandEvent& event)
{
    const wxString name = GetName();
    // GetName has trimmed the name, so blanks around it do not hide a duplicate.
    if (m_store->FindChapter(name)) {
        ShowMessageBox(wxString::Format(_("Chapter '%s' already exists. Please select a new name and try again"),
                                        name),
                       _("Error"), wxOK | wxCENTRE, nullptr);
        return;
    }
    if (m_list->GetCount() > 0)
        m_insertAfter = m_list->GetStringSelection();
    event.Skip();
}
