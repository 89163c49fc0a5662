/*
 * Switches between three views of one content list and carries out the commands that act on its
 * videos. A command that needs another view sends the same button event as the view's tool, so
 * OnShowView is the shared way in, and the Show methods size the view, make it current and latch
 * its tool. The thumbnail and single views work on one media control and on the load state,
 * playing item and hook kept here. Those are cleared in ReleaseItem, which has to run before the
 * playing item goes away.
 */
#include "views/VideoEnvelope.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "library/NodeDB.h"
#include "metadata/MediaDecoder.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/DetailsVideoControl.h"
#include "views/SingleVideoControl.h"
#include "views/ThumbnailVideoControl.h"
#include "views/VideoPlayer.h"
#include "views/VideoWindowHook.h"
#include "views/ViewFunctions.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <initializer_list>
#include <map>

namespace {

const int ID_BURN = 6115;
const int ID_IMPORT = 6125;
const int ID_PLAY = 6249;
const int ID_PAUSE = 6250;
const int ID_FIT = 6252;
const int ID_NATURAL_SIZE = 6253;
const int ID_FULL_SCREEN = 6254;
const int ID_SEARCH_FIELD = 6158;
const int ID_CLEAR_SEARCH = 6159;
const int ID_SEARCH_GROUP = 6164;
// JPEG quality on the scale of 0 to 100 that wxIMAGE_OPTION_QUALITY takes.
const int SNAPSHOT_QUALITY = 75;
const wxChar* const SNAPSHOT_ALBUM = wxS("Snapshot Images");

// Built on the first call and kept from then on. The keys are the menu ids that the event table
// routes to OnUpload, so a new wizard needs an entry in both places.
const std::map<int, const wxChar*>& UploadCommands()
{
    static const std::map<int, const wxChar*> commands = {
        {6145, wxS("VDGO:WIZFLIKR")},
        {6146, wxS("VDGO:WIZFACEBOOK")},
        {6148, wxS("VDGO:WIZPHOTOBUCKET")},
        {6149, wxS("VDGO:WIZYOUTUBE")},
    };
    return commands;
}

} // namespace

wxIMPLEMENT_CLASS(VideoEnvelope, EnvelopeBase);

// clang-format off
wxBEGIN_EVENT_TABLE(VideoEnvelope, EnvelopeBase)
    EVT_SIZE(VideoEnvelope::OnSize)
    EVT_BUTTON(VideoEnvelope::ID_SHOW_THUMBNAILS, VideoEnvelope::OnShowView)
    EVT_MENU(VideoEnvelope::ID_SHOW_THUMBNAILS, VideoEnvelope::OnShowView)
    EVT_BUTTON(VideoEnvelope::ID_SHOW_SINGLE, VideoEnvelope::OnShowView)
    EVT_MENU(VideoEnvelope::ID_SHOW_SINGLE, VideoEnvelope::OnShowView)
    EVT_BUTTON(VideoEnvelope::ID_SHOW_DETAILS, VideoEnvelope::OnShowView)
    EVT_MENU(VideoEnvelope::ID_SHOW_DETAILS, VideoEnvelope::OnShowView)
    EVT_COMMAND(VideoEnvelope::ID_THUMBNAIL_VIEW, wxEVT_CONTENT_ITEM_ACTIVATED, VideoEnvelope::OnItemActivated)
    EVT_COMMAND(VideoEnvelope::ID_DETAILS_VIEW, wxEVT_CONTENT_ITEM_ACTIVATED, VideoEnvelope::OnItemActivated)
    EVT_BUTTON(VideoEnvelope::ID_PROPERTIES, VideoEnvelope::OnProperties)
    EVT_MENU(VideoEnvelope::ID_PROPERTIES, VideoEnvelope::OnProperties)
    EVT_BUTTON(VideoEnvelope::ID_LOOKUP, VideoEnvelope::OnProperties)
    EVT_MENU(VideoEnvelope::ID_LOOKUP, VideoEnvelope::OnProperties)
    EVT_BUTTON(VideoEnvelope::ID_SNAPSHOT, VideoEnvelope::OnSnapshot)
    EVT_BUTTON(VideoEnvelope::ID_MOVIE_MAKER, VideoEnvelope::OnMovieMaker)
    EVT_MENU(VideoEnvelope::ID_SEARCH_PREFERENCES, VideoEnvelope::OnSearchPreferences)
    EVT_MENU(VideoEnvelope::ID_DELETE, VideoEnvelope::OnDelete)
    EVT_UPDATE_UI(VideoEnvelope::ID_DELETE, VideoEnvelope::OnUpdateDelete)
    EVT_UPDATE_UI(VideoEnvelope::ID_SNAPSHOT, VideoEnvelope::OnUpdateSnapshot)
    EVT_MENU(6145, VideoEnvelope::OnUpload)
    EVT_MENU(6146, VideoEnvelope::OnUpload)
    EVT_MENU(6148, VideoEnvelope::OnUpload)
    EVT_MENU(6149, VideoEnvelope::OnUpload)
    EVT_MENU(ID_PLAY, VideoEnvelope::OnPlayerMenu)
    EVT_MENU(ID_PAUSE, VideoEnvelope::OnPlayerMenu)
    EVT_MENU(ID_FIT, VideoEnvelope::OnZoomMenu)
    EVT_MENU(ID_NATURAL_SIZE, VideoEnvelope::OnZoomMenu)
    EVT_MENU(ID_FULL_SCREEN, VideoEnvelope::OnZoomMenu)
    EVT_COMMAND(wxID_ANY, wxEVT_DEVICE_REMOVED, VideoEnvelope::OnDeviceRemoved)
    EVT_COMMAND(wxID_ANY, wxEVT_STOP_VIDEO_PLAYBACK, VideoEnvelope::OnStopPlayback)
    EVT_COMMAND(wxID_ANY, wxEVT_ITEM_TAGS_CHANGED, VideoEnvelope::OnTagsChanged)
wxEND_EVENT_TABLE()
// clang-format on

VideoEnvelope::VideoEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    // After a failed Create the pointers keep the null values of their declarations, which is why
    // many methods test the views, tools and media control before use.
    if (!Create(parent, id, pos, size, style, name))
        return;
    // Created before the views, because AttachPlayer hands it to two of them below. It stays
    // hidden here until something else shows it.
    m_media = new wxMultiMediaCtrl(this, ID_MEDIA, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxS("mediaCtrl"));
    m_media->Hide();
    m_media->Bind(wxEVT_SET_FOCUS, &VideoEnvelope::OnMediaFocus, this);

    const long viewStyle = wxVSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE;
    m_thumbnailView = new ThumbnailVideoControl(this, ID_THUMBNAIL_VIEW, wxDefaultPosition, wxDefaultSize, viewStyle,
                                                wxS("ThumbnailVideoControl"));
    m_singleView = new SingleVideoControl(this, ID_SINGLE_VIEW, wxDefaultPosition, wxDefaultSize, viewStyle,
                                          wxS("SingleVideoControl"));
    m_singleView->Hide();
    m_detailsView = new DetailsVideoControl(this, ID_DETAILS_VIEW, wxDefaultPosition, wxDefaultSize,
                                            wxWANTS_CHARS | viewStyle | wxHSCROLL, wxS("DetailsVideoControl"));
    m_detailsView->Hide();
    // The list's type is spelled out because the three pointers have different classes, from which
    // a plain braced list could not deduce a common one.
    for (ControlBase* view : std::initializer_list<ControlBase*>{m_thumbnailView, m_singleView, m_detailsView})
        view->SetTools(m_topToolbar, m_bottomToolbar, this, wxEventHandler(EnvelopeBase::ForwardToView));
    // The addresses of the three members are passed, not their values, so what one player writes
    // the other and this envelope see at once. The details view gets no player.
    m_thumbnailView->AttachPlayer(m_media, &m_playerState, &m_playingItem, &m_hook);
    m_singleView->AttachPlayer(m_media, &m_playerState, &m_playingItem, &m_hook);

    // A tool that is not found stays null; Latch and SetContent skip such tools.
    m_thumbnailsTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_THUMBNAILS);
    m_singleTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_SINGLE);
    m_detailsTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_DETAILS);
    m_burnTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_BURN);
    m_importTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_IMPORT);
    m_lookupTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_LOOKUP);
    // The search field and its clear button are hooked up only when the thumbnail view's tools
    // include the search group.
    if (FindToolWindowInEither(m_thumbnailView->GetTopTools(), m_thumbnailView->GetBottomTools(), ID_SEARCH_GROUP))
        SetSearchTools(FindWindow(ID_SEARCH_FIELD), FindWindow(ID_CLEAR_SEARCH));
    Latch(ID_SHOW_THUMBNAILS);
}

VideoEnvelope::~VideoEnvelope()
{
    // No yield here: handlers of windows half gone would run.
    DestroyVideoWindowHook(&m_hook);
    if (m_media) {
        // A player may have taken the control into its own window. Bringing it back first means
        // that it is stopped and destroyed as a child of this window, not of a player.
        if (m_media->GetParent() != this)
            m_media->Reparent(this);
        m_media->Stop();
        m_media->Destroy();
        m_media = nullptr;
    }
}

void VideoEnvelope::SetContent(ContentList* list)
{
    if (m_singleView && m_view == m_singleView && m_contentList && m_contentList->GetCount() > 0 &&
        m_contentList->GetCurrent() < 0)
        m_contentList->SetCurrent(0);
    for (ControlBase* view : std::initializer_list<ControlBase*>{m_thumbnailView, m_singleView, m_detailsView}) {
        if (view)
            view->SetContentList(list);
    }
    EnvelopeBase::SetContent(list);
    // Without a list, or with one that no node owns, the three optional tools keep the visibility
    // they had.
    ZoltNode* node = list ? list->GetOwner() : nullptr;
    if (!node)
        return;
    const unsigned kind = node->GetKindBits();
    // Each test masks one bit, so a node that has several kinds can show more than one of these
    // tools.
    if (m_burnTool)
        m_burnTool->Show((kind & ZoltNode::KIND_BLANK_CD) != 0);
    if (m_importTool)
        m_importTool->Show((kind & ZoltNode::KIND_LIBRARY) != 0);
    if (m_lookupTool)
        m_lookupTool->Show(node->SupportsVideoLookup());
    // Tools shown or hidden above leave gaps or overlaps until the bars are laid out again.
    LayoutToolbars();
}

void VideoEnvelope::SetContentList(ContentList* list)
{
    for (ControlBase* view : std::initializer_list<ControlBase*>{m_thumbnailView, m_singleView, m_detailsView}) {
        if (view)
            view->SetContentList(list);
    }
    EnvelopeBase::SetContentList(list);
    LayoutToolbars();
}

void VideoEnvelope::LayoutToolbars()
{
    for (Toolbar* bar : {m_bottomToolbar, m_topToolbar}) {
        if (!bar)
            continue;
        bar->Layout();
        bar->Refresh();
    }
}

void VideoEnvelope::Activate()
{
    EnvelopeBase::Activate();
    // Only an envelope with no view yet gets the thumbnails; a later activation keeps the view the
    // user chose.
    if (!m_view && m_thumbnailView)
        ShowThumbnails();
}

void VideoEnvelope::Deactivate()
{
    EnvelopeBase::Deactivate();
    StopPlayback();
}

bool VideoEnvelope::UpdateMenus()
{
    EnvelopeBase::UpdateMenus();
    // All three views are updated, not just the current one.
    for (ControlBase* view : std::initializer_list<ControlBase*>{m_thumbnailView, m_singleView, m_detailsView}) {
        if (view)
            view->UpdateMenus();
    }
    return false;
}

bool VideoEnvelope::OnUpdatePlay(wxUpdateUIEvent& event)
{
    // Play needs a current item and a view with a player, and is off while the clip runs; a paused
    // or stopped clip leaves it on. OnUpdateStop asks for the playing state instead and needs no
    // current item.
    const bool enable = m_contentList && m_contentList->GetCurrent() >= 0 && m_media &&
                        m_media->GetState() != wxMEDIASTATE_PLAYING && m_view && m_view != m_detailsView;
    event.Enable(enable);
    return enable;
}

bool VideoEnvelope::OnUpdateStop(wxUpdateUIEvent& event)
{
    const bool enable =
        m_media && m_media->GetState() == wxMEDIASTATE_PLAYING && m_view && m_view != m_detailsView;
    event.Enable(enable);
    return enable;
}

// The media control does not keep the focus but passes it to the window that holds it, so that
// window gets the keys. For a panel the children are ignored, since a plain SetFocus could hand
// the focus straight back to the media control and start this again.
void VideoEnvelope::OnMediaFocus(wxFocusEvent& event)
{
    wxWindow* parent = m_media ? m_media->GetParent() : nullptr;
    if (auto* panel = wxDynamicCast(parent, wxPanel))
        panel->SetFocusIgnoringChildren();
    else if (parent)
        parent->SetFocus();
}

void VideoEnvelope::SendVdgo(const wxString& command)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Queued, so the parent acts on the word only after the current handler has returned.
    // QueueEvent takes ownership of the event, hence the new without a delete.
    auto* event = new wxCommandEvent(wxEVT_VDGO_COMMAND, GetId());
    event->SetString(command);
    parent->GetEventHandler()->QueueEvent(event);
}

void VideoEnvelope::Latch(int id)
{
    const std::pair<wxWindow*, int> tools[] = {
        {m_thumbnailsTool, ID_SHOW_THUMBNAILS}, {m_singleTool, ID_SHOW_SINGLE}, {m_detailsTool, ID_SHOW_DETAILS}};
    for (const auto& tool : tools) {
        // A null tool, or one of another class, casts to null and is skipped. Every other button
        // is set or cleared, so at most one of the three shows selected.
        if (auto* button = dynamic_cast<VDBitmapButton*>(tool.first))
            button->SetSelected(tool.second == id);
    }
}

void VideoEnvelope::OnShowView(wxCommandEvent& event)
{
    // The word is only queued here, so the view below has already changed when the parent gets it.
    SendVdgo(wxS("VDGO:MANAGEVIDEOS"));
    switch (event.GetId()) {
    case ID_SHOW_THUMBNAILS:
        ShowThumbnails();
        break;
    case ID_SHOW_SINGLE:
        ShowSingle();
        break;
    // Of the ids the event table sends here, only ID_SHOW_DETAILS is left for this branch.
    default:
        ShowDetails();
        break;
    }
}

void VideoEnvelope::ShowThumbnails()
{
    // The view is made current first, as its tools may change the bars' heights and with them the
    // rectangle used on the next line.
    SetView(m_thumbnailView);
    m_thumbnailView->SetSize(GetViewRect(GetClientSize().x, GetClientSize().y));
    Latch(ID_SHOW_THUMBNAILS);
}

void VideoEnvelope::ShowSingle()
{
    if (!m_contentList)
        return;
    // A list without a current item has its first one made current, so the single view has
    // something to show. An empty list stays without one.
    if (m_contentList->GetCount() > 0 && m_contentList->GetCurrent() < 0)
        m_contentList->SetCurrent(0);
    m_singleView->SetSize(GetViewRect(GetClientSize().x, GetClientSize().y));
    SetView(m_singleView);
    Latch(ID_SHOW_SINGLE);
    // Its keys play and step the clips at once, however the view was chosen.
    VideoPlayer* player = m_singleView->GetPlayer();
    if (player && player->IsShown())
        player->SetFocusIgnoringChildren();
    else
        m_singleView->SetFocus();
}

void VideoEnvelope::ShowDetails()
{
    // Has to come before SetView: StopPlayback finds the player through m_view, and once that is
    // the details view it would stop nothing.
    StopPlayback();
    m_detailsView->SetSize(GetViewRect(GetClientSize().x, GetClientSize().y));
    SetView(m_detailsView);
    // The view's tools may have changed the bars' heights.
    m_detailsView->SetSize(GetViewRect(GetClientSize().x, GetClientSize().y));
    // The columns are fitted only after the second SetSize, when the grid has its final width.
    m_detailsView->FitColumnsToWidth();
    m_detailsView->SyncSelectionToGrid();
    Latch(ID_SHOW_DETAILS);
}

void VideoEnvelope::OnItemActivated(wxCommandEvent&)
{
    wxCommandEvent single(wxEVT_BUTTON, ID_SHOW_SINGLE);
    // ProcessEvent runs the handler at once, so the single view is already showing when this
    // returns. Going through the button event also sends the parent its word, which a direct call
    // of ShowSingle would not.
    GetEventHandler()->ProcessEvent(single);
}

// Acts on the current view only. With the details view current it does nothing, so a caller that
// must silence the clip in any view also stops m_media itself, as ReleaseItem does.
void VideoEnvelope::StopPlayback()
{
    if (m_view == m_singleView)
        m_singleView->StopPlayback();
    else if (m_view == m_thumbnailView)
        m_thumbnailView->StopPlayback();
}

void VideoEnvelope::OpenTool(PhotoToolServices::Tool tool)
{
    // Until the video windows' folders publish them, nothing opens.
    if (PhotoToolServices* tools = GetPhotoToolServices())
        tools->OpenTool(tool, m_contentList, this);
}

void VideoEnvelope::OnProperties(wxCommandEvent& event)
{
    // Either a current item or one selected video is enough to go on.
    if (!m_contentList ||
        (m_contentList->GetCurrent() < 0 && m_contentList->CountSelected(ContentItem::MEDIA_VIDEO) == 0)) {
        ShowMessageBox(_("No videos are selected. Please select a video and try again."), wxS("Message"), wxOK);
        return;
    }
    // One handler serves both commands; only the lookup needs the internet, so properties also
    // open offline.
    const bool lookup = event.GetId() == ID_LOOKUP;
    if (lookup && !IsInternetAvailable()) {
        ShowMessageBox(_("No internet connection!  You must be connected to the internet to use this function, "
                         "please connect and try again"),
                       wxS("Message"), wxOK);
        return;
    }
    OpenTool(lookup ? PhotoToolServices::TOOL_VIDEO_LOOKUP : PhotoToolServices::TOOL_VIDEO_PROPERTIES);
}

void VideoEnvelope::OnMovieMaker(wxCommandEvent&)
{
    OpenTool(PhotoToolServices::TOOL_MOVIE_MAKER);
}

void VideoEnvelope::OnSearchPreferences(wxCommandEvent&)
{
    if (PhotoToolServices* tools = GetPhotoToolServices())
        tools->OpenTool(PhotoToolServices::TOOL_SEARCH_PREFERENCES, nullptr, this);
}

void VideoEnvelope::OnSnapshot(wxCommandEvent&)
{
    TakeSnapshot();
}

// Decodes the picture from the video's file at the position the media control reports, instead of
// copying it from the screen. An empty path is returned at each failure, and the stored counter
// moves on only after the picture has been saved.
wxString VideoEnvelope::TakeSnapshot()
{
    if (!m_playingItem || !m_media)
        return wxString();
    MediaDecoder decoder;
    if (!decoder.Open(m_playingItem->GetPath()))
        return wxString();
    wxImage frame;
    const wxFileOffset position = m_media->Tell();
    // Tell gives a negative value when the position is unknown; that becomes 0, the start of the
    // clip.
    if (!decoder.GetVideoFrame(frame, position > 0 ? position : 0, false) || !frame.IsOk()) {
        ShowMessageBox(_("Error: Can't Get screenshot"), wxS("Message"), wxOK);
        return wxString();
    }

    const wxString folder = PicturesSubFolder(wxS("Snapshot"));
    if (folder.empty()) {
        ShowMessageBox(_("The snapshot was not saved: no pictures folder is set up for this user."),
                       wxS("Message"), wxOK);
        return wxString();
    }
    // wxPATH_MKDIR_FULL also creates missing parent folders.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return wxString();
    wxConfigBase* config = wxConfigBase::Get();
    long counter = config ? config->ReadLong(wxS("/Snapshot/Index"), 1) : 1;
    wxFileName file(folder, wxString::Format(wxS("Snapshot%ld"), counter), wxS("jpg"));
    // Names already taken are passed over in steps of 10. With a stored index of 5, and Snapshot5
    // and Snapshot15 present, the picture becomes Snapshot25 and 26 is stored for the next one.
    while (file.FileExists()) {
        counter += 10;
        file.SetName(wxString::Format(wxS("Snapshot%ld"), counter));
    }
    const wxString path = file.GetFullPath();
    {
        // The braces end the stream's life before the path is handed to the library. If encoding
        // fails, Commit is not reached, and either failure returns before the album and the
        // counter are touched.
        frame.SetOption(wxIMAGE_OPTION_QUALITY, SNAPSHOT_QUALITY);
        ReplacingFileStream out(path);
        if (!frame.SaveFile(out, wxBITMAP_TYPE_JPEG) || !out.Commit())
            return wxString();
    }

    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    // Without a registry or a library node the album step is skipped; the saved file and its path
    // remain the result.
    if (library) {
        library->CreatePhotoAlbum(SNAPSHOT_ALBUM);
        NodeDB::RecordPictureInAlbum(library, path, SNAPSHOT_ALBUM);
    }
    // Counted only once the file and its row exist.
    if (config) {
        config->Write(wxS("/Snapshot/Index"), counter + 1);
        SaveSettings();
    }
    ShowMessageBox(wxString::Format(_("Snapshot was saved to '%s' and added to album '%s'"), path, SNAPSHOT_ALBUM),
                   wxS("Message"), wxOK);
    return path;
}

void VideoEnvelope::OnDelete(wxCommandEvent&)
{
    DeleteSelectedItems(ContentItem::MEDIA_VIDEO);
}

// Does nothing for an item that is not playing, so it can be called for each item about to go. The
// current view's player is stopped while m_playingItem is still set, and the media control is then
// stopped directly for the case that the details view is current. The pointer and the state are
// cleared last, and both players see that through their shared addresses.
void VideoEnvelope::ReleaseItem(ContentItem* item)
{
    if (!item || item != m_playingItem)
        return;
    StopPlayback();
    DestroyVideoWindowHook(&m_hook);
    if (m_media)
        m_media->Stop();
    m_playingItem = nullptr;
    m_playerState = 0;
}

void VideoEnvelope::ReleaseNode(const ZoltNode* node)
{
    // The pointer is copied because ReleaseItem sets m_playingItem to null, while ShowSourceGone
    // still needs to be told which video it was. The base gets the node last, after playback has
    // let go of it.
    if (ContentItem* video = m_playingItem; video && video->GetOwner() == node) {
        ReleaseItem(video);
        if (VideoPlayer* player = m_singleView ? m_singleView->GetPlayer() : nullptr)
            player->ShowSourceGone(video);
    }
    EnvelopeBase::ReleaseNode(node);
}

// A read-only node rules deletion out whatever is selected. Otherwise the list needs at least one
// item, and either a current or a selected one.
void VideoEnvelope::OnUpdateDelete(wxUpdateUIEvent& event)
{
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    if (node && node->IsReadOnly()) {
        event.Enable(false);
        return;
    }
    event.Enable(m_contentList && m_contentList->GetCount() > 0 &&
                 (m_contentList->GetCurrent() >= 0 || m_contentList->CountSelected(0) > 0));
}

void VideoEnvelope::OnUpdateSnapshot(wxUpdateUIEvent& event)
{
    // Follows TakeSnapshot, which gives up without a playing item.
    event.Enable(m_playingItem && m_view && m_view != m_detailsView);
}

void VideoEnvelope::OnUpload(wxCommandEvent& event)
{
    const auto found = UploadCommands().find(event.GetId());
    if (found != UploadCommands().end())
        SendVdgo(found->second);
}

void VideoEnvelope::OnPlayerMenu(wxCommandEvent& event)
{
    if (!m_media)
        return;
    // Travels up from the control to the player holding it.
    wxCommandEvent click(wxEVT_BUTTON, event.GetId());
    click.SetEventObject(m_media);
    // The event starts at the media control because its chain of parents leads to whichever player
    // holds it now. It is a button event on purpose: a menu event that no player handled would
    // climb back to this envelope's table and call OnPlayerMenu again without end.
    m_media->GetEventHandler()->ProcessEvent(click);
}

void VideoEnvelope::OnZoomMenu(wxCommandEvent& event)
{
    // The zoom commands are for the single view's player. The switch is complete when ProcessEvent
    // returns, so the command forwarded below goes out with that view current.
    if (m_view != m_singleView) {
        wxCommandEvent single(wxEVT_BUTTON, ID_SHOW_SINGLE);
        GetEventHandler()->ProcessEvent(single);
    }
    OnPlayerMenu(event);
}

void VideoEnvelope::OnDeviceRemoved(wxCommandEvent& event)
{
    // The event's string is the root of the removed device; playback from any other place goes on.
    if (m_playingItem && IsPathUnderRoot(m_playingItem->GetPath(), event.GetString())) {
        wxCommandEvent stop(wxEVT_STOP_VIDEO_PLAYBACK, GetId());
        GetEventHandler()->ProcessEvent(stop);
    }
}

void VideoEnvelope::OnStopPlayback(wxCommandEvent&)
{
    StopPlayback();
}

void VideoEnvelope::OnTagsChanged(wxCommandEvent&)
{
    SetFocus();
}

void VideoEnvelope::OnSize(wxSizeEvent& event)
{
    // The base lays the tool bars and the status bar out.
    event.Skip();
    // Takes the size from the event and gives the same rectangle to all three views, so a hidden
    // one already fits when it is shown.
    m_viewRect = GetViewRect(event.GetSize().x, event.GetSize().y);
    for (wxWindow* view : {static_cast<wxWindow*>(m_thumbnailView), static_cast<wxWindow*>(m_singleView),
                           static_cast<wxWindow*>(m_detailsView)}) {
        if (view)
            view->SetSize(m_viewRect);
    }
}
