#pragma once
// The name of a new book chapter and the page it follows. A name that an
// existing chapter already has, whatever its letter case, is refused and the
// dialog stays open. GUI thread.

#include "projects/DlgCreateProject.h"

class StoryProjectStore;
class wxListBox;

class DlgCreateChapter : public DlgCreateProject
{
public:
    DlgCreateChapter(wxWindow* parent, StoryProjectStore* store);

    // The page chosen when OK was accepted; empty before.
    wxString GetInsertAfter() const { return m_insertAfter; }
    wxListBox* GetPageList() const { return m_list; }

protected:
    void CreateControls() override;

private:
    void OnOK(wxCommandEvent& event);

    wxListBox* m_list = nullptr;
    StoryProjectStore* m_store;
    wxString m_insertAfter;

    wxDECLARE_EVENT_TABLE();
};
