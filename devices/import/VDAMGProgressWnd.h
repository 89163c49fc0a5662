#pragma once
// The on-screen progress callback of batch tag lookups: two text lines above
// a stop button and the busy animation. Workers call the callback from their
// own thread; every text change is posted to the panel and shown on the GUI
// thread. Once cancelled it stays cancelled: a later Start shows nothing, and
// the user of the callback clears the flag before reusing it.

#include "core/ProgressCallback.h"

#include <wx/panel.h>

class VDAnimateCtl;
class VDBitmapButton;
class wxTrnspStaticText;

class VDAMGProgressWnd : public wxPanel, public ProgressCallback
{
public:
    VDAMGProgressWnd() = default;
    VDAMGProgressWnd(wxWindow* parent, wxWindowID id);

    void Start(int total, const wxChar* message) override;
    void SetTotal(int total) override;
    void SetProgress(int position) override;
    void Finish() override;
    void SetItemName(const wxChar* name) override;
    void SetOffset(int offset) override { m_offset = offset; }
    int GetOffset() const override { return m_offset; }

    bool Show(bool show = true) override;

    const wxTrnspStaticText* GetMessageLine() const { return m_messageLine; }
    const wxTrnspStaticText* GetDetailLine() const { return m_detailLine; }

protected:
    wxSize DoGetBestSize() const override;

private:
    // Any thread: the line changes once the GUI thread handles the event.
    void PostLine(const wxEventType& type, const wxString& text);

    void OnMessage(wxCommandEvent& event);
    void OnDetail(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);

    wxTrnspStaticText* m_detailLine = nullptr;
    wxTrnspStaticText* m_messageLine = nullptr;
    VDBitmapButton* m_stopButton = nullptr;
    VDAnimateCtl* m_animation = nullptr;
    int m_total = 0;
    int m_offset = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDAMGProgressWnd);
    wxDECLARE_EVENT_TABLE();
};
