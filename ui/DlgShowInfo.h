#pragma once
// A skinned dialog showing a caption line and a read-only multi-line text
// with OK (the advanced details of a file). Return clicks OK; Escape is
// passed on, as there is no Cancel. Shown modally by its caller. GUI thread.

#include "ui/VDDialogBase.h"

class DlgShowInfo : public VDDialogBase
{
public:
    DlgShowInfo() = default;  // for creation by class name
    DlgShowInfo(const wxString& title, const wxString& caption, const wxString& text, wxWindow* parent = nullptr);

protected:
    wxSize DoGetBestSize() const override { return wxSize(320, 400); }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgShowInfo);
};
