#pragma once
// What the burn and rip panels under the source tree share: the skin's
// progress frame holding a column of rows, a height that goes by the stop
// button, and passing a refresh of the current view on to the node
// controller. The panels add their stop handler and their progress event.

#include <wx/window.h>

class VDBitmapButton;
class wxSizer;

class CDProgressPanel : public wxWindow
{
public:
    CDProgressPanel() = default;

protected:
    // Makes the window with the progress frame as its sizer; the column its
    // rows go in, or null when the window was not made.
    wxSizer* CreatePanel(wxWindow* parent, wxWindowID id, int createdHeight, int heightBelowStopButton,
                         const wxString& name);
    // Once the rows (and m_stopButton) are in.
    void FinishPanel();

    wxSize DoGetBestSize() const override;

    VDBitmapButton* m_stopButton = nullptr;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRefreshView(wxCommandEvent& event);

    int m_heightBelowStopButton = 0;

    wxDECLARE_DYNAMIC_CLASS(CDProgressPanel);
    wxDECLARE_EVENT_TABLE();
};
