/*
 * Extends the naming dialog with a choice of page shape and stores the matching width and height
 * for the caller. The list is filled from ScrapbookPaperSizes in table order, and OnOK uses the
 * selected row directly as an index into that table before passing the event to the base class's
 * name check.
 */
#include "projects/DlgSBCreateProject.h"

#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/listbox.h>

// The first entry is both the preselected row and the fallback, so reordering the table changes
// the default.
const ScrapbookPaperSize ScrapbookPaperSizes[3] = {
    {wxS("Portrait 3:4"), 1200, 1600}, {wxS("Landscape 4:3"), 1600, 1200}, {wxS("Square 1:1"), 1200, 1200}};

wxIMPLEMENT_CLASS(DlgSBCreateProject, DlgCreateProject);

wxBEGIN_EVENT_TABLE(DlgSBCreateProject, DlgCreateProject)
    EVT_BUTTON(wxID_OK, DlgSBCreateProject::OnOK)
wxEND_EVENT_TABLE()

DlgSBCreateProject::DlgSBCreateProject(wxWindow* parent)
{
    m_prompt = _("Enter Scrapbook name:");
    Create(parent, wxID_ANY, _("Create New Scrapbook"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxWANTS_CHARS);
}

void DlgSBCreateProject::CreateControls()
{
    DlgCreateProject::CreateControls();
    const wxString labelKey = wxS("Choose Orientation:");
    m_contentSizer->Add(new wxTrnspStaticText(this, ID_PROMPT, labelKey, wxGetTranslation(labelKey),
                                              wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
                        0, wxTOP | wxBOTTOM, 5);
    wxArrayString names;
    for (const ScrapbookPaperSize& size : ScrapbookPaperSizes)
        names.Add(wxGetTranslation(size.text));
    m_listBox = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names, wxLB_SINGLE,
                              wxDefaultValidator, wxS("listBox"));
    m_listBox->SetSelection(0);
    // Must follow the filling of the list, since the height comes from its number of entries.
    ShowAllRows(m_listBox);
    m_contentSizer->Add(m_listBox, 0, wxEXPAND);
}

void DlgSBCreateProject::OnOK(wxCommandEvent& event)
{
    // No selection is -1 and falls back to entry 0, 1200 x 1600; row 1 gives 1600 x 1200.
    const int selection = m_listBox->GetSelection();
    const ScrapbookPaperSize& size =
        ScrapbookPaperSizes[selection >= 0 && selection < static_cast<int>(WXSIZEOF(ScrapbookPaperSizes)) ? selection
                                                                                                        : 0];
    // Set before the name is checked; if the name is refused, the next OK overwrites both values.
    m_paperWidth = size.width;
    m_paperHeight = size.height;
    event.Skip();
}
