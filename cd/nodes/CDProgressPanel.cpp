/*
 * Builds the window, frame and sizing shared by the progress panels. A derived panel calls
 * CreatePanel, fills the returned column, sets m_stopButton, and then calls FinishPanel, which
 * reads the button's height.
 */
#include "cd/nodes/CDProgressPanel.h"

#include "core/AppEvents.h"
#include "core/NodeControllerServices.h"
#include "devices/import/ProgressPanelLook.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CDProgressPanel, wxWindow);

wxBEGIN_EVENT_TABLE(CDProgressPanel, wxWindow)
    EVT_PAINT(CDProgressPanel::OnPaint)
    EVT_SIZE(CDProgressPanel::OnSize)
    EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_CURRENT_VIEW, CDProgressPanel::OnRefreshView)
wxEND_EVENT_TABLE()

wxSizer* CDProgressPanel::CreatePanel(wxWindow* parent, wxWindowID id, int createdHeight, int heightBelowStopButton,
                                      const wxString& name)
{
    m_heightBelowStopButton = heightBelowStopButton;
    // On failure the null result tells the derived panel to stop before adding rows.
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxSize(-1, createdHeight), 0, name))
        return nullptr;
    VDBitmapSizer* frame = CreateProgressFrame(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame->Add(column, 0, wxEXPAND | wxALL, 10);
    return column;
}

void CDProgressPanel::FinishPanel()
{
    // The sizer that holds the panel goes by its height below the button,
    // not by the height it was made with.
    InvalidateBestSize();
    SetMinSize(wxSize(-1, GetBestSize().y));
    PushBitmapSizerHandlers(this);
}

// The width comes from the base class, the height from the button: one 24 pixels high with 60
// below it gives 84. m_stopButton must be set by the time a best size is asked for.
wxSize CDProgressPanel::DoGetBestSize() const
{
    const wxSize best = wxWindow::DoGetBestSize();
    return wxSize(best.x, m_stopButton->GetSize().y + m_heightBelowStopButton);
}

void CDProgressPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
}

void CDProgressPanel::OnSize(wxSizeEvent&)
{
    Layout();
}

// The panel handles the refresh itself by calling the controller; without a controller the request
// is dropped.
void CDProgressPanel::OnRefreshView(wxCommandEvent&)
{
    if (NodeControllerServices* controller = GetNodeControllerServices())
        controller->RefreshCurrentView(0, nullptr);
}
