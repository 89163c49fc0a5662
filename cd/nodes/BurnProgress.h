#pragma once
// The panel under the source tree that follows a CD burn: the stage with
// its percentage or song counter, a busy animation, and a stop button that
// asks first and then cancels the burn on the blank-CD node. Fed by
// wxEVT_BURN_PROGRESS, whose record it deletes.

#include "cd/nodes/CDProgressPanel.h"

class VDAnimateCtl;
class wxGridSizer;
class wxTrnspStaticText;
struct BurnProgressInfo;

class BurnProgress : public CDProgressPanel
{
public:
    BurnProgress() = default;
    BurnProgress(wxWindow* parent, wxWindowID id);

    bool Create(wxWindow* parent, wxWindowID id);
    // Runs the animation only while shown.
    bool Show(bool show = true) override;
    // Nothing for null.
    void SetProgress(const BurnProgressInfo* info);

    wxString GetStatusText() const;

private:
    void OnStop(wxCommandEvent& event);
    void OnBurnProgress(wxCommandEvent& event);

    wxGridSizer* m_grid = nullptr;
    wxTrnspStaticText* m_status = nullptr;
    wxTrnspStaticText* m_leftCounter = nullptr;
    wxTrnspStaticText* m_rightCounter = nullptr;
    VDAnimateCtl* m_animation = nullptr;

    wxDECLARE_DYNAMIC_CLASS(BurnProgress);
    wxDECLARE_EVENT_TABLE();
};
