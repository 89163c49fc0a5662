#pragma once
// The panel under the source tree that follows a batch rip: tracks read and
// written of the total, a slider filled by both halves, and a stop button
// that asks the main window to stop the rip. Fed by wxEVT_RIP_PROGRESS,
// whose record stays the ripper's.

#include "ui/ToolItem.h"

#include "cd/nodes/CDProgressPanel.h"

class VDSlider;
class wxGridSizer;
class wxTrnspStaticText;
struct RipProgressCounts;

class RipProgress : public CDProgressPanel
{
public:
    RipProgress() = default;
    RipProgress(wxWindow* parent, wxWindowID id);

    bool Create(wxWindow* parent, wxWindowID id);
    // Blanks both counters.
    bool Show(bool show = true) override;
    // Nothing for null.
    void SetProgress(const RipProgressCounts* counts);

    wxString GetReadText() const;
    wxString GetWriteText() const;
    VDSlider* GetSlider() const { return m_slider; }

private:
    void OnStop(wxCommandEvent& event);
    void OnRipProgress(wxCommandEvent& event);

    wxGridSizer* m_grid = nullptr;
    wxTrnspStaticText* m_readCounter = nullptr;
    wxTrnspStaticText* m_writeCounter = nullptr;
    VDSlider* m_slider = nullptr;

    wxDECLARE_DYNAMIC_CLASS(RipProgress);
    wxDECLARE_EVENT_TABLE();
};
