#pragma once
// The name dialog of a new scrapbook, with the choice of its orientation,
// which gives the paper size of every page. GUI thread.

#include "projects/DlgCreateProject.h"

#include <wx/gdicmn.h>

class wxListBox;

// The orientations a scrapbook may have, in the dialog's order.
struct ScrapbookPaperSize
{
    const wxChar* text;
    int width;
    int height;
};
extern const ScrapbookPaperSize ScrapbookPaperSizes[3];

class DlgSBCreateProject : public DlgCreateProject
{
public:
    explicit DlgSBCreateProject(wxWindow* parent);

    // The size chosen with OK, also when the name then kept the dialog
    // open; 0 x 0 before.
    wxSize GetPaperSize() const { return wxSize(m_paperWidth, m_paperHeight); }
    wxListBox* GetListBox() const { return m_listBox; }

protected:
    void CreateControls() override;

private:
    void OnOK(wxCommandEvent& event);

    wxListBox* m_listBox = nullptr;
    int m_paperWidth = 0;
    int m_paperHeight = 0;

    wxDECLARE_CLASS(DlgSBCreateProject);
    wxDECLARE_EVENT_TABLE();
};
