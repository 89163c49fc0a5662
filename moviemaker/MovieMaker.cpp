/*
 * Builds and runs the movie maker window, in which a thumbnail strip, a preview player and a right
 * column of tabbed panels edit one MMProject kept in the library database. SetProject swaps a
 * whole project in and LoadCurrentItem does the same for the strip's current item: both copy the
 * model into the controls. Edits go the other way: a handler reads its control, writes the model
 * and ends in ChangeTail, which marks the project modified and restarts the preview. m_loading
 * silences that tail while controls are being filled. The window owns the project, and the player
 * and the strip point into it, so both are given null before it is deleted.
 */
#include "moviemaker/MovieMaker.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/GraphicsFolder.h"
#include "core/LibraryDatabase.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "moviemaker/DBProjectTable.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMProject.h"
#include "moviemaker/MMProjectRenderer.h"
#include "moviemaker/MMVideoPlayer.h"
#include "moviemaker/MovieMakerThumbnailStrip.h"
#include "moviemaker/ScrolledMMVideoPlayerControl.h"
#include "moviemaker/wxTimeSpanCtrl.h"
#include "ui/CentreWhenShown.h"
#include "ui/ChoiceFocus.h"
#include "ui/ControlsDocument.h"
#include "ui/RaiseOpenWindow.h"
#include "ui/ShowToolWindow.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDSlider.h"
#include "ui/XMLCheckBox.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

wxIMPLEMENT_CLASS(MovieMaker, wxFrame);

namespace {

// Offered as the answer in the new project prompt, and used again when the user leaves that prompt
// blank.
const wxString DEFAULT_PROJECT_NAME = wxS("New Movie Maker Project");
// Width and height pairs, in the order of the choice's entries. The 640 x 480 row has to stay and
// stay second: FillMovieSizes selects index 1 at the start, and SetProject falls back on this size
// and then looks it up again among the entries.
const int MOVIE_SIZES[][2] = {{480, 320}, {640, 480}, {800, 600}, {1920, 1080}};
// Where the share buttons' captions start: right of their pictures' icons.
const int SHARE_CAPTION_X = 36;

// Reads a choice entry such as "14"; false for anything but a decimal number.
bool ReadNumber(const wxString& text, int& number)
{
    long value = 0;
    // ToLong wants the whole text to be a number, so "14" gives 14 while "14 pt" fails. An empty
    // text is what a choice without a selection returns; on failure the caller's number keeps its
    // value.
    if (text.empty() || !text.ToLong(&value, 10))
        return false;
    number = static_cast<int>(value);
    return true;
}

// Strips the folder for display: "C:\Music\song.mp3" becomes "song.mp3". The project and its items
// keep the full path, so the shown text must not be read back as a file to open.
wxString FullName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

// Selects the entry with that text; others leave the choice as it was.
void SelectText(wxChoice* choice, const wxString& text)
{
    // The comparison is case-sensitive and covers the whole entry, so looking for "1" does not
    // land on "10".
    const int index = choice->FindString(text, true);
    if (index != wxNOT_FOUND)
        choice->SetSelection(index);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MovieMaker, wxFrame)
    EVT_CLOSE(MovieMaker::OnClose)
    EVT_SIZE(MovieMaker::OnSize)
    EVT_PAINT(MovieMaker::OnPaint)
    EVT_CONTEXT_MENU(MovieMaker::OnContextMenu)
    EVT_COMMAND(wxID_ANY, wxEVT_MMSTRIP_SEL_CHANGED, MovieMaker::OnStripSelectionChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_MMSTRIP_ITEMS_CHANGED, MovieMaker::OnStripItemsChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_CONTENT_ITEM_ACTIVATED, MovieMaker::OnItemActivated)
    EVT_BUTTON(wxID_NEW, MovieMaker::OnNewProject)
    EVT_BUTTON(wxID_SAVE, MovieMaker::OnSaveProject)
    EVT_BUTTON(MovieMaker::ID_SHARE_MOVIE, MovieMaker::OnShareMovieClick)
    EVT_BUTTON(wxID_CANCEL, MovieMaker::OnCloseButton)
    EVT_BUTTON(MovieMaker::ID_PROJECTS_TAB, MovieMaker::OnProjectsTab)
    EVT_BUTTON(MovieMaker::ID_SETTINGS_TAB, MovieMaker::OnSettingsTab)
    EVT_BUTTON(MovieMaker::ID_FOOTAGE_TAB, MovieMaker::OnFootageTab)
    EVT_TEXT(MovieMaker::ID_SLIDE_TEXT, MovieMaker::OnSlideText)
    EVT_BUTTON(MovieMaker::ID_SLIDE_LEFT, MovieMaker::OnSlideAlignLeft)
    EVT_BUTTON(MovieMaker::ID_SLIDE_CENTER, MovieMaker::OnSlideAlignCenter)
    EVT_BUTTON(MovieMaker::ID_SLIDE_RIGHT, MovieMaker::OnSlideAlignRight)
    EVT_CHOICE(MovieMaker::ID_SLIDE_FONT, MovieMaker::OnSlideFont)
    EVT_CHOICE(MovieMaker::ID_SLIDE_STYLE, MovieMaker::OnSlideStyle)
    EVT_CHOICE(MovieMaker::ID_SLIDE_SIZE, MovieMaker::OnSlideSize)
    EVT_COLOURPICKER_CHANGED(MovieMaker::ID_SLIDE_TEXT_COLOUR, MovieMaker::OnSlideTextColour)
    EVT_COLOURPICKER_CHANGED(MovieMaker::ID_SLIDE_BACKGROUND, MovieMaker::OnSlideBackgroundColour)
    EVT_COMMAND_SCROLL(MovieMaker::ID_SLIDE_DURATION, MovieMaker::OnSlideDuration)
    EVT_COMMAND_SCROLL(MovieMaker::ID_TRANSITION_DURATION, MovieMaker::OnTransitionDuration)
    EVT_LISTBOX(MovieMaker::ID_TRANSITION_TYPE, MovieMaker::OnTransitionType)
    EVT_COMMAND_SCROLL(MovieMaker::ID_PHOTO_DURATION, MovieMaker::OnPhotoDuration)
    EVT_COMMAND_SCROLL(MovieMaker::ID_PHOTO_SCALE, MovieMaker::OnPhotoScale)
    EVT_CHECKBOX(MovieMaker::ID_PHOTO_FIT, MovieMaker::OnPhotoScaleToFit)
    EVT_CHOICE(MovieMaker::ID_PHOTO_EFFECT, MovieMaker::OnPhotoEffect)
    wx__DECLARE_EVT1(wxEVT_SCROLL_THUMBTRACK, wxID_ANY, wxCommandEventHandler(MovieMaker::OnClipTimeChanged))
    EVT_BUTTON(MovieMaker::ID_RESET_IN, MovieMaker::OnResetIn)
    EVT_BUTTON(MovieMaker::ID_RESET_OUT, MovieMaker::OnResetOut)
    EVT_COMMAND_SCROLL(MovieMaker::ID_CLIP_SCALE, MovieMaker::OnVideoScale)
    EVT_CHECKBOX(MovieMaker::ID_CLIP_FIT, MovieMaker::OnVideoScaleToFit)
    EVT_COMMAND_SCROLL(MovieMaker::ID_CLIP_VOLUME, MovieMaker::OnVideoVolume)
    EVT_CHECKBOX(MovieMaker::ID_KEEP_SOUND, MovieMaker::OnKeepSound)
    EVT_CHOICE(MovieMaker::ID_CLIP_EFFECT, MovieMaker::OnVideoEffect)
    EVT_LISTBOX(MovieMaker::ID_PROJECT_LIST, MovieMaker::OnProjectSelected)
    EVT_BUTTON(MovieMaker::ID_RENAME_PROJECT, MovieMaker::OnRenameProject)
    EVT_BUTTON(wxID_DELETE, MovieMaker::OnDeleteProject)
    EVT_BUTTON(MovieMaker::ID_SAVE_MOVIE, MovieMaker::OnSaveMovieToPC)
    EVT_BUTTON(MovieMaker::ID_EMAIL_MOVIE, MovieMaker::OnProjectEmail)
    EVT_BUTTON(MovieMaker::ID_UPLOAD_MOVIE, MovieMaker::OnProjectUploadYouTube)
    EVT_CHOICE(MovieMaker::ID_MOVIE_SIZE, MovieMaker::OnMovieSize)
    EVT_CHECKBOX(MovieMaker::ID_MUSIC, MovieMaker::OnMusicCheck)
    EVT_BUTTON(MovieMaker::ID_MUSIC_FILE, MovieMaker::OnMusicFile)
    EVT_COMMAND_SCROLL(MovieMaker::ID_MUSIC_VOLUME, MovieMaker::OnMusicVolume)
    EVT_TEXT(MovieMaker::ID_OVERLAY_TEXT, MovieMaker::OnOverlayText)
    EVT_BUTTON(MovieMaker::ID_OVERLAY_LEFT, MovieMaker::OnOverlayAlignLeft)
    EVT_BUTTON(MovieMaker::ID_OVERLAY_CENTER, MovieMaker::OnOverlayAlignCenter)
    EVT_BUTTON(MovieMaker::ID_OVERLAY_RIGHT, MovieMaker::OnOverlayAlignRight)
    EVT_CHOICE(MovieMaker::ID_OVERLAY_FONT, MovieMaker::OnOverlayFont)
    EVT_CHOICE(MovieMaker::ID_OVERLAY_STYLE, MovieMaker::OnOverlayStyle)
    EVT_CHOICE(MovieMaker::ID_OVERLAY_SIZE, MovieMaker::OnOverlaySize)
    EVT_COLOURPICKER_CHANGED(MovieMaker::ID_OVERLAY_COLOUR, MovieMaker::OnOverlayColour)
    EVT_COLOURPICKER_CHANGED(MovieMaker::ID_BACKGROUND_COLOUR, MovieMaker::OnBackgroundColour)
    EVT_BUTTON(MovieMaker::ID_ADD_TEXT_SLIDE, MovieMaker::OnAddTextSlide)
    EVT_BUTTON(MovieMaker::ID_ROTATE_CCW, MovieMaker::OnRotateCCW)
    EVT_BUTTON(MovieMaker::ID_ROTATE_CW, MovieMaker::OnRotateCW)
    EVT_BUTTON(MovieMaker::ID_MIRROR, MovieMaker::OnMirrow)
    EVT_BUTTON(MovieMaker::ID_DELETE_FRAME, MovieMaker::OnDeleteFrame)
wxEND_EVENT_TABLE()
// clang-format on

MovieMaker::MovieMaker(wxWindow* parent, ContentList*, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name, MMProjectRenderer* renderer)
    : m_renderer(renderer ? renderer : MMProjectRenderer::Create())
{
    // The renderer is chosen in the initialiser list because Create builds the player, which is
    // handed the pointer straight away. Passed in or created here, it belongs to this window from
    // now on and the destructor deletes it.
    Create(parent, id, title, pos, size, style, name);
}

// Does the second half of the construction: the frame, its database table, the controls, and then
// their contents. False means that the frame itself could not be created; an empty or unreadable
// project list still gives true and a window without a project.
bool MovieMaker::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style, const wxString& name)
{
    if (!wxFrame::Create(parent, id, title, pos, size, style, name))
        return false;
    TrackChoicesFocus(this);
    if (const GraphicsFolder* graphics = GetGraphicsFolderInstance())
        SetIcon(graphics->GetAppIcon());
    // Owned by the window until OnClose or the destructor deletes it. A null table afterwards
    // tells the handlers that projects can no longer be loaded or saved.
    m_projectTable = new DBProjectTable(GetLibraryDatabase());
    BuildMovieMakerWindow();
    // On the screen, not over the main window, which may stand low.
    CentreWhenShown(this, wxBOTH | wxCENTRE_ON_SCREEN);
    PushBitmapSizerHandlers(this);
    // Has to run before FillProjectList, which opens the first project and selects that project's
    // font, style and size among these entries.
    FillTextChoices();
    FillProjectList();
    return true;
}

// Covers two ways of ending. After OnClose the table and the project are already gone and little
// is left to do; a frame destroyed without a close event still has both, and its changes are saved
// here without any question to the user.
MovieMaker::~MovieMaker()
{
    try {
        // Stop can throw, and an exception that leaves a destructor ends the program, so the
        // failure is dropped here.
        m_renderer->Stop();
    } catch (const MMProjectRenderer::MMProjectRendererException&) {
    }
    // Saving needs the table and the project together, so it comes before either of them is
    // deleted.
    if (m_projectTable) {
        if (m_project)
            SaveProjectIfModified();
        delete m_projectTable;
        m_projectTable = nullptr;
    }
    // The player and the strip outlive this body: they must not reach the
    // project or the renderer any more.
    if (m_player) {
        m_player->m_renderer = nullptr;
        m_player->GetVideoControl()->m_item = nullptr;
    }
    if (m_strip)
        m_strip->SetItems(nullptr);
    delete m_project;
    m_project = nullptr;
    delete m_renderer;
    m_renderer = nullptr;
}

// ---------------------------------------------------------------- building

void MovieMaker::BuildMovieMakerWindow()
{
    // Without a skin the frame keeps its default background and gets no minimum size here; the
    // rest of the window is built all the same.
    const ControlsDocument* skin = GetControlsDocument();
    if (skin) {
        const wxColour background = skin->GetColour(wxS("MovieMakerFrame"), wxS("BackgroundColor"));
        if (background.IsOk())
            SetBackgroundColour(background);
        SetMinSize(skin->GetMinSize(this, wxS("MovieMakerFrame")));
    }
    const wxString graphics = GetGraphicsFolder();
    // These three paths must be set before any panel is built, because AddSlider and AddSeparator
    // read them.
    m_sliderTrack = graphics + wxS("slider_view_zoom.png");
    m_sliderThumb = graphics + wxS("slider_adjust_handle.png");
    m_separatorPicture = graphics + wxS("separator_edit.png");

    // The outer sizer stacks the main row over the bottom bar. The main row takes all spare
    // height; within it the left column takes the spare width, while the right column keeps the
    // width its panels ask for.
    auto* root = new VDBitmapSizer(wxVERTICAL, this, wxS("MovieMakerFrame"));
    SetSizer(root);
    auto* mainRow = new wxBoxSizer(wxHORIZONTAL);
    root->Add(mainRow, 1, wxEXPAND);
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    mainRow->Add(leftColumn, 1, wxEXPAND);

    auto* toolRow = new VDBitmapSizer(wxHORIZONTAL, this, wxS("MovieMakerToolbarPanel"));
    leftColumn->Add(toolRow, 0, wxEXPAND);
    const std::pair<int, const char*> tools[] = {{ID_ADD_TEXT_SLIDE, "btn_addlist.png"},
                                                 {ID_ROTATE_CCW, "btn_rotate_left.png"},
                                                 {ID_ROTATE_CW, "btn_rotate_right.png"},
                                                 {ID_MIRROR, "btn_addlist.png"},
                                                 {ID_DELETE_FRAME, "btn_removelist.png"}};
    for (const auto& [id, picture] : tools)
        toolRow->Add(new VDBitmapButton(this, id, graphics + picture), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 1);

    m_strip = new MovieMakerThumbnailStrip(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxNO_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS |
                                               wxFULL_REPAINT_ON_RESIZE,
                                           wxS("MovieMakerThumbnailStrip"));
    leftColumn->Add(m_strip, 0, wxEXPAND);

    m_player = new MMVideoPlayer(this, 0, wxDefaultPosition, wxDefaultSize, 0, wxS("MMVideoPlayer"));
    // The player passes its items on to the renderer, so it gets the pointer before its first
    // SetItem. The renderer in turn is given the player's video control as its window, which is
    // why the player has to be created first.
    m_player->m_renderer = m_renderer;
    m_player->SetItem(nullptr);
    m_renderer->SetOwnerWindow(m_player->GetVideoControl());
    leftColumn->Add(m_player, 1, wxEXPAND);

    m_rightColumn = new wxBoxSizer(wxVERTICAL);
    mainRow->Add(m_rightColumn, 0, wxEXPAND);
    auto* tabRow = new wxBoxSizer(wxHORIZONTAL);
    m_rightColumn->Add(tabRow, 0, wxALIGN_RIGHT);
    m_projectsTab = new VDBitmapButton(this, ID_PROJECTS_TAB, graphics + wxS("fm_tab_one.png"), wxS("Projects"),
                                       _("Projects"));
    m_settingsTab = new VDBitmapButton(this, ID_SETTINGS_TAB, graphics + wxS("fm_tab_two.png"), wxS("Settings"),
                                       _("Settings"));
    m_footageTab = new VDBitmapButton(this, ID_FOOTAGE_TAB, graphics + wxS("fm_tab_three.png"), wxS("Footage"),
                                      _("Footage"));
    for (VDBitmapButton* tab : {m_projectsTab, m_settingsTab, m_footageTab})
        tabRow->Add(tab, 0, wxALIGN_CENTER_VERTICAL);
    // Matches the starting state of the panels: the five others are hidden below, which leaves the
    // projects panel showing.
    m_projectsTab->SetSelected(true);

    m_projectsPanel = AddPanel(m_rightColumn, ID_PROJECTS_PANEL);
    BuildProjectsPanel(m_projectsPanel);
    m_settingsPanel = AddPanel(m_rightColumn, ID_SETTINGS_PANEL);
    BuildSettingsPanel(m_settingsPanel);
    m_transitionPanel = AddPanel(m_rightColumn, ID_TRANSITION_PANEL);
    BuildTransitionPanel(m_transitionPanel);
    m_photoPanel = AddPanel(m_rightColumn, ID_PHOTO_PANEL);
    BuildPhotoPanel(m_photoPanel);
    m_videoPanel = AddPanel(m_rightColumn, ID_VIDEO_PANEL);
    BuildVideoPanel(m_videoPanel);
    m_textPanel = AddPanel(m_rightColumn, ID_TEXT_PANEL);
    BuildTextPanel(m_textPanel);
    for (wxPanel* panel : {m_settingsPanel, m_transitionPanel, m_photoPanel, m_videoPanel, m_textPanel})
        panel->Hide();

    auto* bottomBar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("MovieMakerBottomPanel"));
    root->Add(bottomBar, 0, wxEXPAND);
    // A growing spacer that pushes the four buttons to the right edge.
    bottomBar->Add(5, 5, 1);
    // wxID_NEW is also the id of a button on the projects panel. Button events travel up to the
    // frame, so one event table entry serves both, and EnableById switches both together.
    const std::pair<int, const char*> buttons[] = {
        {wxID_NEW, "New Project"}, {wxID_SAVE, "Save Project"}, {ID_SHARE_MOVIE, "Share Movie"}, {wxID_CANCEL, "Close"}};
    for (const auto& [id, caption] : buttons)
        bottomBar->Add(new VDBitmapButton(this, id, graphics + wxS("wiz_btn_bottom.png"), caption,
                                          wxGetTranslation(caption)),
                       0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // There is no project yet, so this greys out what needs one. It reaches into the strip, the
    // player and the buttons and therefore has to come after all of them are made.
    UpdateProjectControls();
}

// The panels of the tabs share one column, each with proportion 1. A sizer gives hidden windows no
// room, so showing one panel and hiding the others makes the visible one take the whole column.
wxPanel* MovieMaker::AddPanel(wxBoxSizer* column, int id)
{
    auto* panel = new wxPanel(this, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    panel->SetSizer(new VDBitmapSizer(wxVERTICAL, panel, wxS("MovieMakerRightPanel")));
    column->Add(panel, 1, wxALIGN_CENTER_HORIZONTAL);
    return panel;
}

// Takes the untranslated text and translates it here, as AddLabel does. Callers pass the plain
// literal; wrapped in _() it would be looked up a second time, under its translation.
void MovieMaker::AddTitle(wxPanel* panel, const wxString& text)
{
    panel->GetSizer()->Add(new wxTrnspStaticText(panel, wxID_STATIC, text, wxGetTranslation(text)), 0,
                           wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 20);
}

// Returns the label so that the caller can keep it. Labels that show a value, such as a duration
// or a percentage, are kept in members and rewritten through SetValueLabel; the others are added
// and forgotten.
wxTrnspStaticText* MovieMaker::AddLabel(wxPanel* panel, wxSizer* sizer, const wxString& text, int flags, int border,
                                        int id)
{
    auto* label = new wxTrnspStaticText(panel, id, text, wxGetTranslation(text));
    sizer->Add(label, 0, flags, border);
    return label;
}

void MovieMaker::AddSeparator(wxPanel* panel, wxSizer* sizer)
{
    wxBitmap picture;
    LoadSkinBitmap(picture, m_separatorPicture);
    sizer->Add(new wxStaticBitmap(panel, wxID_ANY, picture), 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 15);
}

// The range is in the unit that the model stores, so handlers pass GetValue on without converting
// it: seconds for durations (1 to 20), percent for scales and volumes (up to 100).
VDSlider* MovieMaker::AddSlider(wxPanel* panel, wxSizer* sizer, int id, int minimum, int maximum)
{
    auto* slider = new VDSlider(panel, id, m_sliderTrack, m_sliderThumb, minimum, maximum, 24, 24);
    sizer->Add(slider, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT, 5);
    return slider;
}

void MovieMaker::BuildProjectsPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    const wxString graphics = GetGraphicsFolder();
    AddTitle(panel, wxS("Manage Video Project"));
    // Each entry carries a ProjectListData with the project's id. The list is not sorted, and
    // NewProject depends on that: it appends an entry and then selects the last one.
    m_projectList = new wxListBox(panel, ID_PROJECT_LIST, wxDefaultPosition, wxSize(-1, 200));
    sizer->Add(m_projectList, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    sizer->Add(1, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxRIGHT, 20);
    row->AddStretchSpacer();
    row->Add(new VDBitmapButton(panel, wxID_NEW, graphics + wxS("btn_addlist.png")), 0, wxALIGN_CENTER | wxRIGHT, 1);
    row->Add(new VDBitmapButton(panel, ID_RENAME_PROJECT, graphics + wxS("btn_addlist.png")), 0,
             wxALIGN_CENTER | wxRIGHT, 1);
    row->Add(new VDBitmapButton(panel, wxID_DELETE, graphics + wxS("btn_removelist.png")), 0,
             wxALIGN_CENTER | wxRIGHT, 1);
    AddSeparator(panel, sizer);
    AddLabel(panel, sizer, wxS("Share Movie:"), wxLEFT, 20);
    // Buttons of their own, wide enough for the caption beside the icon.
    const std::tuple<int, const char*, const char*> shares[] = {
        {ID_SAVE_MOVIE, "mm_btn_save_movie.png", "Save Movie to PC"},
        {ID_EMAIL_MOVIE, "mm_btn_email_movie.png", "Email Movie"},
        {ID_UPLOAD_MOVIE, "mm_btn_upload_movie.png", "Upload Movie to YouTube"}};
    for (const auto& [id, picture, caption] : shares) {
        auto* button = new VDBitmapButton(panel, id, graphics + picture, caption, wxGetTranslation(caption));
        button->m_captionX = SHARE_CAPTION_X;
        sizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 10);
    }
}

void MovieMaker::BuildSettingsPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    const wxString graphics = GetGraphicsFolder();
    AddTitle(panel, wxS("General Project Settings"));
    AddLabel(panel, sizer, wxS("Movie Size:"), wxLEFT, 20);
    m_movieSize = new wxChoice(panel, ID_MOVIE_SIZE);
    sizer->Add(m_movieSize, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    FillMovieSizes();
    sizer->Add(1, 20);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Movie background color: "), wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    row->Add(1, 20, 1);
    m_backgroundColour = new wxColourPickerCtrl(panel, ID_BACKGROUND_COLOUR, *wxBLACK, wxDefaultPosition,
                                                wxDefaultSize, 0);
    row->Add(m_backgroundColour);
    AddSeparator(panel, sizer);
    m_music = new XMLCheckBox(panel, ID_MUSIC, wxS("Music"), _("Music"), wxS("PhotoWizard"));
    sizer->Add(m_music, 0, wxLEFT, 20);
    sizer->Add(1, 10);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    // Read-only because it shows just the file's name. The path itself lives in the project and
    // changes through OnMusicFile or OnMusicCheck.
    m_musicFileText = new wxTextCtrl(panel, ID_MUSIC_FILE_TEXT, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
    row->Add(m_musicFileText, 1, wxRIGHT, 10);
    m_musicFileButton = new VDBitmapButton(panel, ID_MUSIC_FILE, graphics + wxS("wiz_btn_rotateleft.png"));
    row->Add(m_musicFileButton);
    sizer->Add(1, 10);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Volume:"), wxBOTTOM, 5);
    m_musicVolumeLabel = AddLabel(panel, row, wxS("100%"), wxBOTTOM | wxLEFT, 5, ID_MUSIC_VOLUME_LABEL);
    sizer->Add(0, 5);
    m_musicVolume = AddSlider(panel, sizer, ID_MUSIC_VOLUME, 0, 100);
    AddSeparator(panel, sizer);
    AddLabel(panel, sizer, wxS("Text overlay:"), wxLEFT, 20);
    m_overlayText = new wxTextCtrl(panel, ID_OVERLAY_TEXT, wxString(), wxDefaultPosition, wxSize(-1, 60),
                                   wxTE_MULTILINE | wxTE_NOHIDESEL);
    sizer->Add(m_overlayText, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    sizer->Add(1, 10);
    AddLabel(panel, sizer, wxS("Text Appearance:"), wxLEFT, 20);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_overlayFont = new wxChoice(panel, ID_OVERLAY_FONT);
    row->Add(m_overlayFont, 1, wxRIGHT, 10);
    m_overlayStyle = new wxChoice(panel, ID_OVERLAY_STYLE);
    row->Add(m_overlayStyle);
    sizer->Add(1, 10);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_overlaySize = new wxChoice(panel, ID_OVERLAY_SIZE);
    row->Add(m_overlaySize, 0, wxLEFT | wxRIGHT, 5);
    // The handlers turn these ids into an alignment by subtracting ID_OVERLAY_LEFT, so the ids
    // have to be consecutive in the order left, centre, right. The slide's three buttons follow
    // the same rule.
    const std::pair<int, const char*> aligns[] = {{ID_OVERLAY_LEFT, "btn_text_alignleft.png"},
                                                  {ID_OVERLAY_CENTER, "btn_text_aligncenter.png"},
                                                  {ID_OVERLAY_RIGHT, "btn_text_alignright.png"}};
    for (const auto& [id, picture] : aligns)
        row->Add(new VDBitmapButton(panel, id, graphics + picture), 0, wxALIGN_CENTER | wxRIGHT, 1);
    m_overlayColour = new wxColourPickerCtrl(panel, ID_OVERLAY_COLOUR, *wxWHITE, wxDefaultPosition, wxDefaultSize, 0);
    row->Add(m_overlayColour, 0, wxLEFT | wxRIGHT, 5);
}

void MovieMaker::BuildTransitionPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    AddTitle(panel, wxS("Transition Settings"));
    AddLabel(panel, sizer, wxS("Transition type:"), wxLEFT, 20);
    m_transitionList = new wxListBox(panel, ID_TRANSITION_TYPE, wxDefaultPosition, wxSize(-1, 250));
    sizer->Add(m_transitionList, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    FillTransitionTypes();
    sizer->Add(1, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Duration:"), wxBOTTOM, 5);
    m_transitionDurationLabel = AddLabel(panel, row, wxS("0"), wxBOTTOM | wxLEFT, 5, ID_TRANSITION_DURATION_LABEL);
    AddLabel(panel, row, wxS("sec"), wxBOTTOM | wxLEFT, 5);
    sizer->Add(0, 10);
    m_transitionDuration = AddSlider(panel, sizer, ID_TRANSITION_DURATION, 1, 20);
}

void MovieMaker::BuildPhotoPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    AddTitle(panel, wxS("Photo Settings"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Photo File: "), wxRIGHT, 10);
    m_photoFile = AddLabel(panel, row, wxString(), 0, 0, ID_PHOTO_FILE);
    AddSeparator(panel, sizer);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Duration: "), wxALL, 5);
    m_photoDurationLabel = AddLabel(panel, row, wxS("10"), wxALL, 5, ID_PHOTO_DURATION_LABEL);
    AddLabel(panel, row, wxS("sec"), wxALL, 5);
    sizer->Add(0, 5);
    m_photoDuration = AddSlider(panel, sizer, ID_PHOTO_DURATION, 1, 20);
    AddSeparator(panel, sizer);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Scale: "), wxALIGN_BOTTOM, 0);
    m_photoScaleLabel = AddLabel(panel, row, wxS("36%"), wxALIGN_BOTTOM, 0, ID_PHOTO_SCALE_LABEL);
    row->AddStretchSpacer();
    m_photoFit = new XMLCheckBox(panel, ID_PHOTO_FIT, wxS("Scale to fit"), _("Scale to fit"), wxS("PhotoWizard"));
    row->Add(m_photoFit);
    sizer->Add(0, 10);
    m_photoScale = AddSlider(panel, sizer, ID_PHOTO_SCALE, 1, 100);
    AddSeparator(panel, sizer);
    AddLabel(panel, sizer, wxS("Effect:"), wxLEFT, 20);
    sizer->Add(0, 6);
    m_photoEffect = new wxChoice(panel, ID_PHOTO_EFFECT);
    sizer->Add(m_photoEffect, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    FillPhotoEffects();
}

void MovieMaker::BuildVideoPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    const wxString graphics = GetGraphicsFolder();
    AddTitle(panel, wxS("Video Clip Settings"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Video File: "), wxRIGHT, 10);
    m_clipFile = AddLabel(panel, row, wxString(), 0, 0, ID_CLIP_FILE);
    AddSeparator(panel, sizer);
    // Cells fill row by row, so the order of the Add calls is the layout: IN label, spacer, OUT
    // label, then the two time controls, then the two Reset buttons. The growing middle column
    // holds nothing but spacers and keeps the IN and OUT sides apart.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1, 1);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    AddLabel(panel, grid, wxS("IN point"), wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    grid->AddStretchSpacer();
    AddLabel(panel, grid, wxS("OUT point"), wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    for (int id : {ID_CLIP_IN, ID_CLIP_OUT}) {
        auto* control = new wxTimeSpanCtrl(panel, id, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                           wxS("wxTimeSpanCtrl"));
        control->SetBackgroundColour(*wxWHITE);
        control->m_sizeToContent = false;
        // A wide range to start with. LoadCurrentItem narrows it to the clip's own length and
        // points as soon as a clip is selected.
        control->SetRange(wxTimeSpan(), wxTimeSpan::Hours(24));
        control->SetFields(false, true, true, true);
        grid->Add(control, 1, wxEXPAND | wxTOP | wxBOTTOM, 4);
        if (id == ID_CLIP_IN) {
            m_inControl = control;
            // The spacer fills the middle column and is needed after the IN control alone; one
            // after OUT would shift the Reset buttons by a cell.
            grid->AddStretchSpacer();
        } else {
            m_outControl = control;
        }
    }
    grid->Add(new VDBitmapButton(panel, ID_RESET_IN, graphics + wxS("wiz_btn_bottom.png"), wxS("Reset"), _("Reset")));
    grid->AddStretchSpacer();
    grid->Add(new VDBitmapButton(panel, ID_RESET_OUT, graphics + wxS("wiz_btn_bottom.png"), wxS("Reset"), _("Reset")));
    AddSeparator(panel, sizer);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Scale:"), wxALIGN_BOTTOM, 0);
    m_clipScaleLabel = AddLabel(panel, row, wxS("63%"), wxALIGN_BOTTOM, 0, ID_CLIP_SCALE_LABEL);
    row->AddStretchSpacer();
    m_clipFit = new XMLCheckBox(panel, ID_CLIP_FIT, wxS("Scale to fit"), _("Scale to fit"), wxS("PhotoWizard"));
    row->Add(m_clipFit);
    sizer->Add(0, 10);
    m_clipScale = AddSlider(panel, sizer, ID_CLIP_SCALE, 0, 100);
    AddSeparator(panel, sizer);
    m_keepSound = new XMLCheckBox(panel, ID_KEEP_SOUND, wxS("Keep original sound on video"),
                                  _("Keep original sound on video"), wxS("PhotoWizard"));
    sizer->Add(m_keepSound, 0, wxLEFT | wxBOTTOM, 10);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Volume:"), 0, 0);
    m_clipVolumeLabel = AddLabel(panel, row, wxS("50%"), wxLEFT, 5, ID_CLIP_VOLUME_LABEL);
    sizer->Add(0, 5);
    m_clipVolume = AddSlider(panel, sizer, ID_CLIP_VOLUME, 0, 100);
    AddSeparator(panel, sizer);
    AddLabel(panel, sizer, wxS("Effect:"), wxLEFT, 20);
    sizer->Add(0, 6);
    m_clipEffect = new wxChoice(panel, ID_CLIP_EFFECT);
    sizer->Add(m_clipEffect, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    FillVideoEffects();
}

// Mirrors the overlay controls of the settings panel under ids of its own, so SelectSlideAlign and
// SelectOverlayAlign each find their own three buttons although both panels exist at the same
// time.
void MovieMaker::BuildTextPanel(wxPanel* panel)
{
    wxSizer* sizer = panel->GetSizer();
    const wxString graphics = GetGraphicsFolder();
    AddTitle(panel, wxS("Text Slide Settings"));
    AddLabel(panel, sizer, wxS("Text:"), wxLEFT, 20);
    m_slideText = new wxTextCtrl(panel, ID_SLIDE_TEXT, wxString(), wxDefaultPosition, wxSize(-1, 60),
                                 wxTE_MULTILINE | wxTE_NOHIDESEL);
    sizer->Add(m_slideText, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    sizer->Add(1, 10);
    AddLabel(panel, sizer, wxS("Text Appearance:"), wxLEFT, 20);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_slideFont = new wxChoice(panel, ID_SLIDE_FONT);
    row->Add(m_slideFont, 1, wxRIGHT, 10);
    m_slideStyle = new wxChoice(panel, ID_SLIDE_STYLE);
    row->Add(m_slideStyle);
    sizer->Add(1, 10);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_slideSize = new wxChoice(panel, ID_SLIDE_SIZE);
    row->Add(m_slideSize, 0, wxLEFT | wxRIGHT, 5);
    const std::pair<int, const char*> aligns[] = {{ID_SLIDE_LEFT, "btn_text_alignleft.png"},
                                                  {ID_SLIDE_CENTER, "btn_text_aligncenter.png"},
                                                  {ID_SLIDE_RIGHT, "btn_text_alignright.png"}};
    for (const auto& [id, picture] : aligns)
        row->Add(new VDBitmapButton(panel, id, graphics + picture), 0, wxALIGN_CENTER | wxRIGHT, 1);
    m_slideTextColour = new wxColourPickerCtrl(panel, ID_SLIDE_TEXT_COLOUR, *wxWHITE, wxDefaultPosition,
                                               wxDefaultSize, 0);
    row->Add(m_slideTextColour, 0, wxLEFT | wxRIGHT, 5);
    sizer->Add(1, 20);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Background color: "), wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    row->Add(1, 20, 1);
    m_slideBackground = new wxColourPickerCtrl(panel, ID_SLIDE_BACKGROUND, *wxBLACK, wxDefaultPosition,
                                               wxDefaultSize, 0);
    row->Add(m_slideBackground);
    sizer->Add(1, 20);
    row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    AddLabel(panel, row, wxS("Duration:"), wxBOTTOM, 5);
    m_slideDurationLabel = AddLabel(panel, row, wxS("0"), wxBOTTOM | wxLEFT, 5, ID_SLIDE_DURATION_LABEL);
    AddLabel(panel, row, wxS("sec"), wxBOTTOM | wxLEFT, 5);
    sizer->Add(0, 10);
    m_slideDuration = AddSlider(panel, sizer, ID_SLIDE_DURATION, 1, 20);
}

// Each entry owns a MovieSizeData with its width and height. OnMovieSize and SetProject work with
// that object, so the text "640 x 480" is there for the user alone and is not parsed.
void MovieMaker::FillMovieSizes()
{
    for (const auto& size : MOVIE_SIZES)
        m_movieSize->Append(wxString::Format(wxS("%i x %i"), size[0], size[1]),
                            new MovieSizeData(size[0], size[1]));
    m_movieSize->SetSelection(1);
}

// The position in the list is the transition's type: 0 is the simple cut, 1 Fade, up to 7 for Wipe
// out. LoadCurrentItem selects by it and OnTransitionType stores it, so reordering or inserting
// names would give existing transitions another type.
void MovieMaker::FillTransitionTypes()
{
    for (const char* name :
         {"None (simple cut)", "Fade", "Dissolve", "Checkers", "Push in", "Push out", "Wipe in", "Wipe out"})
        m_transitionList->Append(wxGetTranslation(name));
}

// As with the transition types, an entry's index is the value given to SetEffect and selected
// again from GetEffect. The same holds for the clip effects below.
void MovieMaker::FillPhotoEffects()
{
    m_photoEffect->Append(wxGetTranslation(wxS("None")));
    m_photoEffect->Append(wxGetTranslation(wxS("Yess")));
    m_photoEffect->SetSelection(0);
}

void MovieMaker::FillVideoEffects()
{
    m_clipEffect->Append(wxGetTranslation(wxS("Black & White")));
    m_clipEffect->Append(wxGetTranslation(wxS("Color & Sound")));
    m_clipEffect->SetSelection(0);
}

// Fills the overlay's and the slide's choices alike. Nothing is selected here; SetProject and
// LoadCurrentItem do that from the model.
void MovieMaker::FillTextChoices()
{
    wxArrayString faces;
    GetFontFaceNames(faces);
    for (wxChoice* choice : {m_overlayFont, m_slideFont}) {
        choice->Append(faces);
        // A choice normally asks for the width of its longest entry. With long font names that
        // would widen the whole right column, so a small minimum is set and the sizer stretches
        // the control instead.
        choice->SetMinSize(wxSize(50, -1));
    }
    // The index is the font style number that SetFontStyle takes and GetFontStyle returns, from 0
    // for Regular to 3 for Bold Italic, so the order matters.
    for (wxChoice* choice : {m_overlayStyle, m_slideStyle})
        for (const char* style : {"Regular", "Bold", "Italic", "Bold Italic"})
            choice->Append(wxGetTranslation(style));
    // Plain decimal numbers, because ReadNumber turns the selected text back into a point size.
    for (wxChoice* choice : {m_overlaySize, m_slideSize})
        for (const char* size : {"8", "10", "12", "14", "16", "20"})
            choice->Append(size);
}

// ---------------------------------------------------------------- tabs and enabling

void MovieMaker::EnableById(int id, bool enable)
{
    // Several windows share an id (both "New Project" buttons).
    std::vector<wxWindow*> pending = {this};
    // Walks the whole window tree with a stack of its own and does not stop at the first match, as
    // FindWindow would.
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (window->GetId() == id && window != this)
            window->Enable(enable);
        // Dialogs and other top-level children are left out: they use ids for their own purposes,
        // and an equal number there is a coincidence.
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                pending.push_back(child);
    }
}

// Moves the highlight and lays the window out again. The caller has to show and hide the panels
// first, since the layout divides the space according to what is visible at this moment.
void MovieMaker::SelectTab(int id)
{
    m_projectsTab->SetSelected(id == ID_PROJECTS_TAB);
    m_settingsTab->SetSelected(id == ID_SETTINGS_TAB);
    m_footageTab->SetSelected(id == ID_FOOTAGE_TAB);
    m_rightColumn->Layout();
    Layout();
}

// Runs the handler as if the button had been pressed, and returns when it is done. The event goes
// to the frame and not to the button, so it works for a disabled button too.
void MovieMaker::ProcessClick(int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
}

// Takes the same way as a selection made in the strip and so ends in LoadCurrentItem. SetProject
// and OnDeleteFrame use it after they have set the current index themselves.
void MovieMaker::ProcessStripSelection()
{
    wxCommandEvent selection(wxEVT_MMSTRIP_SEL_CHANGED, 0);
    selection.SetEventObject(this);
    GetEventHandler()->ProcessEvent(selection);
}

void MovieMaker::OnProjectsTab(wxCommandEvent&)
{
    m_projectsPanel->Show();
    for (wxPanel* panel : {m_settingsPanel, m_transitionPanel, m_videoPanel, m_photoPanel, m_textPanel})
        panel->Hide();
    // With the flag down, LoadCurrentItem still fills the item controls when the selection changes
    // but leaves the visible panel alone.
    m_footageShown = false;
    SelectTab(ID_PROJECTS_TAB);
}

void MovieMaker::OnSettingsTab(wxCommandEvent&)
{
    m_projectsPanel->Hide();
    m_settingsPanel->Show();
    for (wxPanel* panel : {m_transitionPanel, m_videoPanel, m_photoPanel, m_textPanel})
        panel->Hide();
    m_footageShown = false;
    SelectTab(ID_SETTINGS_TAB);
}

void MovieMaker::OnFootageTab(wxCommandEvent&)
{
    m_projectsPanel->Hide();
    m_settingsPanel->Hide();
    // Also raises m_footageShown, so from now on the panel follows the type of the selected item.
    ShowItemPanel(true);
    SelectTab(ID_FOOTAGE_TAB);
}

// Shows the one panel that fits the current item's type. It neither touches the projects and
// settings panels nor lays anything out; both are up to the caller.
void MovieMaker::ShowItemPanel(bool show)
{
    for (wxPanel* panel : {m_transitionPanel, m_videoPanel, m_photoPanel, m_textPanel})
        panel->Hide();
    // Set before the early return: with the footage tab open and no current item the column stays
    // empty, and LoadCurrentItem brings the right panel up once an item is selected.
    m_footageShown = show;
    MMContentItemBase* item = GetCurrentItem();
    if (!show || !item)
        return;
    switch (item->GetItemType()) {
    case MMContentItemBase::TYPE_PHOTO:
        m_photoPanel->Show();
        break;
    case MMContentItemBase::TYPE_VIDEO:
        m_videoPanel->Show();
        break;
    case MMContentItemBase::TYPE_TEXT:
        m_textPanel->Show();
        break;
    case MMContentItemBase::TYPE_TRANSITION:
        m_transitionPanel->Show();
        break;
    default:
        break;
    }
}

void MovieMaker::UpdateProjectControls()
{
    const bool has = m_project != nullptr;
    // The casts are needed because the wxID_ constants and the window's own ids belong to
    // different enums, and the list has to have one element type. New Project and Close are absent
    // from it: they work without a project.
    for (int id : {int(wxID_SAVE), int(ID_SHARE_MOVIE), int(ID_ADD_TEXT_SLIDE), int(ID_RENAME_PROJECT),
                   int(wxID_DELETE), int(ID_SAVE_MOVIE), int(ID_EMAIL_MOVIE), int(ID_UPLOAD_MOVIE),
                   int(ID_SETTINGS_TAB), int(ID_PROJECTS_TAB)})
        EnableById(id, has);
    m_strip->Enable(has);
    UpdateItemTools();
}

// Keeps the item tools and the footage tab in step with whether the project has any items. It has
// to run whenever the list may have become empty or stopped being empty, and whenever the project
// changes.
void MovieMaker::UpdateItemTools()
{
    const bool items = m_project && m_project->GetItems().GetCount() > 0;
    for (int id : {ID_ROTATE_CCW, ID_ROTATE_CW, ID_MIRROR, ID_DELETE_FRAME, ID_FOOTAGE_TAB})
        EnableById(id, items);
    if (items)
        return;
    // The footage panels would have nothing to edit once the last item is gone, so an open footage
    // tab gives way to the projects tab.
    if (m_footageShown)
        ProcessClick(ID_PROJECTS_TAB);
    m_player->SetItem(nullptr);
}

// ---------------------------------------------------------------- window events

void MovieMaker::OnSize(wxSizeEvent&)
{
    // This handler does not skip the event, so the frame's own layout on resizing does not run and
    // has to be done here.
    Layout();
}

void MovieMaker::OnPaint(wxPaintEvent& event)
{
    // A paint handler must create a wxPaintDC even when it draws nothing. On Windows the area
    // would otherwise stay invalid and paint events would keep coming.
    wxPaintDC dc(this);
    event.Skip();
}

// Swallows the request: an event that is not skipped goes no further.
void MovieMaker::OnContextMenu(wxContextMenuEvent&) {}

// ---------------------------------------------------------------- projects

int MovieMaker::FindListEntry(int projectId) const
{
    // Entries are told apart by the project id they carry, since the text is merely what the user
    // typed. The result may be wxNOT_FOUND, which SetSelection accepts as no selection.
    for (unsigned i = 0; i < m_projectList->GetCount(); ++i) {
        auto* data = dynamic_cast<ProjectListData*>(m_projectList->GetClientObject(i));
        if (data && data->GetId() == projectId)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void MovieMaker::FillProjectList()
{
    ProjectNameMap names;
    // A failed listing leaves the list untouched and the window without a project.
    if (!m_projectTable->ListProjects(names))
        return;
    m_projectList->Clear();
    for (const auto& [id, name] : names)
        m_projectList->Append(name, new ProjectListData(id));
    if (m_projectList->IsEmpty())
        return;
    // Selecting an entry from code sends no list event, so OnProjectSelected does not run and the
    // project has to be opened explicitly.
    m_projectList->SetSelection(0);
    SetProject(nullptr);
}

// Makes a project current. Null means the one selected in the list, which is loaded here;
// otherwise the window takes over the given one. Loading comes before anything is dropped, so
// false leaves the old project in place, and a passed project then still belongs to the caller. On
// success the old project is deleted without being saved: callers save it first.
bool MovieMaker::SetProject(MMProject* project)
{
    if (!m_projectTable)
        return false;
    // Remembered now because project is overwritten by the loaded one, and the modified flag at
    // the end depends on where it came from.
    const bool fromList = project == nullptr;
    if (fromList) {
        const int selection = m_projectList->GetSelection();
        if (selection == wxNOT_FOUND)
            return false;
        auto* data = dynamic_cast<ProjectListData*>(m_projectList->GetClientObject(selection));
        if (!data)
            return false;
        project = m_projectTable->LoadProject(data->GetId());
        if (!project)
            return false;
    }
    // The player and the strip show the old items until the new ones are in.
    m_player->SetItem(nullptr);
    m_strip->SetItems(nullptr);
    delete m_project;
    m_project = project;
    // From here on the controls are filled from the project. Handlers called on the way refresh
    // labels and write the same values back, but their ChangeTail returns at once and neither
    // marks the project modified nor restarts the preview.
    m_loading = true;

    MMContentItemList& items = project->GetItems();
    if (items.GetCount() > 0)
        items.SetCurrentIndex(0);
    m_strip->SetItems(&items);

    // Reads the project's dimensions afresh at each call, so the second call below finds the
    // corrected size.
    const auto findSize = [this, project]() {
        for (unsigned i = 0; i < m_movieSize->GetCount(); ++i) {
            auto* data = dynamic_cast<MovieSizeData*>(m_movieSize->GetClientObject(i));
            if (data && data->GetWidth() == project->dimensionX && data->GetHeight() == project->dimensionY)
                return static_cast<int>(i);
        }
        return static_cast<int>(wxNOT_FOUND);
    };
    int size = findSize();
    // A corrected size must reach the store, whatever the project came from.
    const bool corrected = size == wxNOT_FOUND;
    // A project stored as 720 x 576, for example, matches no entry. It becomes 640 x 480, the
    // second lookup returns index 1, and the project ends up modified, so the next save writes the
    // new size.
    if (corrected) {
        ShowMessageBox(wxString::Format(_("Video size specified in project settings (H x W) is not supported by "
                                          "this version of %s and will be changed to default size (640 x 480)."),
                                        wxConfigBase::Get()->Read(wxS("/AppName"), wxTheApp->GetAppName())),
                       wxS("Message"), wxOK | wxCENTRE);
        project->dimensionX = 640;
        project->dimensionY = 480;
        m_loading = false;
        m_modified = true;
        m_player->SetItem(items.GetCurrent());
        m_loading = true;
        size = findSize();
    }
    m_movieSize->SetSelection(size);

    m_music->SetValue(!project->musicFile.empty());
    // Setting the box from code sends no event, so the handler is called by hand to enable or
    // disable the music controls. The box must be set before that: with an unticked box the
    // handler clears the project's music file.
    wxCommandEvent check;
    OnMusicCheck(check);
    if (!project->musicFile.empty())
        m_musicFileText->ChangeValue(FullName(project->musicFile));
    m_musicVolume->SetValue(project->musicVolume);
    wxScrollEvent volume;
    OnMusicVolume(volume);
    // ChangeValue sends no text event, unlike SetValue, so OnOverlayText does not run.
    m_overlayText->ChangeValue(project->overlayText);
    SelectText(m_overlaySize, wxString::Format(wxS("%i"), project->font.GetPointSize()));
    SelectText(m_overlayFont, project->font.GetFaceName());
    m_overlayStyle->SetSelection(project->GetFontStyle());
    m_backgroundColour->SetColour(project->GetBackgroundColour());
    m_overlayColour->SetColour(project->GetTextColour());
    SelectOverlayAlign(project->textAlignment == 1   ? ID_OVERLAY_CENTER
                       : project->textAlignment == 2 ? ID_OVERLAY_RIGHT
                                                     : ID_OVERLAY_LEFT);
    UpdateProjectControls();
    // Has to come after the project's own controls are filled, because LoadCurrentItem lowers
    // m_loading when it finishes.
    if (items.GetCount() > 0)
        ProcessStripSelection();
    // Already lowered by LoadCurrentItem if the project has items; an empty project needs it done
    // here.
    m_loading = false;
    // Assigned after all the filling, so it overrides whatever was set on the way. A project
    // opened from the list starts clean unless its size was corrected; a new one counts as
    // modified and is written at the next save.
    m_modified = !fromList || corrected;
    if (items.GetCount() == 0)
        m_player->SetItem(nullptr);
    m_strip->RefreshItems();
    m_player->SetVideoSize(wxSize(project->dimensionX, project->dimensionY));
    return true;
}

// True means that nothing is left to save, whether or not a write was needed. False stands for a
// failed write and also for a missing project or table, so callers check m_project first and can
// then read false as a failure.
bool MovieMaker::SaveProjectIfModified()
{
    if (!m_project || !m_projectTable)
        return false;
    if (!m_modified)
        return true;
    if (!m_projectTable->UpdateProject(*m_project))
        return false;
    if (!m_loading)
        m_modified = false;
    return true;
}

void MovieMaker::OnSaveProject(wxCommandEvent&)
{
    // The tests run from left to right: nothing is written unless there are changes, and the flag
    // falls after a successful write. After a failure the project stays modified and is tried
    // again at the next save, project change or close.
    if (m_project && m_projectTable && m_modified && m_projectTable->UpdateProject(*m_project) && !m_loading)
        m_modified = false;
}

void MovieMaker::OnProjectSelected(wxCommandEvent&)
{
    if (!m_projectTable)
        return;
    const int selection = m_projectList->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Without a current project (its first load failed) the entry simply opens.
    if (!m_project) {
        SetProject(nullptr);
        return;
    }
    // A click on the project that is already open is ignored. Reloading it would replace the
    // edited project by the stored one.
    auto* data = dynamic_cast<ProjectListData*>(m_projectList->GetClientObject(selection));
    if (!data || data->GetId() == m_project->id)
        return;
    // The list has already moved to the new entry. If the old project cannot be saved it stays
    // open, so the selection is moved back to it; the same is done below when the new one fails to
    // load.
    if (!SaveProjectIfModified()) {
        m_projectList->SetSelection(FindListEntry(m_project->id));
        return;
    }
    if (!SetProject(nullptr) && m_project)
        m_projectList->SetSelection(FindListEntry(m_project->id));
}

// Saves the current project, asks for a name, stores an empty project under it and opens that.
// False if the old project could not be saved, the user cancelled or the insert failed; the
// current project then stays open.
bool MovieMaker::NewProject()
{
    if (!m_projectTable)
        return false;
    if (m_project && !SaveProjectIfModified())
        return false;
    wxString name;
    if (!AskText(_("Enter Project Name"), _("Create New Movie Maker Project"), DEFAULT_PROJECT_NAME, name, this))
        return false;
    auto* project = new MMProject;
    wxString trimmed = name;
    trimmed.Trim(true);
    // The trimmed copy serves the test alone. A name of blanks becomes the default name, while
    // "Trip " is stored as typed, trailing space included.
    project->name = trimmed.empty() ? DEFAULT_PROJECT_NAME : name;
    // Comes before the list entry, which takes the project's id. Until SetProject is reached the
    // project belongs to this method, so a failed insert has to delete it.
    if (!m_projectTable->InsertProject(*project)) {
        ShowMessageBox(_("Can't write new project to database"), _("Database Error"), wxOK);
        delete project;
        return false;
    }
    m_projectList->Append(project->name, new ProjectListData(project->id));
    m_projectList->SetSelection(static_cast<int>(m_projectList->GetCount()) - 1);
    SetProject(project);
    return true;
}

void MovieMaker::OnNewProject(wxCommandEvent&)
{
    NewProject();
}

void MovieMaker::OnRenameProject(wxCommandEvent&)
{
    const int selection = m_projectList->GetSelection();
    if (!m_project || !m_projectTable || selection == wxNOT_FOUND)
        return;
    wxString name;
    if (!AskText(_("Enter Project Name"), _("Rename Movie Maker Project"), m_project->name, name, this))
        return;
    wxString trimmed = name;
    trimmed.Trim(true);
    // A blank name cancels the renaming; there is no fallback to the default name as for a new
    // project.
    if (trimmed.empty())
        return;
    m_projectTable->RenameProject(*m_project, name);
    // Shows the project's own name and not the typed text, so the list and the project agree
    // whatever the table made of the request.
    m_projectList->SetString(selection, m_project->name);
}

void MovieMaker::OnDeleteProject(wxCommandEvent&)
{
    if (!m_project || !m_projectTable)
        return;
    // Nothing brings a deleted project back.
    if (ShowMessageBox(wxString::Format(_("Do you really want to delete %s project?"), m_project->name),
                       _("Confirm delete"), wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    // The database goes first: if it refuses, the project stays open and listed as before.
    if (!m_projectTable->DeleteProject(m_project->id))
        return;
    m_player->SetItem(nullptr);
    m_strip->SetItems(nullptr);
    delete m_project;
    m_project = nullptr;
    // The stored record is gone, so there is nothing left that pending changes could be saved to.
    m_modified = false;
    const int removed = m_projectList->GetSelection();
    if (removed != wxNOT_FOUND)
        m_projectList->Delete(removed);
    const int count = static_cast<int>(m_projectList->GetCount());
    if (count > 0) {
        // The next project moves up into the freed place and is opened. Deleting entry 1 of three
        // leaves a count of 2 and selects 1 again; deleting entry 2 fails the test 2 < 2 and
        // selects 1, the new last one.
        m_projectList->SetSelection(removed >= 0 && removed < count ? removed : count - 1);
        SetProject(nullptr);
        return;
    }
    m_strip->SetItems(nullptr);
    UpdateProjectControls();
}

void MovieMaker::OnClose(wxCloseEvent& event)
{
    // The question appears when there is a project and saving it failed. Answering No keeps the
    // window open if the close can be vetoed; a forced close goes ahead whatever the answer.
    if (m_project && !SaveProjectIfModified() &&
        ShowMessageBox(_("Can't save project, exit without saving?"), _("Error"), wxYES_NO | wxICON_QUESTION) ==
            wxNO &&
        event.CanVeto()) {
        event.Veto();
        return;
    }
    // The frame is not destroyed at once, and handlers may still run until it is. With the table
    // and the project null they return early, and the destructor finds nothing left to save.
    delete m_projectTable;
    m_projectTable = nullptr;
    m_player->SetItem(nullptr);
    m_strip->SetItems(nullptr);
    delete m_project;
    m_project = nullptr;
    // Lets the default handler run, which destroys the frame.
    event.Skip();
}

void MovieMaker::OnCloseButton(wxCommandEvent&)
{
    // Not forced, so OnClose may still veto it when the project cannot be saved.
    Close(false);
}

// ---------------------------------------------------------------- movie and sharing

void MovieMaker::OnSaveMovieToPC(wxCommandEvent&)
{
    if (!m_project)
        return;
    if (m_project->GetItems().GetCount() == 0) {
        ShowMessageBox(_("The current project is empty"), wxS("Message"), wxOK | wxCENTRE);
        return;
    }
    // Movies belong with the user's videos, not in the program's working folder.
    const wxString path = ChooseFile(_("Choose a movie file to save"), GetMyVideosFolder(), wxS("All files | *.*"),
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (path.empty())
        return;
    try {
        // This and the progress dialog live inside the try block, so both are gone before the
        // handler below shows its message.
        BusyScope busy;
        // A render takes about as long as the movie runs: its progress shows
        // and the windows keep painting, disabled, until it ends.
        wxProgressDialog progress(_("Save Movie to PC"),
                                  wxString::Format(_("Writing %s"), wxFileName(path).GetFullName()), 100, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        int shown = 0;
        m_renderer->RenderProject(m_project, path, [&progress, &shown](double done) {
            // The renderer reports a fraction: 0.257 becomes 25. The clamp keeps rounding or an
            // overshoot from handing the dialog a value beyond its maximum of 100.
            const int percent = std::clamp(static_cast<int>(done * 100), 0, 100);
            // Updating the dialog repaints it and handles pending events, so it is done once per
            // new percentage and not at each report.
            if (percent != shown) {
                shown = percent;
                progress.Update(percent);
            }
        });
    } catch (const MMProjectRenderer::MMProjectRendererException& failure) {
        ShowMessageBox(failure.GetMessage(), _("Error"), wxOK | wxCENTRE);
    }
}

void MovieMaker::OnItemActivated(wxCommandEvent&)
{
    // Sends the player the event of its own Play button, so activating an item in the strip takes
    // the same path as pressing Play. The event goes to the player's handler because the frame has
    // no entry for that id.
    wxCommandEvent click(wxEVT_BUTTON, MMVideoPlayer::ID_PLAY);
    click.SetEventObject(m_player);
    m_player->GetEventHandler()->ProcessEvent(click);
}

// No movie e-mail, upload, rotation or mirroring exists.
void MovieMaker::OnShareMovieClick(wxCommandEvent&) {}
void MovieMaker::OnProjectEmail(wxCommandEvent&) {}
void MovieMaker::OnProjectUploadYouTube(wxCommandEvent&) {}
void MovieMaker::OnRotateCCW(wxCommandEvent&) {}
void MovieMaker::OnRotateCW(wxCommandEvent&) {}
void MovieMaker::OnMirrow(wxCommandEvent&) {}

// ---------------------------------------------------------------- strip and items

MMContentItemBase* MovieMaker::GetCurrentItem() const
{
    // Null without a project as well as with a project whose list has no current item; callers
    // have to allow for both.
    return m_project ? m_project->GetItems().GetCurrent() : nullptr;
}

// Gives the current item as its concrete class, or null if it is of another type. The cast is
// unchecked apart from the type number, so Item and type must be a matching pair. The edit
// handlers rely on the null to ignore events that arrive while another kind of item is selected.
template <typename Item>
Item* MovieMaker::CurrentOf(int type) const
{
    MMContentItemBase* item = GetCurrentItem();
    return item && item->GetItemType() == type ? static_cast<Item*>(item) : nullptr;
}

// The common end of an edit. Handing the player the current item again stops playback and makes
// the preview show the change. While controls are being filled it does nothing, which lets the
// loading code call the edit handlers for their side effects.
void MovieMaker::ChangeTail()
{
    if (m_loading)
        return;
    m_modified = true;
    m_player->SetItem(GetCurrentItem());
}

// The new text may be wider or narrower than the old one, as when 9 turns into 10, so the panel is
// laid out again to move what stands beside the label.
void MovieMaker::SetValueLabel(wxTrnspStaticText* label, const wxString& text)
{
    label->SetLabel(text);
    label->GetParent()->Layout();
}

void MovieMaker::OnStripSelectionChanged(wxCommandEvent&)
{
    if (m_project && m_project->GetItems().GetCount() > 0)
        LoadCurrentItem();
}

void MovieMaker::OnStripItemsChanged(wxCommandEvent&)
{
    if (!m_project)
        return;
    // A change made in the strip is an edit like any other, unless it is reported while a project
    // or an item is being loaded.
    if (!m_loading) {
        m_modified = true;
        m_player->SetItem(GetCurrentItem());
    }
    UpdateItemTools();
    if (m_project->GetItems().GetCount() > 0)
        LoadCurrentItem();
}

void MovieMaker::OnAddTextSlide(wxCommandEvent&)
{
    if (!m_project)
        return;
    MMContentItemList& items = m_project->GetItems();
    // The slide comes with its transition.
    if (items.GetRoom() < 2) {
        ShowMessageBox(wxString::Format(_("A movie project holds at most %d items: there is no room for another "
                                          "slide."),
                                        int(MMContentItemList::MAX_ITEMS)),
                       _("Movie Maker"), wxOK | wxICON_WARNING, this);
        return;
    }
    // Both go to the end of the list, the slide first. OnDeleteFrame counts on a frame being
    // directly followed by its transition.
    items.Insert(new MMCIText(wxSize(m_project->dimensionX, m_project->dimensionY)), -1);
    items.Insert(new MMCITransition, -1);
    // Selects the slide and not the transition behind it. With four items before, the count is now
    // 6, the slide is at 4 and its transition at 5.
    items.SetCurrentIndex(static_cast<int>(items.GetCount()) - 2);
    m_strip->ItemsChanged();
    ChangeTail();
    // Opens the footage tab so that the new slide's text and look can be edited right away.
    ProcessClick(ID_FOOTAGE_TAB);
}

void MovieMaker::OnDeleteFrame(wxCommandEvent&)
{
    MMContentItemBase* item = GetCurrentItem();
    // A transition cannot be deleted by itself, as that would break the pairs of frame and
    // transition.
    if (!item || item->GetItemType() == MMContentItemBase::TYPE_TRANSITION)
        return;
    if (ShowMessageBox(_("Are you sure you want to Delete this Frame from project?"), _("Confirm delete"),
                       wxYES_NO) != wxYES)
        return;
    MMContentItemList& items = m_project->GetItems();
    int index = items.GetCurrentIndex();
    // The preview and the strip must let go of the two items first.
    m_player->SetItem(nullptr);
    // The same index twice is intended: the first call removes the frame, its transition moves
    // into the gap, and the second call removes that.
    items.RemoveAt(index);
    items.RemoveAt(index);
    // Picks the next frame, or the last one left. With two pairs, deleting the frame at 0 leaves
    // 0, the former second frame; deleting the one at 2 leaves a count of 2 and gives 0. Deleting
    // the sole pair gives -2, which is turned into -1 for no current item.
    if (index >= static_cast<int>(items.GetCount()))
        index = static_cast<int>(items.GetCount()) - 2;
    items.SetCurrentIndex(index < 0 ? -1 : index);
    m_strip->ItemsChanged();
    ChangeTail();
    // With items left, the newly current one is loaded into the controls. With none, the item
    // tools are disabled and an open footage tab is left.
    if (index >= 0)
        ProcessStripSelection();
    else
        UpdateItemTools();
}

// Copies the current item into the controls of its panel, whichever tab is open, and then gives it
// to the player. Several edit handlers are called along the way to refresh the value labels; they
// write back what was just read.
void MovieMaker::LoadCurrentItem()
{
    MMContentItemBase* item = GetCurrentItem();
    if (!item)
        return;
    // Must be up before the first control is touched, or viewing an item would mark the project as
    // modified.
    m_loading = true;
    EnableById(ID_DELETE_FRAME, item->GetItemType() != MMContentItemBase::TYPE_TRANSITION);
    // The scroll handlers read their slider and not the event, so an empty event will do.
    wxScrollEvent dummy;
    switch (item->GetItemType()) {
    case MMContentItemBase::TYPE_TEXT: {
        auto* slide = static_cast<MMCIText*>(item);
        // ChangeValue keeps OnSlideText from being called for a text that came from the slide
        // itself.
        m_slideText->ChangeValue(slide->GetText());
        slide->SetOutOfDate();
        SelectText(m_slideFont, slide->GetFont().GetFaceName());
        m_slideStyle->SetSelection(slide->GetFontStyle());
        SelectText(m_slideSize, wxString::Format(wxS("%i"), slide->GetFont().GetPointSize()));
        SelectSlideAlign(slide->GetAlignment() == 1   ? ID_SLIDE_CENTER
                         : slide->GetAlignment() == 2 ? ID_SLIDE_RIGHT
                                                      : ID_SLIDE_LEFT);
        m_slideBackground->SetColour(slide->GetBackgroundColour());
        m_slideTextColour->SetColour(slide->GetTextColour());
        m_slideDuration->SetValue(slide->GetDuration());
        OnSlideDuration(dummy);
        break;
    }
    case MMContentItemBase::TYPE_TRANSITION: {
        auto* transition = static_cast<MMCITransition*>(item);
        m_transitionDuration->SetValue(transition->GetDuration());
        OnTransitionDuration(dummy);
        m_transitionList->SetSelection(transition->GetTransitionType());
        break;
    }
    case MMContentItemBase::TYPE_PHOTO: {
        auto* photo = static_cast<MMCIPhoto*>(item);
        SetValueLabel(m_photoFile, FullName(photo->GetFileName()));
        m_photoFit->SetValue(photo->IsScaleToFit());
        m_photoScale->SetValue(photo->GetScale());
        OnPhotoScale(dummy);
        m_photoDuration->SetValue(photo->GetDuration());
        OnPhotoDuration(dummy);
        m_photoEffect->SetSelection(photo->GetEffect());
        break;
    }
    case MMContentItemBase::TYPE_VIDEO: {
        auto* clip = static_cast<MMCIVideo*>(item);
        SetValueLabel(m_clipFile, FullName(clip->GetFileName()));
        const wxTimeSpan length = wxTimeSpan::Seconds(clip->GetClipLength());
        // Each control's range ends at the other's value, which keeps IN from passing OUT. For a
        // clip of 60 seconds with IN at 10 and OUT at 40, IN accepts 0 to 40 and OUT 10 to 60.
        m_inControl->SetValueAndRange(clip->GetInPoint(), wxTimeSpan(), clip->GetOutPoint());
        m_outControl->SetValueAndRange(clip->GetOutPoint(), clip->GetInPoint(), length);
        m_clipFit->SetValue(clip->IsScaleToFit());
        m_clipScale->SetValue(clip->GetScale());
        OnVideoScale(dummy);
        m_keepSound->SetValue(clip->IsKeepOriginal());
        m_clipVolume->SetValue(clip->GetVolume());
        OnVideoVolume(dummy);
        m_clipEffect->SetSelection(clip->GetEffect());
        break;
    }
    default:
        break;
    }
    // The visible panel changes with the item's type when the footage tab is open; the projects
    // and settings tabs stay as they are.
    if (m_footageShown) {
        ShowItemPanel(true);
        m_rightColumn->Layout();
        Layout();
    }
    m_loading = false;
    m_strip->RefreshItems();
    // Goes to the player directly and not through ChangeTail: selecting an item is no edit and
    // must leave the modified flag alone.
    m_player->SetItem(item);
}

// ---------------------------------------------------------------- project settings

void MovieMaker::OnMovieSize(wxCommandEvent&)
{
    if (!m_project)
        return;
    // The dimensions come from the entry's MovieSizeData, the same objects SetProject searches
    // when it selects the entry for a project.
    auto* data = dynamic_cast<MovieSizeData*>(m_movieSize->GetClientObject(m_movieSize->GetSelection()));
    if (!data)
        return;
    m_project->dimensionX = data->GetWidth();
    m_project->dimensionY = data->GetHeight();
    ChangeTail();
    m_player->SetVideoSize(wxSize(m_project->dimensionX, m_project->dimensionY));
}

void MovieMaker::OnBackgroundColour(wxColourPickerEvent&)
{
    if (!m_project)
        return;
    m_project->SetBackgroundColour(m_backgroundColour->GetColour());
    ChangeTail();
}

void MovieMaker::OnMusicCheck(wxCommandEvent&)
{
    if (!m_project)
        return;
    const bool music = m_music->GetValue();
    // Unticking forgets the path itself, since an empty musicFile is how the project says that it
    // has no music. Ticking the box again therefore starts without a file until one is chosen.
    if (!music) {
        m_project->musicFile.clear();
        m_musicFileText->ChangeValue(wxString());
    }
    m_musicFileButton->Enable(music);
    m_musicFileText->Enable(music);
    m_musicVolume->Enable(music);
    ChangeTail();
}

void MovieMaker::OnMusicFile(wxCommandEvent&)
{
    if (!m_project)
        return;
    const wxString path = ChooseFile(_("Choose a music file to open"), m_project->musicFile, wxS("All files | *.*"),
                                     wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (path.empty())
        return;
    m_project->musicFile = path;
    m_musicFileText->ChangeValue(FullName(path));
    ChangeTail();
}

void MovieMaker::OnMusicVolume(wxScrollEvent&)
{
    if (!m_project)
        return;
    const int value = m_musicVolume->GetValue();
    SetValueLabel(m_musicVolumeLabel, wxString::Format(wxS("%i %%"), value));
    // The slider ends at 100, so its values all pass; a higher one would be shown but not stored.
    // The photo scale, clip scale and clip volume handlers have the same limit.
    if (value < 101)
        m_project->musicVolume = value;
    ChangeTail();
}

void MovieMaker::OnOverlayText(wxCommandEvent&)
{
    if (!m_project)
        return;
    m_project->overlayText = m_overlayText->GetValue();
    ChangeTail();
}

void MovieMaker::OnOverlayFont(wxCommandEvent&)
{
    if (!m_project)
        return;
    m_project->font.SetFaceName(m_overlayFont->GetStringSelection());
    ChangeTail();
}

void MovieMaker::OnOverlayStyle(wxCommandEvent&)
{
    if (!m_project)
        return;
    m_project->SetFontStyle(m_overlayStyle->GetSelection());
    ChangeTail();
}

void MovieMaker::OnOverlaySize(wxCommandEvent&)
{
    int points = 0;
    // Without a selected entry the text is empty, ReadNumber fails and the font keeps its size.
    if (!m_project || !ReadNumber(m_overlaySize->GetStringSelection(), points))
        return;
    m_project->font.SetPointSize(points);
    ChangeTail();
}

void MovieMaker::OnOverlayColour(wxColourPickerEvent&)
{
    if (!m_project)
        return;
    m_project->SetTextColour(m_overlayColour->GetColour());
    ChangeTail();
}

// Makes the three buttons act as a radio group by setting the state of each. It changes nothing
// but their look, so the caller stores the alignment and calls ChangeTail. The cast also copes
// with a button that is not found, as FindWindow returns null then.
void MovieMaker::SelectOverlayAlign(int id)
{
    for (int button : {ID_OVERLAY_LEFT, ID_OVERLAY_CENTER, ID_OVERLAY_RIGHT})
        if (auto* window = dynamic_cast<VDBitmapButton*>(FindWindow(button)))
            window->SetSelected(button == id);
}

void MovieMaker::OnOverlayAlignLeft(wxCommandEvent& event)
{
    if (!m_project)
        return;
    // The distance from the left button's id is the stored alignment: 0 left, 1 centre, 2 right,
    // the same numbers SetProject maps back to the buttons.
    m_project->textAlignment = event.GetId() - ID_OVERLAY_LEFT;
    SelectOverlayAlign(event.GetId());
    ChangeTail();
}

void MovieMaker::OnOverlayAlignCenter(wxCommandEvent& event)
{
    // The shared handler works from the event's id, so forwarding the event is enough to store the
    // right alignment.
    OnOverlayAlignLeft(event);
}

void MovieMaker::OnOverlayAlignRight(wxCommandEvent& event)
{
    OnOverlayAlignLeft(event);
}

// ---------------------------------------------------------------- text slide

void MovieMaker::SelectSlideAlign(int id)
{
    for (int button : {ID_SLIDE_LEFT, ID_SLIDE_CENTER, ID_SLIDE_RIGHT})
        if (auto* window = dynamic_cast<VDBitmapButton*>(FindWindow(button)))
            window->SetSelected(button == id);
    // Unlike SelectOverlayAlign this one finishes the edit as well. LoadCurrentItem also calls it,
    // with m_loading set, so that call does not count as a change.
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideText(wxCommandEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetText(m_slideText->GetValue());
    ChangeTail();
    // The strip shows the slide too, so the handlers that change its look refresh the strip after
    // the preview.
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideFont(wxCommandEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetFontFaceName(m_slideFont->GetStringSelection());
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideStyle(wxCommandEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetFontStyle(m_slideStyle->GetSelection());
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideSize(wxCommandEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    int points = 0;
    if (!slide || !ReadNumber(m_slideSize->GetStringSelection(), points))
        return;
    slide->SetFontSize(points);
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideTextColour(wxColourPickerEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetTextColour(m_slideTextColour->GetColour());
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideBackgroundColour(wxColourPickerEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetBackgroundColour(m_slideBackground->GetColour());
    ChangeTail();
    m_strip->RefreshItems();
}

void MovieMaker::OnSlideAlignLeft(wxCommandEvent& event)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    slide->SetAlignment(event.GetId() - ID_SLIDE_LEFT);
    // Does the ChangeTail and the strip refresh as well, so neither is repeated here.
    SelectSlideAlign(event.GetId());
}

void MovieMaker::OnSlideAlignCenter(wxCommandEvent& event)
{
    OnSlideAlignLeft(event);
}

void MovieMaker::OnSlideAlignRight(wxCommandEvent& event)
{
    OnSlideAlignLeft(event);
}

// Serves the slider's events and LoadCurrentItem, which sets the slider first and then calls this
// for the label. The value written to the slide is then the one it already had.
void MovieMaker::OnSlideDuration(wxScrollEvent&)
{
    auto* slide = CurrentOf<MMCIText>(MMContentItemBase::TYPE_TEXT);
    if (!slide)
        return;
    SetValueLabel(m_slideDurationLabel, wxString::Format(wxS("%i"), m_slideDuration->GetValue()));
    slide->SetDuration(m_slideDuration->GetValue());
    ChangeTail();
}

// ---------------------------------------------------------------- transition

void MovieMaker::OnTransitionType(wxCommandEvent&)
{
    auto* transition = CurrentOf<MMCITransition>(MMContentItemBase::TYPE_TRANSITION);
    if (!transition)
        return;
    // The list index is the type number, as laid down by FillTransitionTypes.
    transition->SetTransitionType(m_transitionList->GetSelection());
    ChangeTail();
}

void MovieMaker::OnTransitionDuration(wxScrollEvent&)
{
    auto* transition = CurrentOf<MMCITransition>(MMContentItemBase::TYPE_TRANSITION);
    if (!transition)
        return;
    SetValueLabel(m_transitionDurationLabel, wxString::Format(wxS("%i"), m_transitionDuration->GetValue()));
    transition->SetDuration(m_transitionDuration->GetValue());
    ChangeTail();
}

// ---------------------------------------------------------------- photo

void MovieMaker::OnPhotoDuration(wxScrollEvent&)
{
    auto* photo = CurrentOf<MMCIPhoto>(MMContentItemBase::TYPE_PHOTO);
    if (!photo)
        return;
    SetValueLabel(m_photoDurationLabel, wxString::Format(wxS("%i"), m_photoDuration->GetValue()));
    photo->SetDuration(m_photoDuration->GetValue());
    ChangeTail();
}

void MovieMaker::OnPhotoScale(wxScrollEvent&)
{
    auto* photo = CurrentOf<MMCIPhoto>(MMContentItemBase::TYPE_PHOTO);
    if (!photo)
        return;
    const int value = m_photoScale->GetValue();
    SetValueLabel(m_photoScaleLabel, wxString::Format(wxS("%i %%"), value));
    if (value < 101)
        photo->SetScale(value);
    ChangeTail();
}

void MovieMaker::OnPhotoScaleToFit(wxCommandEvent&)
{
    auto* photo = CurrentOf<MMCIPhoto>(MMContentItemBase::TYPE_PHOTO);
    if (!photo)
        return;
    photo->SetScaleToFit(m_photoFit->GetValue());
    ChangeTail();
}

void MovieMaker::OnPhotoEffect(wxCommandEvent&)
{
    auto* photo = CurrentOf<MMCIPhoto>(MMContentItemBase::TYPE_PHOTO);
    if (!photo)
        return;
    photo->SetEffect(m_photoEffect->GetSelection());
    ChangeTail();
}

// ---------------------------------------------------------------- video clip

void MovieMaker::OnClipTimeChanged(wxCommandEvent& event)
{
    const int id = event.GetId();
    // The event table sends thumb-track events of any id here, and dragging a slider produces the
    // same event type. Skipping the others lets the search go on to later entries, such as the one
    // for ID_CLIP_SCALE.
    if (id != ID_CLIP_IN && id != ID_CLIP_OUT) {
        event.Skip();
        return;
    }
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    const wxTimeSpan length = wxTimeSpan::Seconds(clip->GetClipLength());
    if (id == ID_CLIP_IN) {
        clip->SetInPoint(m_inControl->GetValue());
        // The moved point becomes the limit of the other control. For a clip of 60 seconds, moving
        // IN to 15 makes OUT accept 15 to 60. The value is read back from the clip, so the range
        // follows what the clip holds.
        m_outControl->SetRange(clip->GetInPoint(), length);
    } else {
        clip->SetOutPoint(m_outControl->GetValue());
        m_inControl->SetRange(wxTimeSpan(), clip->GetOutPoint());
    }
    ChangeTail();
    event.Skip();
}

void MovieMaker::OnResetIn(wxCommandEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    clip->SetInPoint(wxTimeSpan());
    // Zero fits whatever OUT is, because the IN control's range starts there. The range of OUT has
    // to be widened afterwards, as its lower end was the old IN point.
    m_inControl->SetValue(0);
    m_outControl->SetRange(clip->GetInPoint(), wxTimeSpan::Seconds(clip->GetClipLength()));
    ChangeTail();
}

void MovieMaker::OnResetOut(wxCommandEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    // The clip's length is in whole seconds, the unit that SetValue is given here; the model and
    // the ranges take it as a wxTimeSpan.
    const int length = clip->GetClipLength();
    clip->SetOutPoint(wxTimeSpan::Seconds(length));
    m_outControl->SetValue(length);
    // With OUT back at the clip's end, IN may again be set anywhere in the clip.
    m_inControl->SetRange(wxTimeSpan(), wxTimeSpan::Seconds(length));
    ChangeTail();
}

void MovieMaker::OnVideoScale(wxScrollEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    const int value = m_clipScale->GetValue();
    SetValueLabel(m_clipScaleLabel, wxString::Format(wxS("%i %%"), value));
    if (value < 101)
        clip->SetScale(value);
    ChangeTail();
}

void MovieMaker::OnVideoScaleToFit(wxCommandEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    clip->SetScaleToFit(m_clipFit->GetValue());
    ChangeTail();
}

void MovieMaker::OnVideoVolume(wxScrollEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    const int value = m_clipVolume->GetValue();
    SetValueLabel(m_clipVolumeLabel, wxString::Format(wxS("%i %%"), value));
    if (value < 101)
        clip->SetVolume(value);
    ChangeTail();
}

void MovieMaker::OnKeepSound(wxCommandEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    clip->SetKeepOriginal(m_keepSound->GetValue());
    ChangeTail();
}

void MovieMaker::OnVideoEffect(wxCommandEvent&)
{
    auto* clip = CurrentOf<MMCIVideo>(MMContentItemBase::TYPE_VIDEO);
    if (!clip)
        return;
    clip->SetEffect(m_clipEffect->GetSelection());
    ChangeTail();
}

// ---------------------------------------------------------------- opening

bool OpenMovieMaker(ContentList* items, wxWindow* parent)
{
    // Two windows on one project would overwrite each other's saves.
    if (RaiseOpenWindow(wxS("MovieMaker")))
        return true;
    // The pointer is not kept: the frame is destroyed through its own close handling, and a later
    // call finds an open one through RaiseOpenWindow.
    auto* maker = new MovieMaker(parent, items);
    ShowToolWindow(maker);
    return true;
}
