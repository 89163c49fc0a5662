#pragma once
// "Tag cleaning preferences": the language the recognition and movie-search
// services are asked in. OK makes the chosen language the search language at
// once and stores it under "/SearchLanguage"; Cancel changes nothing. Made
// on the caller's stack and shown modally. GUI thread.

#include "ui/VDDialogBase.h"

#include <wx/dynarray.h>

class wxListBox;

class RoviSearchPrefs : public VDDialogBase
{
public:
    RoviSearchPrefs() = default;  // for creation by class name
    RoviSearchPrefs(wxWindow* parent, wxWindowID id);

    wxListBox* GetLanguageList() const { return m_languageList; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(350, 350); }

private:
    void OnOK(wxCommandEvent& event);

    wxListBox* m_languageList = nullptr;
    wxArrayInt m_languageCodes;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RoviSearchPrefs);
    wxDECLARE_EVENT_TABLE();
};
