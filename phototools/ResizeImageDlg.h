#pragma once
// Asks the photo editor's new picture size: a width and a height in pixels
// that follow each other at the photo's aspect ratio, each at most four times
// the photo's own. After OK, GetWidth and GetHeight hold the entered size;
// otherwise the photo's. GUI thread.

#include "ui/VDDialogBase.h"

class wxIntTextCtrl;

class ResizeImageDlg : public VDDialogBase
{
public:
    enum
    {
        ID_WIDTH = 10018,
        ID_HEIGHT = 10019
    };

    ResizeImageDlg(const wxSize& pictureSize, wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position, const wxSize& size, long style);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    wxIntTextCtrl* GetWidthField() const { return m_widthField; }
    wxIntTextCtrl* GetHeightField() const { return m_heightField; }

    // OnInitDialog fills the fields: a validator's transfer would send text
    // events that make them chase each other.
    bool TransferDataToWindow() override { return true; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnWidthChanged(wxCommandEvent& event);
    void OnHeightChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxIntTextCtrl* m_widthField = nullptr;
    wxIntTextCtrl* m_heightField = nullptr;
    int m_width = 0;
    int m_height = 0;
    // Single precision on purpose: the fields' truncation follows it.
    float m_aspect = 1.0f;

    wxDECLARE_EVENT_TABLE();
};
