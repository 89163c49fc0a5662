/*
 * Steps through a list of videos and decides where each one plays: in the VideoPlayer, in an
 * embedded web page or in the desktop's browser. New lists, activation, refreshes and steps lead
 * to ShowCurrent, which takes the list's current item, asks its node which of the three applies
 * and shows or hides the two child windows. SetTools makes the player, and until it has run
 * ShowCurrent does nothing. AttachPlayer may come before or after it.
 */
#include "views/SingleVideoControl.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "views/VideoPlayer.h"
#include "views/ViewFunctions.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/webview.h>

namespace {

// StopPlayback and OnPlayerCommand send these ids to the player as button clicks.
const int ID_PLAY = 6249;
const int ID_PAUSE = 6250;

} // namespace

wxIMPLEMENT_CLASS(SingleVideoControl, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(SingleVideoControl, wxScrolledWindow)
    EVT_SIZE(SingleVideoControl::OnSize)
    EVT_KEY_DOWN(SingleVideoControl::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

SingleVideoControl::SingleVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
{
    AddNotifyItem(ID_PREVIOUS, wxEVT_BUTTON, wxCommandEventHandler(SingleVideoControl::OnPrevious));
    AddNotifyItem(ID_PREVIOUS, wxEVT_MENU, wxCommandEventHandler(SingleVideoControl::OnPrevious));
    AddNotifyItem(ID_NEXT, wxEVT_BUTTON, wxCommandEventHandler(SingleVideoControl::OnNext));
    AddNotifyItem(ID_NEXT, wxEVT_MENU, wxCommandEventHandler(SingleVideoControl::OnNext));
    // The int casts give the braced list one element type, since the player's ids are enumerators
    // and these two are ints.
    for (int command : {int(VideoPlayer::ID_FIT), int(VideoPlayer::ID_NATURAL_SIZE), int(VideoPlayer::ID_FULL_SCREEN),
                        ID_PLAY, ID_PAUSE})
        AddNotifyItem(command, wxEVT_MENU, wxCommandEventHandler(SingleVideoControl::OnPlayerCommand));
    wxScrolledWindow::Create(parent, id, pos, size, style, name);
    Attach(this);
}

SingleVideoControl::~SingleVideoControl() = default;

void SingleVideoControl::AttachPlayer(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                                      MySubclassingwxWindow** hookCell)
{
    // Kept for SetTools, which makes the player; if there is one already it is attached again at
    // once. Nothing here owns the pointers.
    m_media = media;
    m_loadState = loadState;
    m_currentItem = currentItem;
    m_hookCell = hookCell;
    if (m_player)
        m_player->Attach(media, loadState, currentItem, hookCell);
}

void SingleVideoControl::StopPlayback()
{
    if (!m_player)
        return;
    // A made-up click on pause takes the same path as the user's, and ProcessEvent runs it before
    // this returns.
    wxCommandEvent pause(wxEVT_BUTTON, ID_PAUSE);
    m_player->GetEventHandler()->ProcessEvent(pause);
}

void SingleVideoControl::SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward)
{
    ControlBase::SetTools(top, bottom, sink, forward);
    if (!m_player) {
        m_player = new VideoPlayer(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxWANTS_CHARS,
                                   wxS("VideoPlayer"));
        m_player->Attach(m_media, m_loadState, m_currentItem, m_hookCell);
    }
    m_previousTool = FindToolWindow(m_topTools, ID_PREVIOUS);
    m_nextTool = FindToolWindow(m_topTools, ID_NEXT);
}

wxWebView* SingleVideoControl::ProvideBrowser()
{
    // The result is null without a browser engine, and ShowCurrent then falls back to the player.
    if (!m_browser && wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        m_browser = wxWebView::New(this, ID_BROWSER);
        m_browser->Hide();
    }
    return m_browser;
}

void SingleVideoControl::ClearBrowser()
{
    // A hidden page could go on playing; a blank one cannot.
    if (m_browser)
        m_browser->LoadURL(wxS("about:blank"));
}

void SingleVideoControl::ShowCurrent()
{
    if (!m_player)
        return;
    if (!m_contentList || m_contentList->GetCount() == 0) {
        m_player->Bind(nullptr);
        return;
    }
    const int current = m_contentList->GetCurrent();
    // With no current item the first is shown, but the list's current index stays as it was.
    ContentItem* item = m_contentList->GetItem(current < 0 ? 0 : current);
    ZoltNode* node = item ? item->GetOwner() : nullptr;
    if (!node)
        return;
    if (node->OpensVideosInWebBrowser()) {
        // Refreshes and activations run this method again; without the check each would open the
        // same address once more.
        if (item != m_lastOpenedItem) {
            m_lastOpenedItem = item;
            OpenLink(item->GetPath());
        }
        return;
    }
    m_player->Hide();
    if (m_browser)
        m_browser->Hide();
    ClearBrowser();
    // ProvideBrowser is reached only for nodes that play in a page, so the other nodes never start
    // a browser engine.
    if (!node->PlaysVideosInBrowser() || !ProvideBrowser()) {
        m_player->Bind(item);
        m_player->SetSize(GetClientSize());
        m_player->Show();
    } else {
        m_player->Bind(nullptr);
        m_browser->SetSize(GetClientSize());
        m_browser->Show();
        m_browser->LoadURL(item->GetPath());
    }
}

void SingleVideoControl::SetContentList(ContentList* list)
{
    ControlBase::SetContentList(list);
    if (IsActive() && m_player) {
        // Lets go of the old list's item before the new list is read. An inactive view waits for
        // Activate.
        m_player->SetItem(nullptr);
        ShowCurrent();
    }
    UpdateStatusText();
}

void SingleVideoControl::Refresh()
{
    if (IsActive()) {
        // The player and browser windows are left alone on other threads.
        if (wxIsMainThread())
            ShowCurrent();
        wxScrolledWindow::Refresh();
    }
    UpdateStatusText();
}

void SingleVideoControl::Activate()
{
    ControlBase::Activate();
    ShowCurrent();
    UpdateStatusText();
}

void SingleVideoControl::Deactivate()
{
    ControlBase::Deactivate();
    // Neither the player nor the page may play on behind another view.
    if (m_player)
        m_player->Unbind();
    ClearBrowser();
}

void SingleVideoControl::Step(int delta)
{
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    if (count == 0)
        return;
    const int current = m_contentList->GetCurrent();
    if (ContentItem* item = m_contentList->GetItem(current))
        item->SetSelected(false);
    // Adding count before the remainder keeps a step back from going negative: with 5 videos, (0 -
    // 1 + 5) % 5 is 4. With no current video, forward starts at the first and back at the last.
    int next;
    if (current < 0)
        next = delta > 0 ? 0 : count - 1;
    else
        next = (current + delta + count) % count;
    m_contentList->SetCurrent(next);
    ShowCurrent();
    UpdateStatusText();
}

void SingleVideoControl::OnPrevious(wxCommandEvent&)
{
    Step(-1);
}

void SingleVideoControl::OnNext(wxCommandEvent&)
{
    Step(1);
}

void SingleVideoControl::OnPlayerCommand(wxCommandEvent& event)
{
    if (!m_player)
        return;
    // Menu commands reach the player as clicks of the button with the same id.
    wxCommandEvent click(wxEVT_BUTTON, event.GetId());
    m_player->GetEventHandler()->ProcessEvent(click);
}

void SingleVideoControl::OnSize(wxSizeEvent& event)
{
    // Sizes can arrive before either child exists.
    if (m_player)
        m_player->SetSize(GetClientSize());
    if (m_browser)
        m_browser->SetSize(GetClientSize());
    SetScrollbars(0, 0, 0, 0);
    wxScrolledWindow::Refresh();
    event.Skip();
}

void SingleVideoControl::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_LEFT)
        Step(-1);
    else if (event.GetKeyCode() == WXK_RIGHT)
        Step(1);
    else
        event.Skip();
}

void SingleVideoControl::UpdateStatusText()
{
    const ContentItem* item = m_contentList ? m_contentList->GetItem(m_contentList->GetCurrent()) : nullptr;
    if (!item) {
        SetStatusText(wxString());
        return;
    }
    auto* current = const_cast<ContentItem*>(item);
    const wxString node = current->GetOwner() ? wxGetTranslation(current->GetOwner()->GetName()) : wxString();
    const std::int64_t size = current->GetFileSize();
    // A negative size is left out of the text; a size of zero reads as not available.
    if (size < 0) {
        SetStatusText(wxString::Format(wxS("%s: %s"), node, GetItemStatusName(*item)));
        return;
    }
    SetStatusText(wxString::Format(wxS("%s: %s, %s"), node, GetItemStatusName(*item),
                                   wxFileName::GetHumanReadableSize(wxULongLong(size), _("Not available"), 1)));
}
