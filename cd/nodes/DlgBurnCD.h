#pragma once
// "Burn a CD": the last step before the blank CD's project is burnt. It
// says what is about to happen, takes an optional disc name for a data CD,
// and on "Burn" starts the burn on the blank-CD node.

#include "ui/VDDialogBase.h"

class NodeBlankCD;
class wxTextCtrl;

class DlgBurnCD : public VDDialogBase
{
public:
    DlgBurnCD() = default;
    explicit DlgBurnCD(wxWindow* parent);
    DlgBurnCD(NodeBlankCD* node, wxWindow* parent);
    ~DlgBurnCD() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // Runs the dialog; true when the burn started. The node is looked up
    // again afterwards, since the disc may have gone meanwhile.
    bool ShowAndBurn();

    // Null for an audio CD.
    wxTextCtrl* GetDiscNameField() const { return m_discName; }

private:
    void OnBurn(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    NodeBlankCD* m_node = nullptr;
    wxTextCtrl* m_discName = nullptr;
    bool m_audio = false;

    wxDECLARE_DYNAMIC_CLASS(DlgBurnCD);
    wxDECLARE_EVENT_TABLE();
};
