#pragma once
// The panel under the source tree that follows a CD burn: the stage with
// its percentage or song counter, a busy animation, and a stop button that
// asks first and then cancels the burn on the blank-CD node. Fed by
// wxEVT_BURN_PROGRESS, whose record it deletes.

#include <wx/window.h>

class VDAnimateCtl;
class VDBitmapButton;
class wxGridSizer;
class wxTrnspStaticText;
struct BurnProgressInfo;

class BurnProgress : public wxWindow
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

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnBurnProgress(wxCommandEvent& event);
    void OnRefreshView(wxCommandEvent& event);

    wxGridSizer* m_grid = nullptr;
    wxTrnspStaticText* m_status = nullptr;
    wxTrnspStaticText* m_leftCounter = nullptr;
    wxTrnspStaticText* m_rightCounter = nullptr;
    VDBitmapButton* m_stopButton = nullptr;
    VDAnimateCtl* m_animation = nullptr;

    wxDECLARE_DYNAMIC_CLASS(BurnProgress);
    wxDECLARE_EVENT_TABLE();
};
