/*
 * Builds the program's main window from the skin document and passes commands and events on
 * between its views and the node controller. The constructor lays out tools, tree and envelopes,
 * hands them to the controller, then picks a media type and a mode; the destructor takes those
 * pointers back and records geometry and language. SetMode decides which part of the layout is
 * visible. Menu commands reach OnMenuCommand, which tries the frame's own event table before the
 * handler of the view that added the entry. Tools the skin leaves out have null buttons, and the
 * envelopes and pages that depend on them are not made.
 */
#include "app/ZoltFrame.h"

#include "app/DlgUpdates.h"
#include "app/FrameCommandRules.h"
#include "app/AboutDialog.h"
#include "app/FrameGeometry.h"
#include "app/HomePage.h"
#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ProgramLocale.h"
#include "app/StartupScan.h"
#include "app/WebTest.h"
#include "app/ZoltApp.h"
#include "core/AppEvents.h"
#include "core/CameraList.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/LibraryDatabase.h"
#include "core/MediaImportData.h"
#include "core/MenuManager.h"
#include "core/PhotoToolServices.h"
#include "core/ProgramFolders.h"
#include "core/SmallDialogs.h"
#include "core/UserInterface.h"
#include "core/Version.h"
#include "core/XmlFunctions.h"
#include "core/ReplacingFileStream.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "devices/import/DlgImportMedia.h"
#include "devices/import/MailProgress.h"
#include "devices/import/WebProgress.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "properties/MultiFingerprintManager.h"
#include "ui/AppState.h"
#include "ui/CentreWhenShown.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/RetranslateWindowTree.h"
#include "ui/ShowToolWindow.h"
#include "ui/WebBrowserDialog.h"
#include "ui/WebBrowserFrame.h"
#include "views/MusicEnvelope.h"
#include "views/PhotoEnvelope.h"
#include "views/VideoEnvelope.h"
#include "views/ViewFunctions.h"

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/wupdlock.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

// The skin container that the frame's colour, minimum size, menu bar, tools and logo are read
// from.
const wxString FRAME_CONTAINER = wxS("Frame");

// The media type a media-type tool selects; 0 for any other id.
int MediaTypeOfTool(int id)
{
    switch (id) {
    case ZoltFrame::ID_PHOTOS:
        return ContentItem::MEDIA_PHOTO;
    case ZoltFrame::ID_VIDEOS:
        return ContentItem::MEDIA_VIDEO;
    case ZoltFrame::ID_MUSIC:
        return ContentItem::MEDIA_MUSIC;
    default:
        return 0;
    }
}

// The file of that name in the folder, compared without regard to case since
// the command words reach the frame upper-cased; empty when there is none.
wxString FindFileNoCase(const wxString& folder, const wxString& name)
{
    // Opening a folder that does not exist makes wxDir log an error. A missing language folder is
    // an ordinary case for OpenHtmlPage, so the log is muted for the length of this function.
    wxLogNull quiet;
    wxDir dir(folder);
    wxString file;
    // A folder that could not be opened ends the loop before its first step. When two names differ
    // only in case, the one the directory happens to list first is returned.
    for (bool more = dir.IsOpened() && dir.GetFirst(&file, wxString(), wxDIR_FILES); more; more = dir.GetNext(&file))
        if (file.CmpNoCase(name) == 0)
            return JoinPath(folder, file);
    return wxString();
}

// A page name from a page's link may name nothing outside the html folder.
bool IsPlainFileName(const wxString& name)
{
    // "help.html" passes; "../help.html", "de\help.html" and an empty name do not. The test for
    // two dots is a plain substring search, so "a..b.html" is refused as well.
    return !name.empty() && name.find_first_of(wxS("/\\")) == wxString::npos && !name.Contains(wxS(".."));
}

// What the update rules ask of a list and its owner.
std::optional<FrameCommandState::List> DescribeList(const ContentList* list)
{
    if (!list)
        return std::nullopt;
    FrameCommandState::List described;
    described.count = list->GetCount();
    described.currentIndex = list->GetCurrent();
    // A list without an owner keeps its count and current index but has no owner entry, so the
    // rules can tell "no owner" from an owner that allows nothing.
    if (ZoltNode* node = list->GetOwner()) {
        FrameCommandState::Owner owner;
        owner.kindBits = node->GetKindBits();
        owner.ready = node->IsReady();
        owner.canDeleteItems = node->CanDeleteItems();
        owner.readOnly = node->IsReadOnly();
        owner.canCreateAlbums = node->CanCreateAlbums();
        owner.canCreatePlaylists = node->CanCreatePlaylists();
        owner.supportsVideoLookup = node->SupportsVideoLookup();
        described.owner = owner;
    }
    return described;
}

// The element's text, or empty without it.
wxString ElementText(wxXmlNode* container, const wxString& name, bool& present)
{
    // The flag separates a missing element from an empty one, since both give an empty text.
    // OnEmailSupport relies on this: without the recipient element it stops, and without the body
    // element it adds no version line.
    wxXmlNode* element = container ? FindXmlChild(container, name) : nullptr;
    present = element != nullptr;
    return element ? element->GetNodeContent() : wxString();
}

// Null when no tool has the id, and also when the tool's window is of another class. The frame
// reads null as "the skin does not offer this tool".
VDBitmapButton* FindToolButton(const ToolItemList& tools, int id)
{
    for (const auto& tool : tools)
        if (tool->GetId() == id)
            return dynamic_cast<VDBitmapButton*>(tool->GetWindow());
    return nullptr;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ZoltFrame, wxFrame)
    EVT_PAINT(ZoltFrame::OnPaint)
    EVT_ERASE_BACKGROUND(ZoltFrame::OnEraseBackground)
    EVT_SIZE(ZoltFrame::OnSize)
    EVT_CLOSE(ZoltFrame::OnCloseWindow)
    EVT_MENU(ZoltFrame::ID_QUIT, ZoltFrame::OnQuit)
    EVT_BUTTON(ZoltFrame::ID_QUIT, ZoltFrame::OnQuit)
    EVT_BUTTON(ZoltFrame::ID_HOME, ZoltFrame::OnMode)
    EVT_BUTTON(ZoltFrame::ID_LIBRARY, ZoltFrame::OnMode)
    EVT_BUTTON(ZoltFrame::ID_SHARE, ZoltFrame::OnMode)
    EVT_BUTTON(ZoltFrame::ID_WORKSHOP, ZoltFrame::OnMode)
    EVT_BUTTON(ZoltFrame::ID_SITE_BROWSER, ZoltFrame::OnMode)
    EVT_BUTTON(ZoltFrame::ID_PHOTOS, ZoltFrame::OnMediaType)
    EVT_BUTTON(ZoltFrame::ID_VIDEOS, ZoltFrame::OnMediaType)
    EVT_BUTTON(ZoltFrame::ID_MUSIC, ZoltFrame::OnMediaType)
    EVT_MENU(ZoltFrame::ID_FULL_VIEW, ZoltFrame::OnFullView)
    EVT_BUTTON(ZoltFrame::ID_FULL_VIEW, ZoltFrame::OnFullView)
    EVT_UPDATE_UI_RANGE(6100, 6710, ZoltFrame::OnUpdateCommand)
    EVT_COMMAND(wxID_ANY, wxEVT_FULL_VIEW_TOGGLED, ZoltFrame::OnFullViewToggled)
    EVT_MENU(ZoltFrame::ID_IMPORT_MEDIA, ZoltFrame::OnImportMedia)
    EVT_BUTTON(ZoltFrame::ID_IMPORT_MEDIA, ZoltFrame::OnImportMedia)
    EVT_BUTTON(ZoltFrame::ID_IMPORT_PHOTOS, ZoltFrame::OnImportMedia)
    EVT_BUTTON(ZoltFrame::ID_IMPORT_VIDEOS, ZoltFrame::OnImportMedia)
    EVT_BUTTON(ZoltFrame::ID_IMPORT_MUSIC, ZoltFrame::OnImportMedia)
    EVT_COMMAND(wxID_ANY, wxEVT_MEDIA_IMPORT_DONE, ZoltFrame::OnMediaImportDone)
    EVT_MENU(ZoltFrame::ID_ABOUT, ZoltFrame::OnAbout)
    EVT_MENU(ZoltFrame::ID_WEB_TEST, ZoltFrame::OnWebTest)
    EVT_MENU(ZoltFrame::ID_TUTORIAL, ZoltFrame::OnTutorial)
    EVT_MENU(ZoltFrame::ID_COPY_TO_DEVICE, ZoltFrame::OpenCopyToDevice)
    EVT_BUTTON(ZoltFrame::ID_COPY_TO_DEVICE, ZoltFrame::OpenCopyToDevice)
    EVT_COMMAND(wxID_ANY, wxEVT_START_COPY_TO_DEVICE, ZoltFrame::OnStartCopyToDevice)
    EVT_COMMAND(wxID_ANY, wxEVT_COPY_TO_DEVICE_DONE, ZoltFrame::OnCopyToDeviceDone)
    EVT_MENU(ZoltFrame::ID_GET_MEDIA, ZoltFrame::GetMediaFromDevice)
    EVT_BUTTON(ZoltFrame::ID_GET_MEDIA, ZoltFrame::GetMediaFromDevice)
    EVT_COMMAND(wxID_ANY, wxEVT_START_GET_MEDIA, ZoltFrame::OnStartGetMedia)
    EVT_COMMAND(wxID_ANY, wxEVT_GET_MEDIA_DONE, ZoltFrame::OnGetMediaDone)
    EVT_COMMAND(wxID_ANY, wxEVT_VDGO_COMMAND, ZoltFrame::OnVdgoCommand)
    EVT_COMMAND(wxID_ANY, wxEVT_CONTENT_LIST_UPDATED, ZoltFrame::OnContentListUpdated)
    EVT_COMMAND(wxID_ANY, wxEVT_GET_MEDIA_ITEMS, ZoltFrame::OnGetMediaItems)
    EVT_MENU(ZoltFrame::ID_LANGUAGE, ZoltFrame::OnLanguage)
    EVT_BUTTON(ZoltFrame::ID_LANGUAGE, ZoltFrame::OnLanguage)
    EVT_MENU(ZoltFrame::ID_PREFERENCES, ZoltFrame::OnPreferences)
    EVT_MENU(ZoltFrame::ID_CREATE_ALBUM, ZoltFrame::OnCreateAlbum)
    EVT_BUTTON(ZoltFrame::ID_CREATE_ALBUM, ZoltFrame::OnCreateAlbum)
    EVT_MENU(ZoltFrame::ID_REMOVE_ALBUM, ZoltFrame::OnRemoveAlbum)
    EVT_BUTTON(ZoltFrame::ID_REMOVE_ALBUM, ZoltFrame::OnRemoveAlbum)
    EVT_MENU(ZoltFrame::ID_ADD_TO_ALBUM, ZoltFrame::OnAddToAlbum)
    EVT_BUTTON(ZoltFrame::ID_ADD_TO_ALBUM, ZoltFrame::OnAddToAlbum)
    EVT_MENU(ZoltFrame::ID_CLEAN_TAGS_MANUAL, ZoltFrame::OnCleanTagsManual)
    EVT_BUTTON(ZoltFrame::ID_CLEAN_TAGS_MANUAL, ZoltFrame::OnCleanTagsManual)
    EVT_MENU(ZoltFrame::ID_CLEAN_TAGS_AUTO, ZoltFrame::OnCleanTagsAuto)
    EVT_BUTTON(ZoltFrame::ID_CLEAN_TAGS_AUTO, ZoltFrame::OnCleanTagsAuto)
    EVT_MENU(ZoltFrame::ID_CLEAN_ALL_TAGS_MANUAL, ZoltFrame::OnCleanAllTags)
    EVT_MENU(ZoltFrame::ID_CLEAN_ALL_TAGS_AUTO, ZoltFrame::OnCleanAllTags)
    EVT_MENU(ZoltFrame::ID_CLEAN_NODE_TAGS_AUTO, ZoltFrame::OnCleanNodeTags)
    EVT_MENU(ZoltFrame::ID_CLEAN_NODE_TAGS_MANUAL, ZoltFrame::OnCleanNodeTags)
    EVT_COMMAND(wxID_ANY, wxEVT_MANUAL_TAG_LOOKUP_RESULTS, ZoltFrame::OnManualTagLookupResults)
    EVT_COMMAND(wxID_ANY, wxEVT_MANUAL_TAG_LOOKUP_DONE, ZoltFrame::OnManualTagLookupDone)
    EVT_COMMAND(wxID_ANY, wxEVT_AUTO_TAG_LOOKUP_DONE, ZoltFrame::OnAutoTagLookupDone)
    EVT_COMMAND(wxID_ANY, wxEVT_ITEM_TAGS_CHANGED, ZoltFrame::OnItemTagsChanged)
    EVT_MENU(ZoltFrame::ID_UPDATES, ZoltFrame::OnUpdates)
    EVT_MENU(ZoltFrame::ID_EMAIL_SUPPORT, ZoltFrame::OnEmailSupport)
    EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_PHOTO_NODE, ZoltFrame::OnRefreshPhotoNode)
    EVT_COMMAND(wxID_ANY, wxEVT_UPLOAD_FINISHED, ZoltFrame::OnUploadFinished)
    EVT_COMMAND(wxID_ANY, wxEVT_ORDER_PRINTS_UPLOAD_DONE, ZoltFrame::OnOrderPrintsUploadDone)
    EVT_MENU(ZoltFrame::ID_HELP, ZoltFrame::OnHelpCommand)
    EVT_MENU(ZoltFrame::ID_LICENSE, ZoltFrame::OnHelpCommand)
    EVT_MENU(ZoltFrame::ID_TECH_SUPPORT, ZoltFrame::OnHelpCommand)
    EVT_MENU(ZoltFrame::ID_TOUR, ZoltFrame::OnHelpCommand)
    EVT_MENU_RANGE(ID_CAMERA_MODEL_FIRST, ID_CAMERA_MODEL_FIRST + 50, ZoltFrame::OnCameraManual)
    EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_MUSIC_NODE, ZoltFrame::OnRefreshMusicNode)
    EVT_COMMAND(wxID_ANY, wxEVT_WEB_LOGIN_STARTED, ZoltFrame::OnWebActivityStarted)
    EVT_COMMAND(wxID_ANY, wxEVT_WEB_LOADING_STARTED, ZoltFrame::OnWebActivityStarted)
    EVT_COMMAND(wxID_ANY, wxEVT_WEB_ACTIVITY_FINISHED, ZoltFrame::OnWebActivityFinished)
    EVT_COMMAND(wxID_ANY, wxEVT_MAIL_SENDING_STARTED, ZoltFrame::OnMailSendingStarted)
    EVT_COMMAND(wxID_ANY, wxEVT_MAIL_SENDING_FINISHED, ZoltFrame::OnMailSendingFinished)
    EVT_COMMAND(wxID_ANY, wxEVT_STOP_MUSIC_PLAYBACK, ZoltFrame::OnRelayToEnvelope)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_TOOLS_ENABLE, ZoltFrame::OnRelayToEnvelope)
    EVT_COMMAND(wxID_ANY, wxEVT_AUDIO_CD_TOC_READ, ZoltFrame::OnAudioCDEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_AUDIO_CD_INFO_CHANGED, ZoltFrame::OnAudioCDEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_RIP_TRACK_REQUESTED, ZoltFrame::OnAudioCDEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_SINGLE_RIP_ENDED, ZoltFrame::OnAudioCDEvent)
    EVT_MENU(ZoltFrame::ID_BURN_CD, ZoltFrame::OnBurnCD)
    EVT_BUTTON(ZoltFrame::ID_BURN_CD, ZoltFrame::OnBurnCD)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_NEXT_STEP, ZoltFrame::OnBurnNextStep)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_PROGRESS, ZoltFrame::OnCDProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_RIP_PROGRESS, ZoltFrame::OnCDProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_BURN_FINISHED, ZoltFrame::OnBurnFinished)
    EVT_COMMAND(wxID_ANY, wxEVT_RIP_FINISHED, ZoltFrame::OnRipFinished)
    EVT_MENU(ZoltFrame::ID_RIP_CD, ZoltFrame::OnRipCD)
    EVT_BUTTON(ZoltFrame::ID_RIP_CD, ZoltFrame::OnRipCD)
    EVT_COMMAND(wxID_ANY, wxEVT_RIP_STOP_REQUESTED, ZoltFrame::OnRipStopRequested)
    EVT_MENU(ZoltFrame::ID_AUDIO_CD_INFO, ZoltFrame::OnAudioCDInfo)
    EVT_BUTTON(ZoltFrame::ID_AUDIO_CD_INFO, ZoltFrame::OnAudioCDInfo)
    EVT_COMMAND(wxID_ANY, wxEVT_SHOW_AUDIO_CD_INFO, ZoltFrame::OnAudioCDEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_AUDIO_CD_REMOVED, ZoltFrame::OnAudioCDRemoved)
wxEND_EVENT_TABLE()
// clang-format on

ZoltFrame::ZoltFrame(const wxString& title)
{
    // The base class is default-constructed and the window made by Create below, because style,
    // position and size depend on the geometry read here from the settings.
    const FrameGeometry geometry = FrameGeometry::Read(*wxConfigBase::Get());
    long style = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
    if (geometry.IsMaximized())
        style |= wxMAXIMIZE;
    Create(nullptr, wxID_ANY, wxGetTranslation(title), geometry.GetPosition(), geometry.GetClientSize(), style,
           wxS("frame"));
    // ZoltApp::CreateMainFrame sets the top window only after this constructor has returned. Set
    // here as well, the frame can already be found through the application while the rest of it is
    // being built.
    wxTheApp->SetTopWindow(this);

    const ControlsDocument* document = GetControlsDocument();
    // Without the skin document the constructor ends here, with a window that has neither menu bar
    // nor layout and has not been handed to the controller.
    wxCHECK_RET(document, "the skin document is made before the main frame");
    const ControlsDocument& skin = *document;
    const wxColour background = skin.GetColour(FRAME_CONTAINER, wxS("BackgroundColor"));
    if (background.IsOk())
        SetOwnBackgroundColour(background);
    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    // Has to come before the block below, which reads the frame's minimum size.
    skin.GetMinSize(this, FRAME_CONTAINER);
    if (geometry.IsMaximized()) {
        // What a user gets back when un-maximising is no smaller than the
        // skin allows (GTK complains of a window below its minimum) and
        // stands in the middle of the screen. Given as a client size, as
        // FrameGeometry::ApplyTo does: otherwise the toolkit holds the first
        // show until the window manager tells its decorations, and shows the
        // frame from a 1x1 size, which squeezes the menu bar (a Gtk-CRITICAL).
        wxSize normal = GetSize();
        // IncTo raises each dimension by itself: a size of 700x650 with a minimum of 800x600
        // becomes 800x650.
        normal.IncTo(GetMinSize());
        SetClientSize(normal);
        CentreOnScreen();
    }
    BuildMenuBar(true);
    BuildLayout(skin);

    // BuildLayout has made everything handed over here, and Init comes last so that the controller
    // has sizer, tree and photo envelope when it starts. The destructor undoes these calls.
    NodeController* controller = GetNodeController();
    if (controller) {
        controller->SetEnvelopeSizer(m_mainRowSizer);
        controller->SetNodeTree(m_nodeTree);
        controller->SetPhotoEnvelope(m_photoEnvelope);
        controller->Init();
    }
    // Over the frame once it is built and shown, from the event loop, so
    // that an end request meanwhile finds a whole frame to close.
    CallAfter(&ZoltFrame::ShowTutorialAtStart);
    // Before SetMode, because entering the library picks photos whenever there is no current view.
    // Done in the other order, that default would come ahead of the skin's own choice.
    SelectFirstMediaType(skin);
    // The home page opens first only if the skin has a container of mode tools and a home button
    // was found. A home button standing among the media-type tools of a skin without that
    // container still starts in the library.
    SetMode(skin.FindContainer(FRAME_CONTAINER, wxS("ModeTool")) && m_homeButton ? ID_HOME : ID_LIBRARY);
    PushBitmapSizerHandlers(this);
    if (!geometry.IsMaximized())
        geometry.ApplyTo(*this);
    // Last of the construction steps that start work, since both ways of importing need the
    // finished frame: one starts a scan through the controller, the other queues the import
    // dialog's command.
    if (controller && controller->IsStartupScanNeeded())
        StartFirstRunImport();
    CloseSplash();
}

ZoltFrame::~ZoltFrame()
{
    // These go while the controller still has its views; the block below cuts it loose from the
    // frame.
    CloseUploadDialog();
    DeleteTagManager();
    // The application object owns a controller that outlives this window, so each pointer the
    // constructor gave it has to be taken back. A pointer added to the constructor's block needs
    // its counterpart here.
    if (NodeController* controller = GetNodeController()) {
        controller->SetMediaType(0);
        // The windows it points at go with the frame.
        controller->ClearViews();
        controller->SetEnvelopeSizer(nullptr);
        controller->SetNodeTree(nullptr);
        controller->SetPhotoEnvelope(nullptr);
        controller->SetSink(nullptr);
    }
    // The menu manager is owned by the application too. It drops the bar and the frame as command
    // target before both are gone.
    if (MenuManager* menus = GetMenuManagerInstance())
        menus->Init(nullptr, 1, nullptr, nullptr);
    // Asked for without creating one: ZoltApp::SaveConfiguration writes the settings and then
    // deletes the configuration, and a frame that dies later has nowhere to write. For geometry
    // and language to reach the user's file the frame must go before that call.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    FrameGeometry::FromFrame(*this).Write(*config);
    // The canonical name, such as "en_US", is the form ZoltApp::OnInit reads back from the same
    // key at the next start.
    if (const wxLocale* locale = wxGetLocale())
        config->Write(wxS("/Locale"), locale->GetCanonicalName());
}

// Used for the first bar and again by Retranslate after a change of language. The first call
// passes true because there is no earlier bar to take off and delete.
void ZoltFrame::BuildMenuBar(bool first)
{
    auto* bar = new wxMenuBar;
    wxString title;
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->BuildMenuBar(bar, title, FRAME_CONTAINER);
    wxMenuBar* previous = first ? nullptr : GetMenuBar();
    // The old bar is taken off the frame but kept alive for now, because the menu manager still
    // refers to it until Init below.
    if (previous)
        SetMenuBar(nullptr);
    SetMenuBar(bar);
    // Entries that views add through the manager are bound to OnMenuCommand, which finds the
    // view's handler by the entry's id.
    if (MenuManager* menus = GetMenuManagerInstance())
        menus->Init(bar, 1, this, wxCommandEventHandler(ZoltFrame::OnMenuCommand));
    // Only now has the manager moved on to the new bar, so nothing here refers to the old one any
    // longer. On the first call this deletes null, which does nothing.
    delete previous;
}

// The order of the steps matters: the media-type buttons decide which envelopes are made, the mode
// buttons decide whether there is a home page, and the main row must exist before AddEnvelope adds
// to it.
void ZoltFrame::BuildLayout(const ControlsDocument& skin)
{
    auto* frameSizer = new VDBitmapSizer(wxVERTICAL, this, FRAME_CONTAINER);
    SetSizer(frameSizer);

    auto* mediaTypeSizer = new wxBoxSizer(wxHORIZONTAL);
    skin.BuildToolSizer(this, m_mediaTypeTools, mediaTypeSizer, FRAME_CONTAINER, wxS("MediaTypeTool"));
    m_photoTypeButton = FindToolButton(m_mediaTypeTools, ID_PHOTOS);
    m_videoTypeButton = FindToolButton(m_mediaTypeTools, ID_VIDEOS);
    m_musicTypeButton = FindToolButton(m_mediaTypeTools, ID_MUSIC);
    if (NodeController* controller = GetNodeController()) {
        // Bits are added to the controller's mask and not cleared. A skin with photo and music
        // tools sets MASK_PHOTOS and MASK_MUSIC and leaves the video bit as it was.
        int mask = controller->GetMediaMask();
        if (m_photoTypeButton)
            mask |= ZoltNode::MASK_PHOTOS;
        if (m_videoTypeButton)
            mask |= ZoltNode::MASK_VIDEOS;
        if (m_musicTypeButton)
            mask |= ZoltNode::MASK_MUSIC;
        controller->SetMediaMask(mask);
    }

    // There are two layouts. With a container of mode tools these take the top bar and the
    // media-type tools stand above the tree; without it the media-type tools take the top bar, and
    // the mode buttons are looked for among them. Either way mediaTypeSizer is added to exactly
    // one parent, which then owns it.
    const bool hasModeTool = skin.FindContainer(FRAME_CONTAINER, wxS("ModeTool")) != nullptr;
    wxSizer* leftCell = hasModeTool ? BuildModeToolBar(skin) : mediaTypeSizer;
    if (!hasModeTool)
        TakeModeButtons(m_mediaTypeTools);
    // One page window serves home, share, workshop and the site browser. For a skin with none of
    // these three buttons the pointer stays null, which is why its uses test it first.
    if (m_homeButton || m_shareButton || m_workshopButton)
        m_homePage = new HomePage(this, ID_HOME_PAGE);

    auto* rightCell = new wxBoxSizer(wxHORIZONTAL);
    // The cell is added to the top bar even when no logo is found; it is then empty and takes no
    // width.
    AddFrillsLogo(rightCell, skin);
    // The tools' cell takes what the logo leaves: in equal halves the last
    // mode tool was squeezed to nothing in a narrow window.
    auto* topBar = new wxFlexGridSizer(2, 0, 0);
    topBar->AddGrowableCol(0);
    m_topBarSizer = topBar;
    m_topBarSizer->Add(leftCell, 1, wxEXPAND);
    m_topBarSizer->Add(rightCell, 0, wxALIGN_RIGHT);
    frameSizer->Add(m_topBarSizer, 0, wxEXPAND);

    // Tree column first, envelopes after it: the order of adding is the order from left to right.
    // SetMode hides and shows this row as one item.
    m_mainRowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_nodeTree = new NodeTree(this, ID_NODE_TREE, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxTRANSPARENT_WINDOW, wxS("NodeTree"));
    m_treeColumnSizer = new VDBitmapSizer(wxVERTICAL, this, wxS("TreeCtl"));
    if (hasModeTool)
        m_treeColumnSizer->Add(mediaTypeSizer, 0, wxEXPAND);
    m_treeColumnSizer->Add(m_nodeTree, 1, wxEXPAND);
    m_mainRowSizer->Add(m_treeColumnSizer, 0, wxEXPAND);

    const long envelopeStyle = wxBORDER_NONE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE;
    // An envelope is made only for a media type whose button the skin has, so any of the three
    // pointers may stay null.
    if (m_photoTypeButton) {
        m_photoEnvelope = new PhotoEnvelope(this, ID_PHOTO_ENVELOPE, wxDefaultPosition, wxDefaultSize, envelopeStyle,
                                            wxS("PhotoEnvelope"));
        AddEnvelope(m_photoEnvelope, ContentItem::MEDIA_PHOTO, m_photoTypeButton);
    }
    if (m_videoTypeButton) {
        m_videoEnvelope = new VideoEnvelope(this, ID_VIDEO_ENVELOPE, wxDefaultPosition, wxDefaultSize, envelopeStyle,
                                            wxS("VideoEnvelope"));
        AddEnvelope(m_videoEnvelope, ContentItem::MEDIA_VIDEO, m_videoTypeButton);
    }
    if (m_musicTypeButton) {
        m_musicEnvelope = new MusicEnvelope(this, ID_MUSIC_ENVELOPE, wxDefaultPosition, wxDefaultSize, envelopeStyle,
                                            wxS("MusicEnvelope"));
        AddEnvelope(m_musicEnvelope, ContentItem::MEDIA_MUSIC, m_musicTypeButton);
    }

    // Main row and home page both stretch with proportion 1. SetMode shows one and hides the
    // other, so that the visible one gets the whole height below the top bar; with both visible
    // they would share it.
    frameSizer->Add(m_mainRowSizer, 1, wxEXPAND);
    if (m_homePage)
        frameSizer->Add(m_homePage, 1, wxEXPAND);
}

wxSizer* ZoltFrame::BuildModeToolBar(const ControlsDocument& skin)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    skin.BuildToolSizer(this, m_modeTools, sizer, FRAME_CONTAINER, wxS("ModeTool"));
    TakeModeButtons(m_modeTools);
    return sizer;
}

void ZoltFrame::TakeModeButtons(const ToolItemList& tools)
{
    // All five pointers are set anew from this one list, so a button that is not in it becomes
    // null, even if an earlier call had found it.
    m_homeButton = FindToolButton(tools, ID_HOME);
    m_libraryButton = FindToolButton(tools, ID_LIBRARY);
    m_shareButton = FindToolButton(tools, ID_SHARE);
    m_workshopButton = FindToolButton(tools, ID_WORKSHOP);
    m_siteBrowserButton = FindToolButton(tools, ID_SITE_BROWSER);
}

void ZoltFrame::AddFrillsLogo(wxSizer* sizer, const ControlsDocument& skin)
{
    const wxXmlNode* frills = skin.FindContainer(FRAME_CONTAINER, wxS("Frills"));
    const wxString logo = frills ? frills->GetAttribute(wxS("Logo")) : wxString();
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    // No "Frills" container, no logo name, no graphics folder, or below a picture that does not
    // load: in each case the frame simply has no logo, and nothing is reported here.
    if (logo.empty() || !folder)
        return;
    const wxString path = folder->FindGraphicsFile(logo);
    wxBitmap bitmap;
    if (!LoadSkinBitmap(bitmap, path))
        return;
    // The cell holding it stands at the right of the top bar.
    sizer->Add(new wxStaticBitmap(this, ID_LOGO, bitmap, wxDefaultPosition, wxDefaultSize, 0, wxS("staticBitmap")));
}

void ZoltFrame::AddEnvelope(EnvelopeBase* envelope, int mediaType, VDBitmapButton* button)
{
    // The envelopes share the row with equal proportions, so the one in view fills the space
    // beside the tree as long as the others are hidden.
    m_mainRowSizer->Add(envelope, 1, wxEXPAND);
    if (NodeController* controller = GetNodeController())
        controller->AddView(mediaType, button, envelope);
}

void ZoltFrame::SelectFirstMediaType(const ControlsDocument& skin)
{
    int id = 0;
    // The skin may name the tool to start with; photos serve when it does not.
    if (!skin.GetMediaTypeToolId(id))
        id = ID_PHOTOS;
    NodeController* controller = GetNodeController();
    // An id that belongs to no media type selects nothing here. SetMode then falls back to photos
    // when the library is first shown without a current view.
    if (controller && MediaTypeOfTool(id) != 0)
        controller->SetMediaType(MediaTypeOfTool(id));
}

void ZoltFrame::StartFirstRunImport()
{
    const ControlsDocument* skin = GetControlsDocument();
    MediaImportData data;
    // Without a usable description of the start-up scan in the skin, the user is asked through the
    // import dialog instead.
    if (!ReadStartupScan(skin ? skin->FindContainer(wxS("ImportMedia")) : nullptr, data)) {
        m_firstImportByDialog = true;
        // Queued, not called: the constructor is still running, and a modal dialog should open
        // from the event loop over a finished frame. The flag set above tells OnImportMedia that
        // this dialog is the first import. The queue takes over the new event.
        wxQueueEvent(GetEventHandler(), new wxCommandEvent(wxEVT_BUTTON, ID_IMPORT_MEDIA));
        return;
    }
    data.m_firstImport = true;
    if (NodeController* controller = GetNodeController())
        controller->StartImportScan(data);
}

void ZoltFrame::OnImportMedia(wxCommandEvent& event)
{
    // The splash would otherwise cover the message or the dialog that follows.
    CloseSplash();
    // Said before any folder is chosen: nothing could go in.
    const LibraryDatabase* library = GetLibraryDatabase();
    if (library && library->IsReadOnly()) {
        ShowMessageBox(library->DescribeReadOnly(), _("Import"), wxOK | wxICON_INFORMATION);
        return;
    }
    // Read and cleared in one step, so that an import the user opens later is not taken for the
    // first one. The return for a read-only library above leaves the flag as it is.
    const bool firstImport = std::exchange(m_firstImportByDialog, false);
    // The general command and those for photos, videos and music share this handler. The dialog is
    // told which one opened it by the id less 5999, so renumbering these ids changes what it
    // receives.
    DlgImportMedia dialog(event.GetId() - 5999, this, wxID_ANY);
    // Any result other than 5100 counts as closed without a choice.
    const bool chosen = dialog.ShowModal() == 5100;
    NodeController* controller = GetNodeController();
    if (!controller)
        return;
    if (!chosen) {
        // Closed by an end request, the dialog comes back at the next start.
        const auto* app = dynamic_cast<ZoltApp*>(wxTheApp);
        if (firstImport && !(app && app->IsEndRequested()))
            controller->DeclineFirstImport();
        return;
    }
    // The dialog knows nothing of the first import, so the mark is added to its data here, as
    // StartFirstRunImport does for a scan without the dialog.
    MediaImportData data = dialog.GetImportData();
    data.m_firstImport = firstImport;
    controller->StartImportScan(data);
}

void ZoltFrame::OnAbout(wxCommandEvent&)
{
    const wxString name = wxConfigBase::Get()->Read(wxS("/AppName"), wxS("Zolt Manager"));
    // Only the words before the name are looked up for translation; the name is shown as the
    // settings give it.
    AboutDialog dialog(this, wxGetTranslation(wxS("About ")) + name, wxSize(400, 500));
    CentreWhenShown(&dialog, wxBOTH | wxCENTRE_ON_SCREEN);
    dialog.ShowModal();
}

void ZoltFrame::OnWebTest(wxCommandEvent&)
{
    (new WebTest(this))->Show();
}

void ZoltFrame::OnTutorial(wxCommandEvent&)
{
    ShowTutorial();
}

void ZoltFrame::ShowTutorialAtStart()
{
    // Not when the user chose at the library's check to quit, nor when the
    // program is ending already.
    const LibraryDatabase* library = GetLibraryDatabase();
    const auto* app = dynamic_cast<ZoltApp*>(wxTheApp);
    const NodeController* controller = GetNodeController();
    if ((library && library->IsQuitChosen()) || (app && app->IsEndRequested()) ||
        (controller && controller->IsClosing()))
        return;
    // A missing setting counts as "yes". Any other value, "Yes" included, skips the tutorial at
    // start, while the menu command still opens it.
    if (wxConfigBase::Get()->Read(wxS("/ShowTutorial"), wxS("yes")) == wxS("yes")) {
        ShowTutorial();
        // A browser shown while the tutorial was up (the home page, once its
        // page has loaded) is drawn only where the window system reports the
        // tutorial's area uncovered; the rest of it would stay black.
        Refresh();
    }
}

// Fills in the skin's tutorial template, writes the result to a temporary folder, shows it in a
// modal browser and removes it again. Returns the dialog's result, or 0 when nothing was shown:
// without a template this happens silently, after a failed write with a message.
int ZoltFrame::ShowTutorial()
{
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    if (!graphics)
        return 0;
    const wxString templatePath = graphics->FindGraphicsFile(wxS("tutorial.html"), wxS("html"));
    wxString page;
    {
        // Muted only for this block: a skin without a tutorial is no error worth telling the user.
        wxLogNull quiet;
        wxFFile file(templatePath, "r");
        if (!file.IsOpened() || !file.ReadAll(&page, wxConvAuto()))
            return 0;
    }
    // The page reads only the "tshow" value of the movie's address.
    const wxString movie = graphics->FindGraphicsFile(wxS("tutorial.swf"), wxS("html"));
    const wxString show = wxConfigBase::Get()->Read(wxS("/ShowTutorial"), wxS("yes"));
    // With the movie at /skin/html/tutorial.swf and the setting "yes", the placeholder becomes
    // /skin/html/tutorial.swf?tshow=yes.
    page.Replace(wxS("<swf_path>"), movie + wxS("?tshow=") + show);

    // Shown from a folder of its own in the temporary folder, which the run
    // may write also when the home cannot be written.
    const WriteFailureWatch watch;
    const wxString folder = MakeTempFolder();
    if (folder.empty())
        NoteWriteFailure(errno, wxFileName::GetTempDir(), true);
    // Without a folder this path is not written to; it only serves the message below, which names
    // the cause of the failure.
    const wxString path = JoinPath(folder, wxS("VDTUTORIAL.html"));
    bool written = false;
    if (!folder.empty()) {
        ReplacingFileStream out(path);
        // The buffer is held in a variable because the pointer and length passed to Write are only
        // good while it lives.
        const wxScopedCharBuffer text = page.utf8_str();
        out.Write(text.data(), text.length());
        // The page counts as written only when Commit says so. The stream's block ends before the
        // browser is given the path.
        written = out.Commit();
    }
    if (!written) {
        // Removes the folder only if it is empty, so the failed write has to have left no file in
        // it for this to succeed.
        if (!folder.empty())
            wxRmdir(folder);
        CloseSplash();
        ShowMessageBox(wxString::Format(_("The tutorial cannot be shown: %s."), watch.DescribeCause(path)),
                       _("Tutorial"), wxOK | wxICON_WARNING, this);
        return 0;
    }
    CloseSplash();
    int result;
    {
        // The dialog has a block of its own so that the browser is gone before the page it shows
        // is deleted.
        WebBrowserDialog dialog(nullptr, WebBrowserDialog::ID_DIALOG, wxGetTranslation(wxS("Tutorial")),
                                wxDefaultPosition, wxSize(1100, 620), WebBrowserDialog::DEFAULT_STYLE);
        dialog.LoadUrl(wxS("file://") + path);
        result = dialog.ShowModal();
    }
    // File before folder: wxRmdir refuses a folder that still holds something.
    wxRemoveFile(path);
    wxRmdir(folder);
    return result;
}

void ZoltFrame::OnMediaImportDone(wxCommandEvent& event)
{
    // The sender hands over the text with the event. Taking it into a unique_ptr at once frees it
    // on every path; null means that the import met no problem.
    std::unique_ptr<wxString> problem(static_cast<wxString*>(event.GetClientData()));
    if (NodeController* controller = GetNodeController()) {
        controller->OnImportScanDone();
        // What the import found gone from disk leaves the views too.
        controller->ForgetDroppedItems();
    }
    // Comes last because the message box runs an event loop of its own, and by then the controller
    // has already closed the import and brought the views up to date.
    if (problem)
        ShowMessageBox(*problem, _("Import"), wxOK | wxICON_WARNING, this);
}

void ZoltFrame::OnVdgoCommand(wxCommandEvent& event)
{
    // Words are compared in upper case, while the unchanged text goes to the functions that read
    // arguments from it. OpenUploadWizardFor and HandleToolWord are asked inside a condition: when
    // one of them takes the word, the later tests are skipped. A word that nobody knows does
    // nothing.
    const wxString word = event.GetString().Upper();
    NodeController* controller = GetNodeController();
    if (word == wxS("VDGO:MANAGEPHOTOS") || word == wxS("VDGO:MANAGEVIDEOS")) {
        SetMode(ID_LIBRARY);
        if (controller)
            controller->SetMediaType(word == wxS("VDGO:MANAGEPHOTOS") ? ContentItem::MEDIA_PHOTO
                                                                      : ContentItem::MEDIA_VIDEO);
        // SetMode does this only when the mode really changes, and the media type set after it may
        // have switched to another view.
        KeepKeyboardShown();
    } else if (word == wxS("VDGO:SITEBROWSER")) {
        SetMode(ID_SITE_BROWSER);
    } else if (word == wxS("VDGO:GETPHOTOS")) {
        // Handled directly with an event made for the purpose, so GetMediaFromDevice runs before
        // this handler returns, just as if its button had been pressed.
        wxCommandEvent getMedia(wxEVT_BUTTON, ID_GET_MEDIA);
        GetMediaFromDevice(getMedia);
    } else if (OpenUploadWizardFor(word) || HandleToolWord(word, event.GetString())) {
    } else if (word == wxS("VDGO:CAMERAMANUALS")) {
        ChooseCameraManual();
    } else if (word == wxS("VDGO:TOUR")) {
        OpenWebHelp(wxS("Tour"), _("Product Tour"));
    } else if (word.StartsWith(wxS("VDGO:HTML"))) {
        OpenHtmlPage(event.GetString());
    } else if (word == wxS("VDGO:RECORDINGS")) {
        OpenRecordingsFolder();
    }
}

void ZoltFrame::OpenHtmlPage(const wxString& commandText)
{
    // "VDGO:HTML:help.html:800:600" gives five pieces, with the page third, then width and height.
    // The null escape character turns off backslash escapes, so a backslash in the name stays in
    // its piece and IsPlainFileName can refuse it.
    const wxArrayString pieces = wxSplit(commandText, wxS(':'), wxS('\0'));
    if (pieces.size() < 3 || !IsPlainFileName(pieces[2]))
        return;
    long width = -1;
    long height = -1;
    // Reset on failure because ToLong may store the leading digits and still fail, as it does for
    // "800px".
    if (pieces.size() > 3 && !pieces[3].ToLong(&width))
        width = -1;
    if (pieces.size() > 4 && !pieces[4].ToLong(&height))
        height = -1;
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    const wxString html = JoinPath(GetGraphicsFolder(), wxS("html"));
    wxString path;
    // A page in the language's own folder wins over the general one of the same name, which is
    // looked for only when this finds nothing.
    if (graphics && !graphics->GetLanguage().empty())
        path = FindFileNoCase(JoinPath(html, graphics->GetLanguage()), pieces[2]);
    if (path.empty())
        path = FindFileNoCase(html, pieces[2]);
    if (path.empty()) {
        wxLogDebug("No page %s in %s", pieces[2], html);
        return;
    }
    // Zero, negative, missing and unreadable sizes all become the toolkit's default.
    // "VDGO:HTML:help.html:800" opens 800 wide with a default height.
    const wxSize size(width > 0 ? int(width) : wxDefaultCoord, height > 0 ? int(height) : wxDefaultCoord);
    auto* page = new WebBrowserFrame(this, wxID_ANY, wxString(), wxDefaultPosition, size,
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    page->LoadUrl(wxS("file://") + path);
    ShowToolWindow(page);
}

void ZoltFrame::OpenRecordingsFolder()
{
    const wxString folder = GetRecordingsFolder();
    if (!folder.empty())
        OpenFolder(folder);
}

void ZoltFrame::OnContentListUpdated(wxCommandEvent& event)
{
    // The node in the event is only passed along. Unlike the text in OnMediaImportDone it is not
    // owned by the event, so it must not be deleted here.
    if (NodeController* controller = GetNodeController())
        controller->RefreshCurrentView(event.GetInt(), static_cast<ZoltNode*>(event.GetClientData()));
}

void ZoltFrame::OnGetMediaItems(wxCommandEvent& event)
{
    // Takes the same path as OnContentListUpdated, but with 0 in place of the event's number.
    if (NodeController* controller = GetNodeController())
        controller->RefreshCurrentView(0, static_cast<ZoltNode*>(event.GetClientData()));
}

void ZoltFrame::CloseSplash()
{
    if (auto* app = dynamic_cast<ZoltApp*>(wxTheApp))
        app->CloseSplash();
}

void ZoltFrame::SetMode(int mode)
{
    // Choosing the current mode again does nothing at all, so code that needs a refresh of the
    // view or the focus must ask for it separately, as OnVdgoCommand does.
    if (m_mode == mode)
        return;
    // Holds back drawing until the function returns, so that the user does not see the steps
    // between the hiding of one part and the showing of the next.
    wxWindowUpdateLocker noUpdates(this);
    m_mode = mode;
    // The page is chosen before its window is shown. The site browser is started further down
    // instead, once the window is visible.
    if (m_homePage && (mode == ID_HOME || mode == ID_SHARE || mode == ID_WORKSHOP))
        m_homePage->ShowPage(mode);
    UpdateModeButtons(mode);
    wxSizer* sizer = GetSizer();
    NodeController* controller = GetNodeController();
    switch (mode) {
    case ID_HOME:
        if (m_homePage)
            sizer->Show(m_homePage, true);
        // Home takes the whole frame, top bar included; the other modes keep the bar, through
        // which the user gets from one to the next.
        sizer->Show(m_topBarSizer, false);
        sizer->Show(m_mainRowSizer, false, true);
        if (controller)
            controller->DeactivateCurrentView();
        break;
    case ID_SITE_BROWSER:
    case ID_SHARE:
    case ID_WORKSHOP:
        // These three share the home page's window and differ only in what it displays, so the
        // library's row goes and its current view is deactivated.
        sizer->Show(m_mainRowSizer, false);
        if (controller)
            controller->DeactivateCurrentView();
        sizer->Show(m_topBarSizer, true);
        if (m_homePage) {
            sizer->Show(m_homePage, true);
            if (mode == ID_SITE_BROWSER)
                m_homePage->ShowSiteBrowser();
        }
        break;
    case ID_LIBRARY:
        if (m_homePage) {
            // The page is emptied before its window is hidden.
            m_homePage->ShowEmptyPage();
            sizer->Show(m_homePage, false);
        }
        sizer->Show(m_topBarSizer, true);
        // The recursive show reaches everything in the row, the tree column and the envelopes
        // included. The column must therefore be hidden again afterwards when the view is full,
        // and ShowCurrentView also has to run after this.
        sizer->Show(m_mainRowSizer, true, true);
        ShowTreeColumn(!controller || !controller->IsFullView());
        if (controller) {
            // Without a current view there would be nothing to show; photos are the default, as in
            // SelectFirstMediaType.
            if (!controller->HasCurrentView())
                controller->SetMediaType(ContentItem::MEDIA_PHOTO);
            controller->ShowCurrentView();
        }
        m_mainRowSizer->Layout();
        break;
    default:
        break;
    }
    // One layout pass after all items have been shown or hidden, since Show on a sizer does not
    // move anything by itself.
    sizer->Layout();
    KeepKeyboardShown();
}

// Hiding a part of the frame can leave the keyboard focus in a window nobody sees, or nowhere. In
// library mode it then moves into the current envelope.
void ZoltFrame::KeepKeyboardShown()
{
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    const wxWindow* focus = wxWindow::FindFocus();
    // A focus window that is visible on screen is left alone, so a user typing elsewhere in the
    // frame is not interrupted.
    if (m_mode == ID_LIBRARY && envelope && !(focus && focus->IsShownOnScreen()))
        envelope->FocusView();
}

void ZoltFrame::UpdateModeButtons(int mode)
{
    const std::pair<VDBitmapButton*, int> buttons[] = {{m_homeButton, ID_HOME},
                                                       {m_libraryButton, ID_LIBRARY},
                                                       {m_shareButton, ID_SHARE},
                                                       {m_workshopButton, ID_WORKSHOP},
                                                       {m_siteBrowserButton, ID_SITE_BROWSER}};
    // At most one button ends up selected, and buttons the skin does not have are passed over.
    for (const auto& button : buttons)
        if (button.first)
            button.first->SetSelected(button.second == mode);
}

void ZoltFrame::OnMenuCommand(wxCommandEvent& event)
{
    // A command the view did not take travels up its parents back to this
    // frame, which already had its turn: it ends here.
    if (&event == m_routedCommand)
        return;
    // The frame's own entries come first; the rest belong to the view that
    // put the menu on the bar.
    if (SearchEventTable(const_cast<wxEventTable&>(sm_eventTable), event))
        return;
    MenuManager* menus = GetMenuManagerInstance();
    wxEvtHandler* handler = menus ? menus->GetHandler(event.GetId()) : nullptr;
    // An id that neither the frame's table nor the manager knows is dropped here.
    if (!handler)
        return;
    // A handler may run a nested event loop that routes another command.
    wxEvent* const outer = m_routedCommand;
    m_routedCommand = &event;
    handler->ProcessEvent(event);
    // Put back, not cleared: when the nested command is done, the outer one may still travel up to
    // this frame and must be recognised as already routed.
    m_routedCommand = outer;
}

void ZoltFrame::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

// Taking the event without Skip keeps the toolkit's default erasing from running.
void ZoltFrame::OnEraseBackground(wxEraseEvent&)
{
}

void ZoltFrame::OnSize(wxSizeEvent& event)
{
    // The home page is given the frame's new size directly, ahead of the layout.
    if (m_homePage)
        m_homePage->SetSize(event.GetSize());
    // Without Skip the toolkit's own size handling, which lays out the sizers, would not run.
    event.Skip();
}

void ZoltFrame::OnCloseWindow(wxCloseEvent& event)
{
    NodeController* controller = GetNodeController();
    // The workers have to be stopped before the window goes. The flag is true for a close by the
    // user, so running jobs may be asked about, and false after CloseWithoutQuestions.
    if (controller && !controller->StopAllThreads(m_askRunningJobs)) {
        // A worker refused: the frame stays, even when the close was forced.
        if (event.CanVeto())
            event.Veto();
        // Returning without Skip is what keeps the window: the default handler, which would
        // destroy it, does not run. Veto only tells the caller of Close, and may be called only if
        // the close allows it.
        return;
    }
    // Passes the event on to the toolkit's default handler, which destroys the frame.
    event.Skip();
}

void ZoltFrame::CloseWithoutQuestions()
{
    // Set before Close, because Close runs OnCloseWindow at once and that reads the flag.
    m_askRunningJobs = false;
    Close(true);
}

void ZoltFrame::OnQuit(wxCommandEvent&)
{
    // A forced close still goes through OnCloseWindow, so running jobs are asked about as usual
    // and a refusal keeps the frame open.
    Close(true);
}

void ZoltFrame::OnMode(wxCommandEvent& event)
{
    SetMode(event.GetId());
}

void ZoltFrame::OnMediaType(wxCommandEvent& event)
{
    // The library comes first, so that choosing a media type from the home page or the site
    // browser also brings its view up.
    SetMode(ID_LIBRARY);
    if (NodeController* controller = GetNodeController())
        controller->SetMediaType(MediaTypeOfTool(event.GetId()));
}

void ZoltFrame::OnFullView(wxCommandEvent&)
{
    NodeController* controller = GetNodeController();
    // The current envelope is asked for only when there is a current view; other handlers here use
    // the same test.
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    // Only the envelope is told here. The controller's own flag and the tree column follow in
    // OnFullViewToggled, when the event of the change arrives.
    if (envelope)
        envelope->SetFullView(!controller->IsFullView(), false);
}


void ZoltFrame::ShowTreeColumn(bool show)
{
    // The whole column goes, so that its frame leaves no strip behind.
    if (!m_treeColumnSizer || !m_mainRowSizer)
        return;
    // Called from SetMode and OnFullViewToggled, both of which lay the window out afterwards;
    // nothing moves here.
    m_treeColumnSizer->ShowItems(show);
    m_mainRowSizer->Show(m_treeColumnSizer, show);
}

void ZoltFrame::OnFullViewToggled(wxCommandEvent& event)
{
    const bool fullView = event.GetInt() > 0;
    if (NodeController* controller = GetNodeController())
        controller->SetFullView(fullView);
    // The tree makes room for the full view and returns with the normal one.
    ShowTreeColumn(!fullView);
    Layout();
}

// Collects plain values for DecideFrameCommand, so that the rules need no access to windows or
// nodes. Parts that do not exist leave their fields at the defaults.
FrameCommandState ZoltFrame::GetCommandState() const
{
    FrameCommandState state;
    state.mode = m_mode;
    state.tagLookupRunning = m_tagManager && m_tagManager->IsLookupRunning();
    state.lookupWindowOpen = m_lookupWindow.get() != nullptr;
    if (const AppState* app = GetAppState())
        state.toolWindows = app->GetToolWindowCount();
    NodeController* controller = GetNodeController();
    state.hasController = controller != nullptr;
    if (controller) {
        state.importRunning = controller->IsMediaRunActive();
        state.fullView = controller->IsFullView();
        EnvelopeBase* envelope = controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
        state.hasCurrentEnvelope = envelope != nullptr;
        // The test for null is needed: with no current envelope and no video envelope, two null
        // pointers would compare equal and the answer would be true.
        state.currentIsVideoEnvelope = envelope && envelope == m_videoEnvelope;
        if (envelope)
            state.currentList = DescribeList(envelope->GetContentList());
    }
    // Described apart from the current list, since the photo envelope may exist while another view
    // is shown. When it is the current one, both entries describe the same list.
    if (m_photoEnvelope) {
        state.hasPhotoEnvelope = true;
        state.photoList = DescribeList(m_photoEnvelope->GetContentList());
        state.thumbnailViewActive = m_photoEnvelope->IsThumbnailViewActive();
        state.showingTitles = m_photoEnvelope->IsShowingTitles();
    }
    return state;
}

void ZoltFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    // The state is gathered afresh for each update event, so the answer follows the views without
    // any notice from them.
    const std::optional<FrameCommandAnswer> answer = DecideFrameCommand(event.GetId(), GetCommandState());
    // The event table sends a whole range of ids here. One that the rules do not know is passed on
    // for another handler to answer.
    if (!answer) {
        event.Skip();
        return;
    }
    event.Enable(answer->enabled);
    // An answer without a check state leaves the mark as it is; one that holds false takes the
    // mark away.
    if (answer->checked)
        event.Check(*answer->checked);
    // The envelope alone: what it lets through would come back here.
    if (answer->askVideoEnvelope && m_videoEnvelope)
        m_videoEnvelope->GetEventHandler()->ProcessEventLocally(event);
}

void ZoltFrame::OnLanguage(wxCommandEvent&)
{
    const wxString name = AskUserLanguage();
    if (name.empty())
        return;
    const wxLocale* current = wxGetLocale();
    // Choosing the language already in use rebuilds nothing.
    if (current && current->GetCanonicalName() == name)
        return;
    // The new catalogue has to be in place before Retranslate, which looks up every text again.
    InstallProgramLocale(name);
    Retranslate();
}

void ZoltFrame::Retranslate()
{
    // The new bar comes first, because the envelopes then bring their menus up to date on it.
    BuildMenuBar(false);
    NodeController* controller = GetNodeController();
    EnvelopeBase* current = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    // The current envelope is left out here and has its turn after the others, so the view on
    // screen is the last to touch the menus. The cast gives the braced list a single element type,
    // and envelopes the skin does not have are skipped as null.
    for (EnvelopeBase* envelope : {static_cast<EnvelopeBase*>(m_photoEnvelope), m_videoEnvelope, m_musicEnvelope})
        if (envelope && envelope != current)
            envelope->UpdateMenus();
    if (current)
        current->UpdateMenus();
    if (m_nodeTree)
        m_nodeTree->RefreshTree();
    if (m_homePage)
        m_homePage->ReloadPage();
    // The same lookup as in the constructor, with the application's name as the untranslated text.
    SetTitle(wxGetTranslation(wxTheApp->GetAppName()));
    RetranslateWindowTree(this);
}

void ZoltFrame::OnPreferences(wxCommandEvent&)
{
    ShowMessageBox(wxS("Place holder function for the user's preferences property sheet"), wxS("Message"),
                   wxOK | wxCENTRE);
}

void ZoltFrame::OnCreateAlbum(wxCommandEvent&)
{
    if (NodeController* controller = GetNodeController())
        controller->CreateAlbum();
}

void ZoltFrame::OnRemoveAlbum(wxCommandEvent&)
{
    if (NodeController* controller = GetNodeController())
        controller->DeleteSelectedAlbum();
}

void ZoltFrame::OnAddToAlbum(wxCommandEvent&)
{
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    ZoltNode* owner = list ? list->GetOwner() : nullptr;
    if (!owner)
        return;
    // The node asks for the album with the first item, and the answer
    // serves the others; they join it in the list's order.
    wxString album;
    // The items come from a copy made before the loop, so the album's question, or changes to the
    // shown list while it is open, do not disturb the counting.
    const std::unique_ptr<ContentList> shown = CloneShownSelection(list, envelope->GetView());
    for (int i = 0; i < shown->GetCount(); ++i) {
        // The first refusal ends the run. Items added before it stay in the album.
        if (!owner->AddToAlbum(list->GetMediaType(), album, shown->GetItem(i)->GetPath()))
            break;
    }
}

void ZoltFrame::OnUpdates(wxCommandEvent&)
{
    DlgUpdates dialog;
    dialog.ShowModal();
}

void ZoltFrame::OnEmailSupport(wxCommandEvent&)
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* support = skin ? skin->FindContainer(wxS("EmailSupport")) : nullptr;
    bool hasRecipient = false;
    const wxString recipient = ElementText(support, wxS("EmailTo"), hasRecipient);
    // A skin without the support container or without a recipient element makes this command do
    // nothing.
    if (!hasRecipient)
        return;
    bool hasBody = false;
    wxString body = ElementText(support, wxS("BodyText"), hasBody);
    // Added on a new line after the skin's text, for example "Product version: 2.1 (build 34)".
    // Without a body element the mail starts empty, with no version in it.
    if (hasBody)
        body += wxS("\n") + wxString::Format(wxS("%s %s (%s %s)"), wxGetTranslation(wxS("Product version:")),
                                             GetProductVersion(), wxGetTranslation(wxS("build")), GetBuildNumber());
    // Nothing is shown either way: the user sees the mail program open, or not.
    SendMailViaClient(recipient, wxString(), wxArrayString(), body);
}

void ZoltFrame::OnRefreshPhotoNode(wxCommandEvent& event)
{
    auto* node = static_cast<ZoltNode*>(event.GetClientData());
    NodeController* controller = GetNodeController();
    // An event without a node is ignored. The node is borrowed from the sender and handed on to
    // the controller, as in OnRefreshMusicNode.
    if (node && controller)
        controller->AddAlbumItem(node, event.GetString(), ContentItem::MEDIA_PHOTO, true);
}

void ZoltFrame::OnRefreshMusicNode(wxCommandEvent& event)
{
    auto* node = static_cast<ZoltNode*>(event.GetClientData());
    NodeController* controller = GetNodeController();
    if (node && controller)
        controller->AddAlbumItem(node, event.GetString(), ContentItem::MEDIA_MUSIC, true);
}

void ZoltFrame::OnWebActivityStarted(wxCommandEvent& event)
{
    // Login and loading both arrive here, and both may come before a single finish. The flag pairs
    // one BeginBusy with one EndBusy: login, loading, finish gives one of each.
    if (!m_webBusy) {
        GetUserInterface().BeginBusy();
        m_webBusy = true;
    }
    if (!m_nodeTree)
        return;
    // The panel is shown first and asked for afterwards, and a missing one is tolerated.
    m_nodeTree->ShowWebProgress(true);
    // The queue deletes the event it is given, while this one still belongs to its sender, so the
    // panel gets a copy.
    if (WebProgress* panel = m_nodeTree->GetWebProgress())
        wxQueueEvent(panel, event.Clone());
}

void ZoltFrame::OnWebActivityFinished(wxCommandEvent&)
{
    // A finish that follows no start must not end a busy state begun elsewhere.
    if (m_webBusy) {
        GetUserInterface().EndBusy();
        m_webBusy = false;
    }
    if (m_nodeTree)
        m_nodeTree->ShowWebProgress(false);
}

void ZoltFrame::OnMailSendingStarted(wxCommandEvent& event)
{
    if (!m_nodeTree)
        return;
    m_nodeTree->ShowMailProgress(true);
    // The panel gets its own copy, as in OnWebActivityStarted. Sending mail sets no busy state, so
    // there is nothing to balance at the end.
    if (MailProgress* panel = m_nodeTree->GetMailProgress())
        wxQueueEvent(panel, event.Clone());
}

void ZoltFrame::OnMailSendingFinished(wxCommandEvent&)
{
    if (m_nodeTree)
        m_nodeTree->ShowMailProgress(false);
}

void ZoltFrame::OnRelayToEnvelope(wxCommandEvent& event)
{
    NodeController* controller = GetNodeController();
    // With no current view the event ends here unanswered.
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    // The envelope alone: what it lets through would come back here.
    if (envelope)
        envelope->GetEventHandler()->ProcessEventLocally(event);
}
