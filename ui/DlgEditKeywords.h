#pragma once
// Edits a list of keywords in place: values typed into the field are added,
// the selected one removed, and OK writes the list back into the caller's
// array (Cancel leaves it as it was). Shown modally. GUI thread.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;

class DlgEditKeywords : public wxDialog
{
public:
    enum { ID_LIST = 1000, ID_REMOVE = 1001, ID_ADD = 1002 };

    DlgEditKeywords() = default;  // for creation by class name
    DlgEditKeywords(wxWindow* parent, const wxString& title, const wxString& label);

    // The array OK writes into; its strings fill the list.
    void SetKeywords(wxArrayString* keywords);

    wxListBox* GetList() const { return m_list; }
    wxTextCtrl* GetField() const { return m_field; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(300, 400); }

private:
    void OnOK(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event) { event.Skip(); }
    void OnRemove(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);

    wxListBox* m_list = nullptr;
    wxTextCtrl* m_field = nullptr;
    wxArrayString* m_keywords = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgEditKeywords);
    wxDECLARE_EVENT_TABLE();
};

// "Manage keywords", without a parent; the caller sets the array, shows it
// modally and deletes it.
DlgEditKeywords* CreateKeywordsDialog();
