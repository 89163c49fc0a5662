#pragma once
// The program's one top-level window, built from the skin's "Frame"
// container: a top bar (mode tools, or the media-type tools, and a logo),
// the HTML home page, and a main row of the node tree column and one
// envelope per media type, of which the node controller shows one. It shows
// one mode at a time (home, library, share, workshop, site browser), asks
// the worker threads before it closes and keeps its geometry in the
// configuration. GUI thread.

#include "core/ContentList.h"
#include "ui/ToolItem.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

class ControlsDocument;
class EnvelopeBase;
struct FrameCommandState;
class PhotoEnvelope;
class HomePage;
class MultiFingerprintManager;
class NodeController;
class NodeAudioCD;
class NodeTree;
class DlgCopyMediaToDevice;
class DlgGetMediaFromDevice;
class VDBitmapButton;

class ZoltFrame : public wxFrame
{
public:
    enum
    {
        ID_PHOTO_ENVELOPE = 6000,
        ID_NODE_TREE = 6004,
        ID_HOME_PAGE = 6009,
        ID_MUSIC_ENVELOPE = 6022,
        ID_VIDEO_ENVELOPE = 6199,
        ID_LOGO = 5105,
        ID_PHOTOS = 6108,
        ID_VIDEOS = 6109,
        ID_MUSIC = 6177,
        ID_QUIT = 6119,
        ID_IMPORT_MEDIA = 6125,
        ID_IMPORT_PHOTOS = 6183,
        ID_IMPORT_VIDEOS = 6184,
        ID_IMPORT_MUSIC = 6185,
        ID_HOME = 6135,
        ID_LIBRARY = 6136,
        ID_SHARE = 6137,
        ID_WORKSHOP = 6138,
        ID_SITE_BROWSER = 6160,
        ID_FULL_VIEW = 6708,
        ID_LANGUAGE = 6121,
        ID_PREFERENCES = 6122,
        ID_CREATE_ALBUM = 6123,
        ID_REMOVE_ALBUM = 6124,
        ID_ADD_TO_ALBUM = 6187,
        ID_CLEAN_TAGS_MANUAL = 6188,
        ID_CLEAN_TAGS_AUTO = 6189,
        ID_CLEAN_NODE_TAGS_AUTO = 6190,
        ID_CLEAN_NODE_TAGS_MANUAL = 6191,
        ID_CLEAN_ALL_TAGS_MANUAL = 6706,
        ID_CLEAN_ALL_TAGS_AUTO = 6707,
        ID_UPDATES = 6150,
        ID_EMAIL_SUPPORT = 6705,
        ID_ABOUT = 6120,
        ID_WEB_TEST = 6132,
        ID_TUTORIAL = 6713,
        ID_HELP = 6144,
        ID_LICENSE = 6151,
        ID_TECH_SUPPORT = 6152,
        ID_TOUR = 6156,
        ID_COPY_TO_DEVICE = 6710,
        ID_BURN_CD = 6115,
        ID_RIP_CD = 6192,
        ID_AUDIO_CD_INFO = 6198,
        ID_COPY_DIALOG = 10002,
        ID_GET_MEDIA = 6110,
        ID_GET_MEDIA_DIALOG = 10000
    };

    explicit ZoltFrame(const wxString& title);
    // Hides the envelopes and stores the geometry and the locale.
    ~ZoltFrame() override;

    // A new menu bar from the skin, handed to the menu manager; the old one
    // goes unless first.
    void BuildMenuBar(bool first);
    // Nothing when mode is the current one.
    void SetMode(int mode);
    // 0 before the first mode.
    int GetMode() const { return m_mode; }
    void UpdateModeButtons(int mode);
    // The library was just made: scans the standard media folders, or
    // queues the import command when the skin asks for its dialog.
    void StartFirstRunImport();
    // Closes as the close button does, except that running jobs are not
    // asked: each is stopped through its own stop. For the desktop's end
    // requests.
    void CloseWithoutQuestions();
    // The tutorial page, made from the html folder's template with the
    // "/ShowTutorial" choice, in a modal browser dialog; the dialog's end
    // code, or 0 when there is no template or its page could not be written
    // (the user is told why).
    int ShowTutorial();
    // The tutorial of a start, when "/ShowTutorial" asks for it.
    void ShowTutorialAtStart();

    // After a change of language: a new menu bar, the envelopes' menus, the
    // tree, the home page, the title and every skinned control again.
    void Retranslate();
    // What the update rules of the commands ask of the frame now.
    FrameCommandState GetCommandState() const;

    HomePage* GetHomePage() const { return m_homePage; }
    // The batch tag lookup and its results window (or one song's), or null.
    MultiFingerprintManager* GetTagManager() const { return m_tagManager; }
    wxFrame* GetLookupWindow() const { return m_lookupWindow.get(); }
    NodeTree* GetNodeTree() const { return m_nodeTree; }
    wxSizer* GetTopBarSizer() const { return m_topBarSizer; }
    wxSizer* GetMainRowSizer() const { return m_mainRowSizer; }
    wxSizer* GetTreeColumnSizer() const { return m_treeColumnSizer; }

private:
    void BuildLayout(const ControlsDocument& skin);
    wxSizer* BuildModeToolBar(const ControlsDocument& skin);
    void AddFrillsLogo(wxSizer* sizer, const ControlsDocument& skin);
    // Into the main row, and registered with the controller.
    void AddEnvelope(EnvelopeBase* envelope, int mediaType, VDBitmapButton* button);
    // Mode and media-type tools found among the tools.
    void TakeModeButtons(const ToolItemList& tools);
    void SelectFirstMediaType(const ControlsDocument& skin);
    void CloseSplash();
    // The node tree column, hidden in full view.
    void ShowTreeColumn(bool show);
    // In the library, the shown view takes the keyboard when the window that
    // held it went (the home page, another media type's view).
    void KeepKeyboardShown();

    void OnMenuCommand(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnMode(wxCommandEvent& event);
    void OnMediaType(wxCommandEvent& event);
    void OnFullView(wxCommandEvent& event);
    void OnFullViewToggled(wxCommandEvent& event);
    void OnImportMedia(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnWebTest(wxCommandEvent& event);
    void OnTutorial(wxCommandEvent& event);
    void OnMediaImportDone(wxCommandEvent& event);
    // Copies to a device: the window, the start it posts, the end of the run.
    void OpenCopyToDevice(wxCommandEvent& event);
    void OnStartCopyToDevice(wxCommandEvent& event);
    void OnCopyToDeviceDone(wxCommandEvent& event);
    // Getting media from a device: the window (or the message that nothing
    // is connected), the start it posts, the end of the run.
    void GetMediaFromDevice(wxCommandEvent& event);
    void OnStartGetMedia(wxCommandEvent& event);
    void OnGetMediaDone(wxCommandEvent& event);
    // The "VDGO:" words of the home page that lead into the program; the
    // others do nothing yet.
    void OnVdgoCommand(wxCommandEvent& event);
    // The photo tools', print order's, shop's and updater's words (word
    // upper-cased, received as it came); false for any other word.
    bool HandleToolWord(const wxString& word, const wxString& received);
    // The library in the photo view.
    void ShowLibraryPhotos();
    // Prints of the current list's photos from the print service of
    // "/PrintingProviders/provider1"; false with the reason shown.
    bool OrderPrints();
    // "VDGO:CHECKUPDATE:message": the message, if any, then the updater.
    void RunUpdate(const wxString& commandText);
    // The upload wizard of a "VDGO:" word; false when the word names none.
    bool OpenUploadWizardFor(const wxString& word);
    // The upload window for the first node of those kinds over the selected
    // items of the current view (none when the node takes no such media);
    // one at a time. False when none was opened.
    bool OpenUploadWizard(unsigned kindMask, const wxString& siteName, const wxString& logo);
    // The frame's own copies of the list's selected items.
    void CopySelectedItems(const ContentList* list);
    // An upload or print window could not sign in to the site of the node;
    // nothing when the user cancelled the site's sign-in.
    void ShowConnectionProblem(const ZoltNode* node, const wxString& siteName);
    // Photos of a print service's own account: that service orders them.
    // False when the current list's selected items (or the list) are not
    // such photos.
    bool OrderPrintsFromSource(const ContentList* list);
    // The local photos are up on the print service: its ordering step.
    void OnOrderPrintsUploadDone(wxCommandEvent& event);
    // Below 1 the upload window closed; otherwise the node it queued on is
    // selected.
    void OnUploadFinished(wxCommandEvent& event);
    void CloseUploadDialog();
    // "VDGO:HTML:page:width:height": the page of the skin's html folder in a
    // window of its own.
    void OpenHtmlPage(const wxString& commandText);
    // The program's folder in the user's music folder, made when missing, or
    // the music folder itself.
    void OpenRecordingsFolder();
    // The address of "/WebHelp/<topic>" in a help window; none: nothing.
    void OpenWebHelp(const wxString& topic, const wxString& title);
    // A new help window on the address (see ResolveHelpAddress).
    void ResolveHelpPath(const wxString& address, const wxString& title);
    // The manual of camera model (from 1) of the user's camera list.
    void OpenCameraManual(int model);
    // One camera's manual, or the user's choice of one when there are more.
    void ChooseCameraManual();
    void OnHelpCommand(wxCommandEvent& event);
    void OnCameraManual(wxCommandEvent& event);
    // A node's list grew or was read: the current view shows it again.
    void OnContentListUpdated(wxCommandEvent& event);
    void OnGetMediaItems(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnCreateAlbum(wxCommandEvent& event);
    void OnRemoveAlbum(wxCommandEvent& event);
    // The selected items of the current list into one album the node asks
    // for once.
    void OnAddToAlbum(wxCommandEvent& event);
    // The selected songs of the current list looked up for the user to review
    // (6188), or cleaned without asking (6189); 6706 and 6707 select every
    // song first.
    void OnCleanTagsManual(wxCommandEvent& event);
    void OnCleanTagsAuto(wxCommandEvent& event);
    void OnCleanAllTags(wxCommandEvent& event);
    // Every song of the node or album whose tree menu was opened last.
    void OnCleanNodeTags(wxCommandEvent& event);
    // The current envelope's list, or null (with a message when its node
    // cannot be written).
    ContentList* GetTagCleaningList();
    // Both refuse (focusing the results window) while a lookup runs or the
    // results window is open, and need the internet.
    void RunAutoTagCleaning(ContentList* list);
    void RunManualTagLookup(ContentList* list);
    bool CanStartTagLookup();
    // The batch manager (AutoClean when automatic) with its songs taken from
    // the list's selection and the lookup panel showing "Building song
    // list..."; false (the panel hidden again) when no song is to be looked
    // up.
    bool StartTagManager(ContentList* list, bool automatic);
    void DeleteTagManager();
    void CloseLookupWindow();
    void OnManualTagLookupResults(wxCommandEvent& event);
    void OnManualTagLookupDone(wxCommandEvent& event);
    void OnAutoTagLookupDone(wxCommandEvent& event);
    void OnItemTagsChanged(wxCommandEvent& event);
    void OnUpdates(wxCommandEvent& event);
    // A message to the skin's support address in the desktop's mail program.
    void OnEmailSupport(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnRefreshPhotoNode(wxCommandEvent& event);
    void OnRefreshMusicNode(wxCommandEvent& event);
    void OnWebActivityStarted(wxCommandEvent& event);
    void OnWebActivityFinished(wxCommandEvent& event);
    void OnMailSendingStarted(wxCommandEvent& event);
    void OnMailSendingFinished(wxCommandEvent& event);
    // Stop-playback and burn-tool notices go to the current envelope at once.
    void OnRelayToEnvelope(wxCommandEvent& event);
    // An audio CD's requests (its table read, its information changed, a
    // track to rip, a rip ended), acted on only while its node exists.
    void OnAudioCDEvent(wxCommandEvent& event);
    // Burns the blank CD's project after the burn dialog (6115).
    void OnBurnCD(wxCommandEvent& event);
    // The burner's next step, while the burner exists.
    void OnBurnNextStep(wxCommandEvent& event);
    // Burn and rip progress to their panels under the tree, which take
    // the records; the finished notices hide the panels.
    void OnCDProgress(wxCommandEvent& event);
    void OnBurnFinished(wxCommandEvent& event);
    void OnRipFinished(wxCommandEvent& event);
    // Rips the shown audio CD's checked tracks after the rip dialog (6192).
    void OnRipCD(wxCommandEvent& event);
    void OnRipStopRequested(wxCommandEvent& event);
    // The "Audio CD Info" window of the shown audio CD (6198), and of a CD
    // whose scan asks for it.
    void OnAudioCDInfo(wxCommandEvent& event);
    void ShowAudioCDInfo(NodeAudioCD* node);
    // The removed CD's rip dialog and album window close; another disc's
    // stay.
    void OnAudioCDRemoved(wxCommandEvent& event);
    // The audio-CD node the current envelope shows, else the first one.
    NodeAudioCD* GetCurrentAudioCD() const;

    PhotoEnvelope* m_photoEnvelope = nullptr;
    EnvelopeBase* m_videoEnvelope = nullptr;
    EnvelopeBase* m_musicEnvelope = nullptr;
    NodeTree* m_nodeTree = nullptr;
    wxGridSizer* m_topBarSizer = nullptr;
    wxBoxSizer* m_mainRowSizer = nullptr;
    wxSizer* m_treeColumnSizer = nullptr;
    VDBitmapButton* m_photoTypeButton = nullptr;
    VDBitmapButton* m_videoTypeButton = nullptr;
    VDBitmapButton* m_musicTypeButton = nullptr;
    VDBitmapButton* m_homeButton = nullptr;
    VDBitmapButton* m_libraryButton = nullptr;
    VDBitmapButton* m_shareButton = nullptr;
    VDBitmapButton* m_workshopButton = nullptr;
    VDBitmapButton* m_siteBrowserButton = nullptr;
    HomePage* m_homePage = nullptr;
    // From its opening until the frame destroys it on its closing event.
    DlgCopyMediaToDevice* m_copyDialog = nullptr;
    DlgGetMediaFromDevice* m_getMediaDialog = nullptr;
    // The open upload window, and the items it borrows.
    wxWeakRef<wxFrame> m_uploadDialog;
    ContentList m_ownItems;
    int m_mode = 0;
    bool m_askRunningJobs = true;
    // The busy cursor that web activity started.
    bool m_webBusy = false;
    // The import dialog about to open is the first start's import.
    bool m_firstImportByDialog = false;
    // The menu command being passed to a view's handler, or null.
    wxEvent* m_routedCommand = nullptr;
    // The batch tag lookup (owned) and the window that shows its results or
    // one song's lookup.
    MultiFingerprintManager* m_tagManager = nullptr;
    wxWeakRef<wxFrame> m_lookupWindow;
    // The records of the tool windows; the windows are the frame's children.
    ToolItemList m_mediaTypeTools;
    ToolItemList m_modeTools;

    wxDECLARE_EVENT_TABLE();
};
