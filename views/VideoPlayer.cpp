/*
 * Carries the single-video player's zoom, full-screen and resting-picture logic. Keys, double
 * clicks and the automatic zoom choice are sent as wxEVT_BUTTON commands with a tool's id, so
 * m_fitMode changes only in the fit and natural-size handlers. Attach hands over the shared cells,
 * then Bind and Unbind take and release the media control. While m_fullScreen is set, the zoom
 * handlers only end the modal dialog; ShowFullScreen applies the chosen mode once the player is
 * back under its former parent.
 */
#include "views/VideoPlayer.h"

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/TextUtils.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/FullscreenVideoControl.h"
#include "views/ScrolledVideoPlayerControl.h"
#include "views/VideoWindowHook.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(VideoPlayer, VDMediaPlayer)
    EVT_KEY_DOWN(VideoPlayer::OnKeyDown)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_WINDOW_DCLICK, VideoPlayer::OnVideoDoubleClick)
wxEND_EVENT_TABLE()
// clang-format on

VideoPlayer::VideoPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    // The base is default-constructed and Create runs in this body, so virtual calls made during
    // it reach this class's overrides.
    if (!Create(parent, id, pos, size, style, name))
        return;
    wxEvtHandler::Bind(wxEVT_BUTTON, &VideoPlayer::OnFullScreenButton, this, ID_FULL_SCREEN);
    wxEvtHandler::Bind(wxEVT_BUTTON, &VideoPlayer::OnNaturalSizeButton, this, ID_NATURAL_SIZE);
    wxEvtHandler::Bind(wxEVT_BUTTON, &VideoPlayer::OnFitButton, this, ID_FIT);
    wxCommandEvent fit(wxEVT_BUTTON, ID_FIT);
    ProcessWindowEvent(fit);
    if (VDSlider* volume = GetVolumeSlider())
        volume->SetValue(10);
}

VideoPlayer::~VideoPlayer() = default;

// Keeps the address of the hook's cell, not the hook, so a hook replaced later is still found
// through it.
void VideoPlayer::Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                         MySubclassingwxWindow** hookCell)
{
    AttachMedia(media, loadState, currentItem);
    m_hookCell = hookCell;
}

bool VideoPlayer::LoadSkin()
{
    // The area enters the main sizer before the base loads its skin, so whatever the base adds
    // there comes after it.
    m_videoArea = new ScrolledVideoPlayerControl(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxWANTS_CHARS,
                                                 wxS("ScrolledVideoPlayerControl_MediaPanel"));
    GetMainSizer()->Add(m_videoArea, 1, wxEXPAND);
    if (const ControlsDocument* skin = GetControlsDocument()) {
        const wxColour colour = skin->GetColour(GetName(), wxS("VideoPanelBackgroundColor"));
        if (colour.IsOk())
            m_videoArea->SetBackgroundColour(colour);
    }
    return VDMediaPlayer::LoadSkin();
}

bool VideoPlayer::CreateTools()
{
    VDMediaPlayer::CreateTools();
    // The lookups need the list the base has just filled. Latch and DrawBackground accept a null
    // tool.
    m_fitTool = FindToolWindow(GetTools(), ID_FIT);
    m_naturalSizeTool = FindToolWindow(GetTools(), ID_NATURAL_SIZE);
    m_fullScreenTool = FindToolWindow(GetTools(), ID_FULL_SCREEN);
    return true;
}

// Key events do not travel up to parent windows, so every descendant gets its own binding. The
// window passed in is left out: the player's own keys arrive through the event table.
void VideoPlayer::ConnectKeys(wxWindow* window, bool connect)
{
    for (wxWindow* child : window->GetChildren()) {
        if (connect)
            child->Bind(wxEVT_KEY_DOWN, &VideoPlayer::OnKeyDown, this);
        else
            child->Unbind(wxEVT_KEY_DOWN, &VideoPlayer::OnKeyDown, this);
        ConnectKeys(child, connect);
    }
}

void VideoPlayer::Bind(ContentItem* item)
{
    m_videoArea->SetMedia(GetMediaCtrl());
    // Disconnecting first leaves one binding per child even when Bind runs twice; otherwise one
    // key press would be handled twice. The walk follows SetMedia so that it also covers windows
    // the area holds by then.
    ConnectKeys(this, false);
    ConnectKeys(this, true);
    m_videoArea->Relayout();
    SetItem(item);
    if (m_hookCell && *m_hookCell)
        (*m_hookCell)->SetTarget(this);
}

void VideoPlayer::Unbind()
{
    ConnectKeys(this, false);
    m_videoArea->SetMedia(nullptr);
    StopTimer();
    // The hook itself stays alive; only its target is cleared, and the next player's Bind can
    // claim it.
    if (m_hookCell && *m_hookCell)
        (*m_hookCell)->SetTarget(nullptr);
}

void VideoPlayer::SetItem(ContentItem* item)
{
    // Must be tested before SetCurrentItem, after which the two items could no longer be told
    // apart. An item that is kept may come from a player with another area size, so its zoom is
    // chosen anew here.
    if (item && item == GetCurrentItem() && GetLoadState() != LOAD_NONE)
        ChooseZoom();
    SetCurrentItem(item);
    ShowRestingPicture();
}

void VideoPlayer::StopAndRewind()
{
    // The base goes first, so that the media already counts as stopped or rewound when the resting
    // picture is chosen.
    VDMediaPlayer::StopAndRewind();
    ShowRestingPicture();
}

bool VideoPlayer::BeforePlay()
{
    // An empty image takes the thumbnail away, so that the moving picture is visible.
    m_videoArea->ShowStill(wxImage());
    return true;
}

void VideoPlayer::ShowRestingPicture()
{
    const ContentItem* item = GetCurrentItem();
    wxMultiMediaCtrl* media = GetMediaCtrl();
    // A rewound clip counts as resting whatever state the engine reports. With no thumbnail the
    // empty image is passed and the media itself shows.
    const bool resting = item && media && (IsRewound() || media->GetState() == wxMEDIASTATE_STOPPED);
    const wxImage* thumbnail = resting ? item->GetThumbnail() : nullptr;
    m_videoArea->ShowStill(thumbnail ? *thumbnail : wxImage());
}

bool VideoPlayer::LoadCurrent()
{
    ChooseZoom();
    // The hook sits on the picture window of the engine in use, which a load may change, so it
    // goes before Load. The cell stays empty until HookVideoWindow fills it again.
    DestroyVideoWindowHook(m_hookCell);
    ContentItem* item = GetCurrentItem();
    const bool loaded = item && GetMediaCtrl() && GetMediaCtrl()->Load(item->GetPath());
    // Success only means that loading has begun, so GetTimeText keeps its loading text until the
    // state is LOAD_LOADED. A failure gives LOAD_NONE, and SetItem will not take the item for a
    // loaded one.
    SetLoadState(loaded ? LOAD_LOADING : LOAD_NONE);
    return loaded;
}

int VideoPlayer::GetItemDuration()
{
    const auto* video = dynamic_cast<const CIVideo*>(GetCurrentItem());
    return video ? video->GetDuration() : 0;
}

bool VideoPlayer::CanSeek()
{
    // Having the shared control attached is not enough; it must be in this player's area.
    return m_videoArea && m_videoArea->GetMedia() != nullptr;
}

wxString VideoPlayer::GetTimeText()
{
    if (GetLoadState() == LOAD_LOADED)
        return VDMediaPlayer::GetTimeText();
    return _("Loading...") + wxS(" / ") + FormatDuration(GetItemDuration());
}

void VideoPlayer::DrawBackground(wxDC& dc)
{
    VDMediaPlayer::DrawBackground(dc);
    const wxBitmap& separator = GetBackgroundPiece(FRAME_BOTTOM);
    if (!separator.IsOk())
        return;
    // Centred in the gaps between the progress slider and the fit tool, and
    // between the volume slider and the full-screen tool.
    const wxWindow* pairs[][2] = {{GetProgressSlider(), m_fitTool}, {GetVolumeSlider(), m_fullScreenTool}};
    const int top = GetToolSizer()->GetPosition().y;
    for (const auto& pair : pairs) {
        if (!pair[0] || !pair[1] || !pair[0]->IsShown() || !pair[1]->IsShown())
            continue;
        // GetRight is the last pixel inside the slider, hence the 1. With the slider ending at
        // 199, the tool starting at 230 and a separator 6 wide, left is 200 and the bitmap starts
        // at 200 + (30 - 6) / 2 = 212, with 12 pixels free on both sides.
        const int left = pair[0]->GetRect().GetRight() + 1;
        const int right = pair[1]->GetRect().GetLeft();
        dc.DrawBitmap(separator, left + (right - left - separator.GetWidth()) / 2, top, true);
    }
}

void VideoPlayer::ChooseZoom()
{
    // In full screen a zoom command would end the dialog, so a clip loaded there must not send
    // one.
    if (m_fullScreen || !m_videoArea)
        return;
    const auto* video = dynamic_cast<const CIVideo*>(GetCurrentItem());
    const bool exceeds = m_videoArea->ExceedsArea(video ? video->GetWidth() : 0, video ? video->GetHeight() : 0);
    wxCommandEvent click(wxEVT_BUTTON, exceeds ? ID_FIT : ID_NATURAL_SIZE);
    ProcessWindowEvent(click);
}

void VideoPlayer::Latch(int id)
{
    // At most the tool with this id stays selected. A null tool, or one that is no VDBitmapButton,
    // fails the cast and is passed over.
    for (wxWindow* tool : {m_fitTool, m_naturalSizeTool, m_fullScreenTool}) {
        if (auto* button = dynamic_cast<VDBitmapButton*>(tool))
            button->SetSelected(button->GetId() == id);
    }
}

void VideoPlayer::OnFitButton(wxCommandEvent&)
{
    if (!GetCurrentItem())
        return;
    if (m_fullScreen) {
        // The pointer is still null while ShowFullScreen is constructing the dialog, although
        // m_fullScreen is already set.
        if (m_fullScreenDialog)
            m_fullScreenDialog->EndModal(RETURN_FIT);
        return;
    }
    m_fitMode = true;
    m_videoArea->SetFitMode();
    Latch(ID_FIT);
}

void VideoPlayer::OnNaturalSizeButton(wxCommandEvent&)
{
    auto* video = dynamic_cast<CIVideo*>(GetCurrentItem());
    if (!GetCurrentItem())
        return;
    if (m_fullScreen) {
        if (m_fullScreenDialog)
            m_fullScreenDialog->EndModal(RETURN_NATURAL_SIZE);
        return;
    }
    m_fitMode = false;
    m_videoArea->SetNaturalSize(video ? video->GetWidth() : 0, video ? video->GetHeight() : 0);
    Latch(ID_NATURAL_SIZE);
}

void VideoPlayer::OnFullScreenButton(wxCommandEvent&)
{
    // Keeps a second modal dialog from being opened on top of the first.
    if (m_fullScreen || !GetCurrentItem())
        return;
    Latch(ID_FULL_SCREEN);
    ShowFullScreen();
}

void VideoPlayer::ShowFullScreen()
{
    m_fullScreen = true;
    // The mode to return to is read from m_fitMode, which the direct SetFitMode call below leaves
    // alone.
    const int restore = m_fitMode ? ID_FIT : ID_NATURAL_SIZE;
    m_videoArea->SetFitMode();
    // Must be read before the dialog exists, since the dialog takes the player in.
    wxWindow* formerParent = GetParent();
    m_fullScreenDialog = new FullscreenVideoControl(this, wxGetTopLevelParent(this), wxID_ANY, wxString(),
                                                    wxDefaultPosition, wxDefaultSize, wxDIALOG_NO_PARENT,
                                                    wxS("FullscreenVideoControl"));
    const int result = m_fullScreenDialog->ShowModal();
    // The player has to leave the dialog before Destroy, which would delete it along with the
    // dialog's other children.
    Reparent(formerParent);
    SetSize(wxDefaultCoord, wxDefaultCoord, formerParent->GetClientSize().GetWidth(),
            formerParent->GetClientSize().GetHeight());
    // Cleared before the command below; otherwise the handler would try to end the dialog again
    // instead of setting the zoom.
    m_fullScreen = false;

    // Entering from natural size and leaving with Escape gives result 0, which is neither 10 nor
    // 11, so restore brings natural size back. The command also moves the latch off the
    // full-screen tool.
    const int mode = result == RETURN_FIT ? ID_FIT : result == RETURN_NATURAL_SIZE ? ID_NATURAL_SIZE : restore;
    wxCommandEvent click(wxEVT_BUTTON, mode);
    ProcessWindowEvent(click);
    SetFocusIgnoringChildren();
    m_fullScreenDialog->Destroy();
    m_fullScreenDialog = nullptr;
}

void VideoPlayer::OnVideoDoubleClick(wxCommandEvent&)
{
    if (m_fullScreen) {
        if (m_fullScreenDialog)
            m_fullScreenDialog->Close();
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, ID_FULL_SCREEN);
    ProcessWindowEvent(click);
}

void VideoPlayer::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Space is skipped on at once, whichever window it came from, and never reaches PassKeyOn.
    if (code == WXK_SPACE) {
        event.Skip();
        return;
    }
    const bool enter = code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
    // Enter toggles full screen, while Escape only leaves it; outside full screen Escape is passed
    // on like other keys. Ending with 0 chooses no mode, so the earlier one returns.
    if (enter || code == WXK_ESCAPE) {
        if (m_fullScreen) {
            if (m_fullScreenDialog)
                m_fullScreenDialog->EndModal(0);
            return;
        }
        if (enter) {
            wxCommandEvent click(wxEVT_BUTTON, ID_FULL_SCREEN);
            ProcessWindowEvent(click);
            return;
        }
    }
    // The player's own keys go on to the base's handler, which passes them
    // on; those of the video area and the tools come here only.
    if (event.GetEventObject() == this)
        event.Skip();
    else
        PassKeyOn(event);
}
