/*
 * Shows the progress of a batch job in two text lines and lets the user cancel it. The callback
 * methods never touch the text controls: PostLine queues an event carrying a heap string, and
 * OnMessage or OnDetail puts it into its line on the GUI thread. The message is kept in m_message
 * so that SetProgress can post it again with each count. SetTotal clears the offset, so an offset
 * has to be set after the total.
 */
#include "devices/import/VDAMGProgressWnd.h"

#include "core/AppEvents.h"
#include "devices/import/ProgressPanelLook.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(VDAMGProgressWnd, wxPanel);

wxBEGIN_EVENT_TABLE(VDAMGProgressWnd, wxPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_PROGRESS_MESSAGE, VDAMGProgressWnd::OnMessage)
    EVT_COMMAND(wxID_ANY, wxEVT_PROGRESS_DETAIL, VDAMGProgressWnd::OnDetail)
    EVT_BUTTON(PROGRESS_STOP_ID, VDAMGProgressWnd::OnStop)
wxEND_EVENT_TABLE()

namespace {

const int PANEL_HEIGHT = 90;

wxString TextOf(const wxChar* text)
{
    return text ? wxString(text) : wxString();
}

// The line is set from the event's heap string, which the handler owns.
void TakeLine(wxTrnspStaticText* line, wxCommandEvent& event)
{
    // Takes ownership at once, so the string is freed on every way out; an event without a string
    // leaves the line as it was.
    std::unique_ptr<wxString> text(static_cast<wxString*>(event.GetClientData()));
    if (text)
        line->SetLabel(*text);
}

} // namespace

VDAMGProgressWnd::VDAMGProgressWnd(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, PANEL_HEIGHT), wxTAB_TRAVERSAL, wxS("panel"))
{
    VDBitmapSizer* frame = CreateProgressFrame(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_messageLine = CreateProgressText(this, wxS(" "));
    box->Add(m_messageLine, 0, wxEXPAND | wxBOTTOM, 5);
    m_detailLine = CreateProgressText(this, wxS(" "));
    box->Add(m_detailLine, 0, wxEXPAND | wxBOTTOM, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_stopButton = CreateStopButton(this);
    buttonRow->Add(m_stopButton, 0, wxALIGN_CENTER_VERTICAL);
    m_animation = CreateProgressAnimation(this, FindProgressAnimation());
    if (m_animation)
        buttonRow->Add(m_animation, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    box->Add(buttonRow);

    frame->Add(box, 1, wxEXPAND | wxALL, 10);
    PushBitmapSizerHandlers(this);
    // Goes through this class's Show, so the animation is told to stop as well; the panel stays
    // hidden until someone shows it.
    Hide();
}

void VDAMGProgressWnd::Start(int, const wxChar* message)
{
    // After a cancel the message is neither stored nor posted, so the line keeps its last text.
    if (m_cancelled)
        return;
    m_message = TextOf(message);
    PostLine(wxEVT_PROGRESS_MESSAGE, m_message);
}

void VDAMGProgressWnd::SetTotal(int total)
{
    m_total = total;
    // A new total starts a new count, so an offset left from the previous one must not be added to
    // it.
    m_offset = 0;
}

void VDAMGProgressWnd::SetProgress(int position)
{
    PostLine(wxEVT_PROGRESS_MESSAGE, m_message);
    // The offset shifts a partial position into the whole: with offset 20, position 5 and total
    // 100 the line reads "25 of 100".
    PostLine(wxEVT_PROGRESS_DETAIL, wxString::Format(wxGetTranslation(wxS("%d of %d")), m_offset + position, m_total));
}

void VDAMGProgressWnd::SetItemName(const wxChar* name)
{
    const wxString path = TextOf(name);
    const wxString fileName = wxFileName(path).GetFullName();
    // A path that ends in a separator has no file name, so the whole path is shown instead; a null
    // name clears the line.
    PostLine(wxEVT_PROGRESS_DETAIL, fileName.empty() ? path : fileName);
}

void VDAMGProgressWnd::Finish()
{
    // The one window state a worker reads.
    if (!IsShown())
        return;
    PostLine(wxEVT_PROGRESS_MESSAGE, wxGetTranslation(wxS("Processing...")));
    PostLine(wxEVT_PROGRESS_DETAIL, wxString());
}

bool VDAMGProgressWnd::Show(bool show)
{
    const bool changed = wxPanel::Show(show);
    RunProgressAnimation(m_animation, show);
    if (show)
        Layout();
    return changed;
}

wxSize VDAMGProgressWnd::DoGetBestSize() const
{
    // Only the width follows the contents; the height stays at 90 whatever the sizer asks for.
    return wxSize(wxPanel::DoGetBestSize().x, PANEL_HEIGHT);
}

void VDAMGProgressWnd::PostLine(const wxEventType& type, const wxString& text)
{
    auto* event = new wxCommandEvent(type, 0);
    // A deep copy: the string travels to another thread.
    event->SetClientData(new wxString(text.wc_str()));
    // The queue takes ownership of the event, but the string in its client data is freed by the
    // handler.
    wxQueueEvent(this, event);
}

void VDAMGProgressWnd::OnMessage(wxCommandEvent& event)
{
    TakeLine(m_messageLine, event);
}

void VDAMGProgressWnd::OnDetail(wxCommandEvent& event)
{
    TakeLine(m_detailLine, event);
}

void VDAMGProgressWnd::OnStop(wxCommandEvent&)
{
    // Posted like the workers' lines rather than set directly, so it comes after any text already
    // waiting in the queue.
    PostLine(wxEVT_PROGRESS_MESSAGE, wxGetTranslation(wxS("Cancelling...")));
    PostLine(wxEVT_PROGRESS_DETAIL, wxString());
    Cancel();
}
