/*
 * Declares one frame class, the client data its list entries carry and the function that opens the
 * window. A project comes in through SetProject, either loaded for the selected list entry or
 * handed over by the caller, and m_modified records whether it still has to be saved. The
 * thumbnail strip reports a new selection or changed items as command events, and the window reads
 * the item concerned through GetCurrentItem or CurrentOf. Edits are marked by ChangeTail, which
 * stays quiet while m_loading is set, so filling the controls from a project does not count as an
 * edit.
 */
#pragma once
// The movie maker's window: the stored movie projects of the library, the
// current project's items on a strip with a preview of the current item, its
// settings and the settings of the current item in panels on the right, and
// the commands that save the project and render it to a movie file. It keeps
// the current project, the project table and the renderer. GUI thread.

#include <wx/clntdata.h>
#include <wx/frame.h>

// Names are enough for these classes because the header uses them just as pointers and references.
// A member held by value, or a new base class, would need the full header, as wxFrame and
// wxClientData do.
class ContentList;
class DBProjectTable;
class MMContentItemBase;
class MMProject;
class MMProjectRenderer;
class MMVideoPlayer;
class MovieMakerThumbnailStrip;
class VDBitmapButton;
class VDSlider;
class XMLCheckBox;
class wxBoxSizer;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListBox;
class wxPanel;
class wxScrollEvent;
class wxTextCtrl;
class wxTimeSpanCtrl;
class wxTrnspStaticText;

// The controls are kept as plain pointers: wxWidgets destroys child windows together with their
// frame, so the window must not delete them itself. The members all start as null and can be used
// once the window has been built.
class MovieMaker : public wxFrame
{
public:
    // Ids run from 2 to 69 without a gap and must stay unique, since wxWidgets finds a child by id
    // by taking the first match. A new control can take 70; the stock wxWidgets ids lie far above,
    // and 0 is the default id of the frame itself.
    enum
    {
        ID_SHARE_MOVIE = 2,
        ID_ADD_TEXT_SLIDE = 3,
        ID_ROTATE_CCW = 4,
        ID_ROTATE_CW = 5,
        ID_MIRROR = 6,
        ID_DELETE_FRAME = 7,
        // Ids 8 to 13 belong to the six panels kept in the m_...Panel members; AddPanel is given
        // the id of the panel it makes.
        ID_PROJECTS_PANEL = 8,
        ID_SETTINGS_PANEL = 9,
        ID_TRANSITION_PANEL = 10,
        ID_VIDEO_PANEL = 11,
        ID_PHOTO_PANEL = 12,
        ID_TEXT_PANEL = 13,
        ID_PROJECTS_TAB = 14,
        ID_SETTINGS_TAB = 15,
        ID_FOOTAGE_TAB = 16,
        ID_PROJECT_LIST = 17,
        ID_RENAME_PROJECT = 18,
        ID_SAVE_MOVIE = 19,
        ID_EMAIL_MOVIE = 20,
        ID_UPLOAD_MOVIE = 21,
        ID_MOVIE_SIZE = 22,
        ID_MUSIC_FILE_TEXT = 23,
        ID_MUSIC = 24,
        ID_MUSIC_FILE = 25,
        ID_BACKGROUND_COLOUR = 26,
        ID_OVERLAY_COLOUR = 27,
        ID_MUSIC_VOLUME_LABEL = 28,
        ID_MUSIC_VOLUME = 29,
        ID_OVERLAY_TEXT = 30,
        ID_OVERLAY_FONT = 31,
        ID_OVERLAY_STYLE = 32,
        ID_OVERLAY_SIZE = 33,
        // These three controls have ids but no member pointers, so code that switches between them
        // has to work by id, as SelectOverlayAlign does. The same holds for the slide's alignment
        // ids, 63 to 65, and SelectSlideAlign.
        ID_OVERLAY_LEFT = 34,
        ID_OVERLAY_CENTER = 35,
        ID_OVERLAY_RIGHT = 36,
        ID_TRANSITION_TYPE = 37,
        ID_TRANSITION_DURATION_LABEL = 38,
        ID_TRANSITION_DURATION = 39,
        ID_PHOTO_FILE = 40,
        ID_PHOTO_DURATION_LABEL = 41,
        ID_PHOTO_DURATION = 42,
        ID_PHOTO_SCALE_LABEL = 43,
        ID_PHOTO_FIT = 44,
        ID_PHOTO_SCALE = 45,
        ID_PHOTO_EFFECT = 46,
        ID_CLIP_FILE = 47,
        ID_CLIP_IN = 48,
        ID_CLIP_OUT = 49,
        ID_RESET_IN = 50,
        ID_RESET_OUT = 51,
        ID_CLIP_SCALE_LABEL = 52,
        ID_CLIP_FIT = 53,
        ID_CLIP_SCALE = 54,
        ID_KEEP_SOUND = 55,
        ID_CLIP_VOLUME_LABEL = 56,
        ID_CLIP_VOLUME = 57,
        ID_CLIP_EFFECT = 58,
        ID_SLIDE_TEXT = 59,
        ID_SLIDE_FONT = 60,
        ID_SLIDE_STYLE = 61,
        ID_SLIDE_SIZE = 62,
        ID_SLIDE_LEFT = 63,
        ID_SLIDE_CENTER = 64,
        ID_SLIDE_RIGHT = 65,
        ID_SLIDE_TEXT_COLOUR = 66,
        ID_SLIDE_BACKGROUND = 67,
        ID_SLIDE_DURATION_LABEL = 68,
        ID_SLIDE_DURATION = 69
    };

    // A project list entry's project.
    class ProjectListData : public wxClientData
    {
    public:
        // The entry keeps the project's id and not its place in the list, as places shift when
        // entries are added or deleted. Give each entry its own object made with new: a wxWidgets
        // list control deletes the client objects attached to its entries.
        explicit ProjectListData(int id) : m_id(id) {}
        int GetId() const { return m_id; }

    private:
        int m_id;
    };

    // A movie size entry's pixels.
    class MovieSizeData : public wxClientData
    {
    public:
        // Width and height are stored as given, without a check. As with the project entries, the
        // control that holds the entry deletes the object, so one object must not be shared by two
        // entries.
        MovieSizeData(int width, int height) : m_width(width), m_height(height) {}
        int GetWidth() const { return m_width; }
        int GetHeight() const { return m_height; }

    private:
        int m_width;
        int m_height;
    };

    // The items are not looked at: the window works on the stored projects.
    // Null renderer: the program's own. It floats on its parent, so that a
    // click into the main window to pick photos leaves it in view.
    MovieMaker(wxWindow* parent, ContentList* items, wxWindowID id = 0, const wxString& title = wxS("Movie Maker"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 600),
               long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                            wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT,
               const wxString& name = wxS("MovieMaker"), MMProjectRenderer* renderer = nullptr);
    // Saves a modified project when no close event came first.
    ~MovieMaker() override;
    // Second half of two-step creation; it has the parameters of wxFrame::Create and hides it. A
    // renderer of one's own can be given to the constructor only, not here.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name);

    // Null when none is current.
    MMProject* GetProject() const { return m_project; }
    // Starts as false for a project loaded from the list and as true for one handed to SetProject,
    // which has not been saved from this window yet.
    bool IsModified() const { return m_modified; }
    bool IsFootageShown() const { return m_footageShown; }
    // This and the next two getters lend out the window's own objects. Callers must not delete
    // them, and must expect null before the members have been set.
    MMVideoPlayer* GetPlayer() const { return m_player; }
    MovieMakerThumbnailStrip* GetStrip() const { return m_strip; }
    MMProjectRenderer* GetRenderer() const { return m_renderer; }

    // Projects.
    void FillProjectList();
    // Null loads the selected list entry (not modified); a project given is
    // taken over and starts modified.
    bool SetProject(MMProject* project);
    bool SaveProjectIfModified();
    bool NewProject();

    // Tabs and enabling.
    void ShowItemPanel(bool show);
    void UpdateProjectControls();
    void UpdateItemTools();
    void LoadCurrentItem();
    void SelectSlideAlign(int id);

private:
    // AddPanel returns the panel that the matching Build method takes as its parameter, so a panel
    // has to be added to the column before it can be filled.
    void BuildMovieMakerWindow();
    wxPanel* AddPanel(wxBoxSizer* column, int id);
    void BuildProjectsPanel(wxPanel* panel);
    void BuildSettingsPanel(wxPanel* panel);
    void BuildTransitionPanel(wxPanel* panel);
    void BuildPhotoPanel(wxPanel* panel);
    void BuildVideoPanel(wxPanel* panel);
    void BuildTextPanel(wxPanel* panel);
    // Panel and sizer are separate parameters since they do different work: the panel becomes the
    // parent window, while the sizer, which may be nested in another, decides the place. wxWidgets
    // wants a control's parent to be the window whose sizer lays it out.
    VDSlider* AddSlider(wxPanel* panel, wxSizer* sizer, int id, int minimum, int maximum);
    // Labels made with the default id share wxID_STATIC and cannot be told apart by id. A label
    // whose text changes later needs its own id or its returned pointer kept in a member.
    wxTrnspStaticText* AddLabel(wxPanel* panel, wxSizer* sizer, const wxString& text, int flags, int border,
                                int id = wxID_STATIC);
    void AddTitle(wxPanel* panel, const wxString& text);
    void AddSeparator(wxPanel* panel, wxSizer* sizer);
    void FillMovieSizes();
    void FillTextChoices();
    void FillTransitionTypes();
    void FillPhotoEffects();
    void FillVideoEffects();

    // Takes an id so that it can also serve controls without a member pointer, such as the one
    // with ID_RENAME_PROJECT.
    void EnableById(int id, bool enable);
    void SelectTab(int id);
    void ProcessClick(int id);
    void ProcessStripSelection();
    // Sets the label to the value and lays its panel out again.
    void SetValueLabel(wxTrnspStaticText* label, const wxString& text);
    // Modified and a new preview, unless loading.
    void ChangeTail();
    // Gives the base type; settings of one kind of item are reached through CurrentOf, which
    // checks the type before it casts.
    MMContentItemBase* GetCurrentItem() const;
    // The current item when it has that type, else null.
    template <typename Item>
    Item* CurrentOf(int type) const;
    void SelectOverlayAlign(int id);
    // Needed because a project id and a list position are different numbers; the link between them
    // is the ProjectListData of each entry.
    int FindListEntry(int projectId) const;

    // Project commands.
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnNewProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnProjectSelected(wxCommandEvent& event);
    void OnRenameProject(wxCommandEvent& event);
    void OnDeleteProject(wxCommandEvent& event);

    // Movie and sharing.
    void OnSaveMovieToPC(wxCommandEvent& event);
    // The strip raises its activation event on a double click, Return or Space, and gives it the
    // id of the strip's parent, not 0 as in its other two events. An event table entry for it has
    // to match that id.
    void OnItemActivated(wxCommandEvent& event);
    void OnShareMovieClick(wxCommandEvent& event);
    void OnProjectEmail(wxCommandEvent& event);
    void OnProjectUploadYouTube(wxCommandEvent& event);
    void OnRotateCCW(wxCommandEvent& event);
    void OnRotateCW(wxCommandEvent& event);
    void OnMirrow(wxCommandEvent& event);

    // Tabs.
    void OnProjectsTab(wxCommandEvent& event);
    void OnSettingsTab(wxCommandEvent& event);
    void OnFootageTab(wxCommandEvent& event);

    // Strip and items.
    void OnStripSelectionChanged(wxCommandEvent& event);
    // A drop also changes the current index, yet the strip then sends this event alone, without a
    // selection event. What depends on the current item must therefore be renewed here too.
    void OnStripItemsChanged(wxCommandEvent& event);
    void OnAddTextSlide(wxCommandEvent& event);
    void OnDeleteFrame(wxCommandEvent& event);

    // Project settings.
    void OnMovieSize(wxCommandEvent& event);
    void OnBackgroundColour(wxColourPickerEvent& event);
    void OnMusicCheck(wxCommandEvent& event);
    void OnMusicFile(wxCommandEvent& event);
    // A slider sends scroll events while its thumb is dragged, so a handler of this type can run
    // many times for one change by the user.
    void OnMusicVolume(wxScrollEvent& event);
    void OnOverlayText(wxCommandEvent& event);
    void OnOverlayFont(wxCommandEvent& event);
    void OnOverlayStyle(wxCommandEvent& event);
    void OnOverlaySize(wxCommandEvent& event);
    void OnOverlayColour(wxColourPickerEvent& event);
    void OnOverlayAlignLeft(wxCommandEvent& event);
    void OnOverlayAlignCenter(wxCommandEvent& event);
    void OnOverlayAlignRight(wxCommandEvent& event);

    // Text slide.
    void OnSlideText(wxCommandEvent& event);
    void OnSlideFont(wxCommandEvent& event);
    void OnSlideStyle(wxCommandEvent& event);
    void OnSlideSize(wxCommandEvent& event);
    void OnSlideTextColour(wxColourPickerEvent& event);
    void OnSlideBackgroundColour(wxColourPickerEvent& event);
    void OnSlideAlignLeft(wxCommandEvent& event);
    void OnSlideAlignCenter(wxCommandEvent& event);
    void OnSlideAlignRight(wxCommandEvent& event);
    void OnSlideDuration(wxScrollEvent& event);

    // Transition.
    void OnTransitionType(wxCommandEvent& event);
    void OnTransitionDuration(wxScrollEvent& event);

    // Photo.
    void OnPhotoDuration(wxScrollEvent& event);
    void OnPhotoScale(wxScrollEvent& event);
    void OnPhotoScaleToFit(wxCommandEvent& event);
    void OnPhotoEffect(wxCommandEvent& event);

    // Video clip. The time-span controls' spin events and the sliders'
    // scroll events both arrive here; only the id is read.
    void OnClipTimeChanged(wxCommandEvent& event);
    void OnResetIn(wxCommandEvent& event);
    void OnResetOut(wxCommandEvent& event);
    void OnVideoScale(wxScrollEvent& event);
    void OnVideoScaleToFit(wxCommandEvent& event);
    void OnVideoVolume(wxScrollEvent& event);
    void OnKeepSound(wxCommandEvent& event);
    void OnVideoEffect(wxCommandEvent& event);

    MMProject* m_project = nullptr;
    DBProjectTable* m_projectTable = nullptr;
    MovieMakerThumbnailStrip* m_strip = nullptr;
    // Hidden panels take no room in a sizer, but the others move up only when the column is laid
    // out again after a panel is shown or hidden.
    wxBoxSizer* m_rightColumn = nullptr;
    wxPanel* m_projectsPanel = nullptr;
    wxPanel* m_settingsPanel = nullptr;
    wxPanel* m_transitionPanel = nullptr;
    wxPanel* m_videoPanel = nullptr;
    wxPanel* m_photoPanel = nullptr;
    wxPanel* m_textPanel = nullptr;
    VDBitmapButton* m_projectsTab = nullptr;
    VDBitmapButton* m_settingsTab = nullptr;
    VDBitmapButton* m_footageTab = nullptr;
    VDBitmapButton* m_musicFileButton = nullptr;
    wxListBox* m_projectList = nullptr;
    wxListBox* m_transitionList = nullptr;
    wxChoice* m_movieSize = nullptr;
    wxChoice* m_overlayFont = nullptr;
    wxChoice* m_overlayStyle = nullptr;
    wxChoice* m_overlaySize = nullptr;
    wxChoice* m_photoEffect = nullptr;
    wxChoice* m_clipEffect = nullptr;
    wxChoice* m_slideFont = nullptr;
    wxChoice* m_slideStyle = nullptr;
    wxChoice* m_slideSize = nullptr;
    XMLCheckBox* m_photoFit = nullptr;
    XMLCheckBox* m_clipFit = nullptr;
    XMLCheckBox* m_keepSound = nullptr;
    XMLCheckBox* m_music = nullptr;
    wxTrnspStaticText* m_musicVolumeLabel = nullptr;
    wxTrnspStaticText* m_photoFile = nullptr;
    wxTrnspStaticText* m_transitionDurationLabel = nullptr;
    wxTrnspStaticText* m_photoDurationLabel = nullptr;
    wxTrnspStaticText* m_photoScaleLabel = nullptr;
    wxTrnspStaticText* m_clipFile = nullptr;
    wxTrnspStaticText* m_clipScaleLabel = nullptr;
    wxTrnspStaticText* m_clipVolumeLabel = nullptr;
    wxTrnspStaticText* m_slideDurationLabel = nullptr;
    wxTextCtrl* m_overlayText = nullptr;
    wxTextCtrl* m_slideText = nullptr;
    wxTextCtrl* m_musicFileText = nullptr;
    VDSlider* m_musicVolume = nullptr;
    VDSlider* m_transitionDuration = nullptr;
    VDSlider* m_photoDuration = nullptr;
    VDSlider* m_photoScale = nullptr;
    VDSlider* m_clipScale = nullptr;
    VDSlider* m_clipVolume = nullptr;
    VDSlider* m_slideDuration = nullptr;
    wxColourPickerCtrl* m_backgroundColour = nullptr;
    wxColourPickerCtrl* m_overlayColour = nullptr;
    wxColourPickerCtrl* m_slideBackground = nullptr;
    wxColourPickerCtrl* m_slideTextColour = nullptr;
    wxTimeSpanCtrl* m_inControl = nullptr;
    wxTimeSpanCtrl* m_outControl = nullptr;
    // Tells the closing and saving paths whether there is work to do; see ChangeTail and
    // SetProject for where it changes.
    bool m_modified = false;
    MMVideoPlayer* m_player = nullptr;
    MMProjectRenderer* m_renderer = nullptr;
    bool m_footageShown = false;
    // Matters while controls are filled by code: wxTextCtrl::SetValue, for one, sends the same
    // text event as typing, and without this flag merely loading a project would mark it modified.
    bool m_loading = false;
    wxString m_sliderTrack;
    wxString m_sliderThumb;
    wxString m_separatorPicture;

    // Run-time class information without creation by name, as the constructor has parameters
    // without defaults. Both macros change the access level for whatever follows them, so they
    // stay at the end of the class.
    wxDECLARE_CLASS(MovieMaker);
    wxDECLARE_EVENT_TABLE();
};

// Opens the movie maker over parent, or raises the one already open.
bool OpenMovieMaker(ContentList* items, wxWindow* parent);
