#pragma once
// Asks, before library items are deleted, whether they leave the library
// only or the library and the computer's disk. The caller runs it modally and
// reads the choice once the run ended with wxID_OK. GUI thread.

#include "ui/VDDialogBase.h"

class XMLRadioButton;

class DlgDBDeletePrompt : public VDDialogBase
{
public:
    enum
    {
        CHOICE_NONE = 0,
        CHOICE_LIBRARY_ONLY = 1,
        CHOICE_LIBRARY_AND_COMPUTER = 2
    };
    // Dialog-local ids of the two answers.
    enum
    {
        ID_LIBRARY_ONLY = 1000,
        ID_LIBRARY_AND_COMPUTER = 1001
    };

    DlgDBDeletePrompt() = default;
    // question names what goes, "Remove ... from:" (translated); empty asks
    // about the selected files.
    DlgDBDeletePrompt(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE, const wxString& question = wxString());

    // Always true.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                const wxString& question = wxString());

    // CHOICE_NONE until OK was pressed.
    int GetChoice() const { return m_choice; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnOK(wxCommandEvent& event);

    XMLRadioButton* m_libraryOnly = nullptr;
    XMLRadioButton* m_libraryAndComputer = nullptr;
    int m_choice = CHOICE_NONE;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgDBDeletePrompt);
    wxDECLARE_EVENT_TABLE();
};
