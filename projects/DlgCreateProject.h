#pragma once
// The dialog in which a new project, chapter or page is named: a prompt, one
// field and OK/Cancel. A name must not be empty, may hold at most 30
// characters and none of the characters a file name cannot carry, since
// projects are stored as files named after them. Subclasses add their choice
// below the field in CreateControls and read it on OK before skipping to the
// name check. GUI thread.

#include "ui/VDDialogBase.h"

class VDBitmapSizer;
class wxListBox;
class wxTextCtrl;

class DlgCreateProject : public VDDialogBase
{
public:
    enum
    {
        ID_PROMPT = 5105,
        ID_NAME = 1231
    };

    // For subclasses: they set m_prompt, then call Create.
    DlgCreateProject() = default;
    // An empty prompt becomes the title followed by a colon.
    DlgCreateProject(wxWindow* parent, const wxString& title, const wxString& prompt);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxWANTS_CHARS);

    // The typed name without blanks at either end.
    wxString GetName() const;
    const wxString& GetPrompt() const { return m_prompt; }
    wxTextCtrl* GetNameField() const { return m_nameField; }

protected:
    virtual void CreateControls();
    // Makes a choice list tall enough to show its entries without scrolling
    // (up to a handful): the toolkit's own estimate hides the third.
    static void ShowAllRows(wxListBox* list);

    VDBitmapSizer* m_contentSizer = nullptr;
    wxString m_prompt;
    wxTextCtrl* m_nameField = nullptr;

private:
    void OnOK(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgCreateProject);
    wxDECLARE_EVENT_TABLE();
};
