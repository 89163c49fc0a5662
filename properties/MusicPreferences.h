#pragma once
// "AutoClean Preferences": whether the recognised tags go only into the
// empty tags (conservative) or replace them (bold), and whether the choice
// is used from now on without asking. OK writes both under
// "/MusicPreferences"; Cancel and the close box write nothing. Made on the
// caller's stack and shown modally. GUI thread.

#include "ui/VDDialogBase.h"

class XMLCheckBox;
class XMLRadioButton;

class MusicPreferences : public VDDialogBase
{
public:
    enum
    {
        ID_DIALOG = 6024
    };

    MusicPreferences() = default;  // for creation by class name
    MusicPreferences(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                long style);

    XMLRadioButton* GetConservativeChoice() const { return m_conservative; }
    XMLRadioButton* GetBoldChoice() const { return m_bold; }
    XMLCheckBox* GetSaveAsDefault() const { return m_saveAsDefault; }

    // The dialog as the song windows and the music area open it: id 6024,
    // "Tag cleaning preferences", 400 x 300 before fitting. True after OK.
    static bool Run(wxWindow* parent);
    // Before tags are copied: true at once when the choice was kept as the
    // default, else what Run answers.
    static bool AskUnlessDefault(wxWindow* parent);
    // The stored choice: only empty tags are filled.
    static bool IsConservative();

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    XMLRadioButton* m_conservative = nullptr;
    XMLRadioButton* m_bold = nullptr;
    XMLCheckBox* m_saveAsDefault = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MusicPreferences);
    wxDECLARE_EVENT_TABLE();
};
