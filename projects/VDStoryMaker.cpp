/*
 * Runs the editor window for picture books and diaries: a project list, one page of rich-text
 * fields with a picture, and a column of tools that changes with the tab. Selecting a project or
 * page goes through OpenCoverPage or OpenChapter, which save the old page, look up the record in
 * the store's XML index, let ApplyLayout place the fields from a template and then load each
 * field's own file over the template text. SavePage takes the way back: WritePageRecord updates
 * the index, then each shown field is written to its file. The project name, page id, layout name,
 * mode and cover flag are shared by nearly all methods, and several of them are mirrored in the
 * store or the page, so they must change together. Edits have to be saved before the page id or
 * mode changes, because records and file names are built from those values.
 */
#include "projects/VDStoryMaker.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "platform/XmlDepth.h"
#include "projects/DlgCreateChapter.h"
#include "projects/DlgCreateProject.h"
#include "projects/DlgDiaryDatePicker.h"
#include "projects/ProjectControls.h"
#include "projects/ProjectGraphics.h"
#include "projects/StoryPanel.h"
#include "projects/StoryPrintout.h"
#include "projects/VDTextFormatPanel.h"
#include "ui/ControlsDocument.h"
#include "ui/PrintWithDialog.h"
#include "ui/RaiseOpenWindow.h"
#include "ui/ShowToolWindow.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDImgTable.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxImgListCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/paper.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

const wxChar* const WORKSHOP = wxS("Workshop");
const wxChar* const DIALOGS = wxS("Dialogs");
const wxChar* const HALF_BUTTON = wxS("act_btn_body_half.png");
const wxChar* const BOTTOM_BUTTON = wxS("wiz_btn_bottom.png");

// The tabs in their fixed order; the clip-art tab's button is never made.
enum Tab
{
    // These values index kTabIds, kTabPictures, m_tabButtons and m_tabPanels alike, and their
    // order is also the path of Next and Previous. UpdateTabButtons counts from 1, so the projects
    // tab has to stay first.
    TAB_PROJECTS,
    TAB_DESIGN,
    TAB_LAYOUT,
    TAB_FRAMES,
    TAB_CLIPART,
    TAB_PRINT,
    TAB_COUNT
};
// One id for each Tab value in the same order. OnTabButton searches it to turn an event id into an
// index, so the clip-art entry stays in to keep the later tabs lined up.
const int kTabIds[TAB_COUNT] = {VDStoryMaker::ID_PROJECTS_TAB, VDStoryMaker::ID_DESIGN_TAB,
                                VDStoryMaker::ID_LAYOUT_TAB,   VDStoryMaker::ID_FRAMES_TAB,
                                VDStoryMaker::ID_CLIPART_TAB,  VDStoryMaker::ID_PRINT_TAB};
const wxChar* const kTabPictures[TAB_COUNT] = {wxS("wiz_tab_projects.png"), wxS("wiz_tab_design.png"),
                                               wxS("wiz_tab_layout.png"),   wxS("wiz_tab_frames.png"),
                                               wxS("wiz_tab_clipart.png"),  wxS("wiz_tab_print.png")};
// The constructor creates one control for each id here, and the loops over this array use the
// result of GetField directly, without a null test. An id added here needs a case in FieldId and
// FieldName too, since files and index attributes are named by them.
const int kFieldIds[] = {VDStoryMaker::ID_BODY, VDStoryMaker::ID_TITLE, VDStoryMaker::ID_AUTHOR,
                         VDStoryMaker::ID_DATE};

// The labels made here share one id with the page title, so a label that is changed later has to
// be kept in a member instead of being looked up by id.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container = WORKSHOP)
{
    return new wxTrnspStaticText(parent, VDStoryMaker::ID_PAGE_TITLE, key, wxGetTranslation(key), container);
}

// The colour as the index writes it: its name where the toolkit has one.
wxString ColourText(const wxColour& colour)
{
    // White gives "white" and an unnamed colour of 17, 34, 51 gives "rgb(17, 34, 51)". Both forms
    // can be read back by the wxColour constructor, which is how OpenCoverPage and OpenChapter use
    // the stored text.
    const wxString name = wxTheColourDatabase ? wxTheColourDatabase->FindName(colour) : wxString();
    if (!name.empty())
        return name.Lower();
    return wxString::Format(wxS("rgb(%d, %d, %d)"), colour.Red(), colour.Green(), colour.Blue());
}

} // namespace

// Registers class information without creation by name, as the constructor needs a mode, a parent
// and the photos.
wxIMPLEMENT_ABSTRACT_CLASS(VDStoryMaker, VDFrameBase);

// Command events climb from a control to its parents, so buttons inside the tab panels and the
// format panel arrive here as well. Both delete buttons of the projects panel send
// ID_DELETE_PROJECT, and the layout and frame tables share one event type; their handlers tell
// them apart by the mode and by the event's id.
wxBEGIN_EVENT_TABLE(VDStoryMaker, VDFrameBase)
    EVT_BUTTON(VDStoryMaker::ID_PROJECTS_TAB, VDStoryMaker::OnTabButton)
    EVT_BUTTON(VDStoryMaker::ID_DESIGN_TAB, VDStoryMaker::OnTabButton)
    EVT_BUTTON(VDStoryMaker::ID_LAYOUT_TAB, VDStoryMaker::OnTabButton)
    EVT_BUTTON(VDStoryMaker::ID_FRAMES_TAB, VDStoryMaker::OnTabButton)
    EVT_BUTTON(VDStoryMaker::ID_PRINT_TAB, VDStoryMaker::OnTabButton)
    EVT_BUTTON(VDStoryMaker::ID_NEXT, VDStoryMaker::OnNext)
    EVT_BUTTON(VDStoryMaker::ID_PREV, VDStoryMaker::OnPrev)
    EVT_BUTTON(VDStoryMaker::ID_MY_BOOKS, VDStoryMaker::OnProjectListButton)
    EVT_BUTTON(VDStoryMaker::ID_MY_DIARY, VDStoryMaker::OnProjectListButton)
    EVT_LISTBOX(VDStoryMaker::ID_BOOK_LIST, VDStoryMaker::OnProjectListSelect)
    EVT_LISTBOX(VDStoryMaker::ID_DIARY_LIST, VDStoryMaker::OnProjectListSelect)
    EVT_LISTBOX_DCLICK(VDStoryMaker::ID_BOOK_LIST, VDStoryMaker::OnProjectListSelect)
    EVT_LISTBOX_DCLICK(VDStoryMaker::ID_DIARY_LIST, VDStoryMaker::OnProjectListSelect)
    EVT_BUTTON(VDStoryMaker::ID_NEW_BOOK, VDStoryMaker::OnNewProject)
    EVT_BUTTON(VDStoryMaker::ID_NEW_DIARY, VDStoryMaker::OnNewProject)
    EVT_BUTTON(VDStoryMaker::ID_DELETE_PROJECT, VDStoryMaker::OnDeleteProject)
    EVT_BUTTON(VDStoryMaker::ID_NEW_PAGE, VDStoryMaker::OnNewPage)
    EVT_BUTTON(VDStoryMaker::ID_DELETE_PAGE, VDStoryMaker::OnDeletePage)
    EVT_LIST_ITEM_SELECTED(VDStoryMaker::ID_PAGE_LIST, VDStoryMaker::OnPageSelected)
    EVT_BUTTON(VDStoryMaker::ID_SAVE, VDStoryMaker::OnSave)
    EVT_BUTTON(VDStoryMaker::ID_CLOSE, VDStoryMaker::OnClose)
    EVT_BUTTON(VDStoryMaker::ID_SET_IMAGE, VDStoryMaker::OnSetImage)
    EVT_BUTTON(VDStoryMaker::ID_BACKGROUND_COLOUR, VDStoryMaker::OnBackgroundColour)
    EVT_BUTTON(VDTextFormatPanel::ID_BOLD, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_ITALIC, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_UNDERLINE, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_SMALLER, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_BIGGER, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_COLOUR, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_LEFT, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_CENTRE, VDStoryMaker::OnFormat)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_RIGHT, VDStoryMaker::OnFormat)
    EVT_CHOICE(VDTextFormatPanel::ID_FACE, VDStoryMaker::OnFormat)
    EVT_COMMAND(wxID_ANY, wxEVT_BITMAP_LIST_SELECTED, VDStoryMaker::OnTableSelected)
    EVT_CHOICE(VDStoryMaker::ID_LAYOUT_KIND, VDStoryMaker::OnLayoutKind)
    EVT_CHOICE(VDStoryMaker::ID_PAPER, VDStoryMaker::OnPaperSize)
    EVT_BUTTON(VDStoryMaker::ID_PREVIEW_NEXT, VDStoryMaker::OnPreviewStep)
    EVT_BUTTON(VDStoryMaker::ID_PREVIEW_PREV, VDStoryMaker::OnPreviewStep)
    EVT_BUTTON(VDStoryMaker::ID_PRINT, VDStoryMaker::OnPrintButton)
    EVT_BUTTON(VDStoryMaker::ID_PRINT_ALL, VDStoryMaker::OnPrintButton)
    EVT_CLOSE(VDStoryMaker::OnCloseWindow)
wxEND_EVENT_TABLE()

VDStoryMaker::VDStoryMaker(int mode, wxWindow* parent, ContentList* photos) : m_mode(mode), m_photos(photos)
{
    // The store and the window each hold the project type. Whatever changes m_mode has to change
    // this one too, as OnProjectListSelect and CreateProject do.
    m_store.m_projectType = mode;
    wxSize size(900, 680);
    if (const ControlsDocument* skin = GetControlsDocument()) {
        // The skin's size replaces the built-in one only when it gives both width and height; one
        // alone is ignored.
        if (wxXmlNode* dialog = FindXmlChild(skin->FindContainer(wxS("DiaryMaker")), wxS("Dialog"))) {
            if (dialog->HasAttribute(wxS("Width")) && dialog->HasAttribute(wxS("Height")))
                size = wxSize(GetXmlAttrInt(dialog, wxS("Width")), GetXmlAttrInt(dialog, wxS("Height")));
        }
    }
    const long style = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;
    // The last argument is the window name by which OpenStoryMaker finds an editor that is already
    // open.
    Create(parent, ID_WINDOW, _("StoryMaker"), wxDefaultPosition, size, style, wxS("StoryMaker"));
    SetMinSize(size);
    SetEditorBackground(this);
    // The language's own no-frame picture stands in for the general one.
    m_framesFolder = GraphicsSubFolder(wxS("StoryFrames"));
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    const wxString language = graphics && !graphics->GetLanguage().empty() ? graphics->GetLanguage() : wxS("Default");
    CopyLanguageVariant(m_framesFolder, wxS("A_noframe.png"), language);

    CreateControls();
    // The fields are children of m_page, so they can only be made after CreateControls. They must
    // exist before the clicks sent below, whose handlers hide, show and query them.
    for (int id : kFieldIds)
        CreateField(id);
    // This bars typing only; CreateDiaryEntry and ApplyLayout still write the date from code.
    GetField(ID_DATE)->SetEditable(false);
    LoadLayoutTable();
    // On the screen, not over the main window: wherever that stands, the
    // editor is then whole on a screen of its size.
    CentreOnScreen(wxBOTH);
    Layout();
    PushBitmapSizerHandlers(this);
    // Going through the tab's own handler sets up buttons, panels and title in one place. With no
    // project open yet, the other tabs come out disabled.
    SendClick(ID_PROJECTS_TAB);
    // The list of the kind the editor was opened for.
    SendClick(m_mode == MODE_DIARY ? ID_MY_DIARY : ID_MY_BOOKS);
    InitPrinting();
    // Made once and kept as a child window for later calls of AskDiaryDate; wxWidgets destroys it
    // with the editor.
    m_datePicker = new DlgDiaryDatePicker(this, &m_store, 10000, _("Create new diary entry"), wxDefaultPosition,
                                          wxSize(400, 300),
                                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
}

VDStoryMaker::~VDStoryMaker() = default;

// Runs the handler for a button press straight away, so its work is done when this returns. It
// also works for a disabled button, because the event is processed by the window and not by the
// control.
void VDStoryMaker::SendClick(int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(FindWindow(id));
    ProcessWindowEvent(click);
}

// Makes the frame shared by the tab panels on the right. The new sizer comes back through the
// reference for the caller to fill; the panel owns it.
wxPanel* VDStoryMaker::TabPanel(wxWindowID id, const wxString& heading, wxSizer*& sizer)
{
    auto* panel = new wxPanel(this, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    panel->SetSizer(sizer);
    if (!heading.empty())
        sizer->Add(Label(panel, heading), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return panel;
}

void VDStoryMaker::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    SetSizer(outer);

    auto* top = new VDBitmapSizer(wxHORIZONTAL, this, wxS("DiaryMakerTop"));
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        // The clip-art tab gets no button, so code that walks m_tabButtons tests each pointer
        // before using it.
        if (tab == TAB_CLIPART)
            continue;
        m_tabButtons[tab] = ImageButton(this, kTabIds[tab], ProjectGraphic(kTabPictures[tab]));
        top->Add(m_tabButtons[tab], 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(200, 5, 1);
    outer->Add(top, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(middle, 1, wxEXPAND);
    m_tabPanels[TAB_PROJECTS] = CreateProjectsPanel();
    middle->Add(m_tabPanels[TAB_PROJECTS], 0, wxEXPAND);

    m_pageArea = new wxBoxSizer(wxVERTICAL);
    m_pageArea->SetMinSize(350, 350);
    middle->Add(m_pageArea, 1, wxEXPAND | wxALL, 5);
    m_page = new StoryPanel(this, m_photos, &m_store, ID_PAGE);
    int horizontal = 40;
    int vertical = 40;
    // The margins set here are what the value -2 refers to in a template: ApplyLayout uses them
    // for positions and PlaceField for sizes.
    m_store.GetTemplateMargins(horizontal, vertical);
    m_page->SetMargins(horizontal, vertical);
    m_pageArea->Add(m_page, 0, wxALIGN_CENTER_HORIZONTAL);
    int titleMargin = 10;
    // The space above the page title comes from the skin's text font entry, with 10 when the entry
    // or its margin is absent.
    if (const ControlsDocument* skin = GetControlsDocument()) {
        if (wxXmlNode* font = FindXmlChild(skin->FindContainer(wxS("DiaryMaker")), wxS("TextFont")))
            titleMargin = font->HasAttribute(wxS("Margin")) ? GetXmlAttrInt(font, wxS("Margin")) : 10;
    }
    m_pageTitle = new wxTrnspStaticText(this, ID_PAGE_TITLE, wxString(), wxString(), wxS("DiaryMaker"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_pageArea->Add(m_pageTitle, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, titleMargin);
    // The arrows take the place of the page title on the Print tab; SelectTab shows one or the
    // other.
    m_previewRow = new wxBoxSizer(wxHORIZONTAL);
    m_previewRow->Add(5, 5, 1);
    m_previewPrev = ImageButton(this, ID_PREVIEW_PREV, ProjectGraphic(wxS("btn_previous.png")));
    m_previewRow->Add(m_previewPrev, 0, wxALIGN_CENTER_VERTICAL);
    m_previewNext = ImageButton(this, ID_PREVIEW_NEXT, ProjectGraphic(wxS("btn_next.png")));
    m_previewRow->Add(m_previewNext, 0, wxALIGN_CENTER_VERTICAL);
    m_previewRow->Add(5, 5, 1);
    m_pageArea->Add(m_previewRow, 0, wxEXPAND);

    // Holds the page list on top and the tab panels below it. The panels all ask for the remaining
    // height, which works because SelectTab leaves at most one of them visible.
    m_sideColumn = new wxBoxSizer(wxVERTICAL);
    m_sideColumn->SetMinSize(300, -1);
    middle->Add(m_sideColumn, 0, wxEXPAND);
    m_pageListPanel = CreatePageListPanel();
    m_sideColumn->Add(m_pageListPanel, 0, wxEXPAND);
    m_tabPanels[TAB_LAYOUT] = CreateLayoutPanel();
    m_tabPanels[TAB_DESIGN] = CreateDesignPanel();
    m_tabPanels[TAB_FRAMES] = CreateFramesPanel();
    // Filled although its tab has no button: SelectTab calls Show on each entry of m_tabPanels
    // without a null test.
    m_tabPanels[TAB_CLIPART] = CreateClipartPanel();
    m_tabPanels[TAB_PRINT] = CreatePrintPanel();
    for (int tab : {TAB_LAYOUT, TAB_DESIGN, TAB_FRAMES, TAB_CLIPART, TAB_PRINT})
        m_sideColumn->Add(m_tabPanels[tab], 1, wxEXPAND);

    auto* bottom = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    bottom->Add(5, 5, 1);
    bottom->Add(CaptionButton(this, ID_SAVE, BOTTOM_BUTTON, wxS("Save")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    bottom->Add(CaptionButton(this, ID_CLOSE, BOTTOM_BUTTON, wxS("Close")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_prev = CaptionButton(this, ID_PREV, BOTTOM_BUTTON, wxS("Previous"));
    bottom->Add(m_prev, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_next = CaptionButton(this, ID_NEXT, BOTTOM_BUTTON, wxS("Next"));
    bottom->Add(m_next, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    outer->Add(bottom, 0, wxEXPAND);

    // The format panel is created by CreateDesignPanel, so this has to follow the panels above.
    m_formatPanel->SetFaceName(wxS("Arial"));
    SetDefaultButtons(0, ID_CLOSE, true);
}

// Builds two boxes of the same make, one for books and one for diaries, stacked in one sizer.
// ShowProjectList later shows one and hides the other, so the visible box gets the full height.
wxPanel* VDStoryMaker::CreateProjectsPanel()
{
    auto* panel = new wxPanel(this, ID_PROJECTS_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_myBooks = CaptionButton(panel, ID_MY_BOOKS, ProjectGraphic(wxS("wiz_tab_one.png")), wxS("My Books"), nullptr,
                              wxS("Tabs"));
    m_myDiary = CaptionButton(panel, ID_MY_DIARY, ProjectGraphic(wxS("wiz_tab_three.png")), wxS("My Diary"), nullptr,
                              wxS("Tabs"));
    buttons->Add(m_myBooks);
    buttons->Add(m_myDiary);
    sizer->Add(buttons);
    auto* boxes = new VDBitmapSizer(wxVERTICAL, panel, wxS("WorkshopTopLess"));
    boxes->SetMinSize(250, -1);
    sizer->Add(boxes, 1, wxEXPAND);

    FontSpec listFont;
    const ControlsDocument* skin = GetControlsDocument();
    const bool hasListFont = skin && skin->GetFont(DIALOGS, wxString(), listFont, wxS("ListFont"));
    // The list and the delete button are passed by reference to the member pointers, so each call
    // sets two members as well as returning the box.
    auto makeBox = [&](int boxId, int listId, int newId, const wxString& newCaption, const wxChar* deleteTip,
                       int type, wxListBox*& list, VDBitmapButton*& deleteButton) {
        auto* box = new wxPanel(panel, boxId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                wxS("panel"));
        auto* boxSizer = new wxBoxSizer(wxVERTICAL);
        box->SetSizer(boxSizer);
        list = new wxListBox(box, listId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                             wxDefaultValidator, wxS("listBox"));
        if (hasListFont) {
            list->SetFont(listFont.MakeFont());
            if (listFont.textColour1.IsOk())
                list->SetForegroundColour(listFont.textColour1);
        }
        // The list is filled before the delete button is made, since the button's state depends on
        // the number of entries.
        FillProjectList(list, type);
        boxSizer->Add(list, 1, wxEXPAND | wxALL, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(5, 5, 1);
        row->Add(CaptionButton(box, newId, ProjectGraphic(HALF_BUTTON), newCaption), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        deleteButton = ImageButton(box, ID_DELETE_PROJECT, ProjectGraphic(wxS("wiz_btn_body_delete.png")), deleteTip);
        deleteButton->Enable(list->GetCount() > 0);
        row->Add(deleteButton, 0, wxALIGN_CENTER_VERTICAL);
        boxSizer->Add(row, 0, wxEXPAND | wxALL, 5);
        boxes->Add(box, 1, wxEXPAND);
        return box;
    };
    m_bookBox = makeBox(ID_BOOK_BOX, ID_BOOK_LIST, ID_NEW_BOOK, wxS("New Book"), wxS("Delete book"), MODE_BOOK,
                        m_bookList, m_deleteBook);
    m_diaryBox = makeBox(ID_DIARY_BOX, ID_DIARY_LIST, ID_NEW_DIARY, wxS("New Diary"), wxS("Delete my diary"),
                         MODE_DIARY, m_diaryList, m_deleteDiary);
    // A starting state only; the click sent at the end of the constructor decides which list is
    // seen.
    m_bookBox->Hide();
    return panel;
}

// Replaces the whole content of the list, which also drops its selection. The type is passed
// along, so either list can be filled whatever kind is being edited.
void VDStoryMaker::FillProjectList(wxListBox* list, int type)
{
    wxArrayString names;
    m_store.ListProjects(type, names);
    list->Set(names);
}

// The first item of this list stands for the cover and the pages follow it; RefreshPageList fills
// it and OnPageSelected relies on that order.
wxPanel* VDStoryMaker::CreatePageListPanel()
{
    auto* panel = new wxPanel(this, ID_PAGE_LIST_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    sizer->SetMinSize(300, 210);
    panel->SetSizer(sizer);
    m_pageListLabel = Label(panel, wxS("Select chapter to edit"));
    sizer->Add(m_pageListLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_pageList = new wxImgListCtrl(panel, ID_PAGE_LIST, wxDefaultPosition, wxSize(-1, 120), wxSize(32, 42));
    sizer->Add(m_pageList, 1, wxEXPAND | wxTOP, 20);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(5, 5, 1);
    m_newPage = CaptionButton(panel, ID_NEW_PAGE, ProjectGraphic(HALF_BUTTON), wxS("New"));
    row->Add(m_newPage, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_deletePage = ImageButton(panel, ID_DELETE_PAGE, ProjectGraphic(wxS("wiz_btn_body_delete.png")),
                               wxS("Delete chapter"));
    row->Add(m_deletePage, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    return panel;
}

wxPanel* VDStoryMaker::CreateLayoutPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = TabPanel(ID_LAYOUT_PANEL, wxS("Select layout"), sizer);
    wxArrayString kinds;
    // The entries are the sub-folders of layouts. Entry 0 is used for covers and entry 1 for inner
    // pages, as SetCoverMode and OpenChapter select them.
    ListGraphicsCategories(kinds, m_mode == MODE_DIARY ? wxS("DiaryTemplates") : wxS("StoryTemplates"));
    m_layoutKind = new wxChoice(panel, ID_LAYOUT_KIND, wxDefaultPosition, wxDefaultSize, kinds, 0,
                                wxDefaultValidator, wxS("choice"));
    if (!kinds.empty())
        m_layoutKind->SetSelection(0);
    // The user never sees this choice. Its selection is still read by LoadLayoutTable and
    // OnTableSelected, so it works as a record of which kind of layout is on offer.
    m_layoutKind->Hide();
    sizer->Add(m_layoutKind, 0, wxEXPAND);
    m_layoutTable = new VDImgTable(panel, wxString(), ID_LAYOUT_TABLE, 1, 176, wxS("*.png"), wxDefaultPosition,
                                   wxDefaultSize, wxVSCROLL | wxSUNKEN_BORDER);
    sizer->Add(m_layoutTable, 1, wxEXPAND | wxTOP, 20);
    return panel;
}

wxPanel* VDStoryMaker::CreateDesignPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = TabPanel(ID_DESIGN_PANEL, wxS("Design"), sizer);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(Label(panel, wxS("Background color: "), DIALOGS), 0, wxALIGN_CENTER_VERTICAL);
    colourRow->Add(5, 5, 1);
    colourRow->Add(ImageButton(panel, ID_BACKGROUND_COLOUR, ProjectGraphic(wxS("btn_text_color.png")),
                               wxS("Background color")),
                   0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(colourRow, 0, wxEXPAND | wxALL, 5);
    // Adds a dividing picture at the current end of the column, or nothing when the picture cannot
    // be loaded.
    auto separator = [&] {
        wxImage image;
        const wxString path = ProjectGraphic(wxS("separator_edit.png"));
        if (LoadPicture(image, path, false))
            sizer->Add(new wxStaticBitmap(panel, wxID_ANY, wxBitmap(image)), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    };
    separator();
    m_formatPanel = new VDTextFormatPanel(panel, this);
    sizer->Add(m_formatPanel, 0, wxEXPAND | wxALL, 5);
    separator();
    sizer->Add(CaptionButton(panel, ID_SET_IMAGE, ProjectGraphic(HALF_BUTTON), wxS("Set image")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return panel;
}

wxPanel* VDStoryMaker::CreateFramesPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = TabPanel(ID_FRAMES_PANEL, wxS("Frames"), sizer);
    sizer->Add(5, 20);
    m_frameTable = new VDImgTable(panel, m_framesFolder, ID_FRAME_TABLE, 2, 80, wxS("*.png"));
    sizer->Add(m_frameTable, 1, wxEXPAND);
    return panel;
}

wxPanel* VDStoryMaker::CreateClipartPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = TabPanel(ID_CLIPART_PANEL, wxS("Add Clipart"), sizer);
    wxArrayString categories;
    ListGraphicsCategories(categories, wxS("Clipart"));
    sizer->Add(new wxChoice(panel, ID_CLIPART_CATEGORY, wxDefaultPosition, wxDefaultSize, categories), 0, wxEXPAND);
    sizer->Add(new VDImgTable(panel, GraphicsSubFolder(wxS("Clipart")), ID_CLIPART_TABLE, 2, 80, wxS("*.jpg")), 1,
               wxEXPAND);
    panel->Hide();
    return panel;
}

// Offers the papers known to wxWidgets by name. The name is all that is kept: ResizePage and
// PrintPages look the paper up again from the chosen text.
wxPanel* VDStoryMaker::CreatePrintPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = TabPanel(ID_PRINT_PANEL, wxS("Print"), sizer);
    sizer->Add(Label(panel, wxS("Paper size:"), DIALOGS), 0, wxALL, 5);
    wxArrayString papers;
    for (size_t index = 0; index < wxThePrintPaperDatabase->GetCount(); ++index)
        papers.Add(wxThePrintPaperDatabase->Item(index)->GetName());
    m_paper = new wxChoice(panel, ID_PAPER, wxDefaultPosition, wxSize(200, -1), papers, 0, wxDefaultValidator,
                           wxS("choice"));
    // A4 is the starting choice, selected by its name as the database gives it, so it matches the
    // entry added above.
    m_paper->SetStringSelection(wxThePrintPaperDatabase->ConvertIdToName(wxPAPER_A4));
    sizer->Add(m_paper, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(CaptionButton(panel, ID_PRINT, ProjectGraphic(HALF_BUTTON), wxS("Print")), 0, wxRIGHT, 5);
    row->Add(CaptionButton(panel, ID_PRINT_ALL, ProjectGraphic(HALF_BUTTON), wxS("Print all")));
    sizer->Add(row, 0, wxALL, 5);
    return panel;
}

// Makes one empty text field on the page. It stays hidden until ApplyLayout finds a place for it
// in a template.
void VDStoryMaker::CreateField(int id)
{
    auto* field = new wxRichTextCtrl(m_page, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxNO_BORDER | wxWANTS_CHARS, wxDefaultValidator, wxS("text"));
    // Only the body may grow beyond its frame and scroll; the short fields keep their whole width
    // for text.
    if (id != ID_BODY)
        field->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    // Mouse and key events do not climb to the parent window as button events do, so they are
    // bound on each field instead of standing in the event table.
    field->Bind(wxEVT_LEFT_UP, &VDStoryMaker::OnFieldClick, this);
    field->Bind(wxEVT_KEY_DOWN, &VDStoryMaker::OnFieldKeyDown, this);
    field->Hide();
}

// Leaves the editor with no project open, which also closes one that the list click in the
// constructor may have opened.
void VDStoryMaker::InitPrinting()
{
    ResetProject();
    m_printData.SetOrientation(wxPORTRAIT);
}

// Searches the page's child windows and returns null when the id is not that of a rich-text
// control.
wxRichTextCtrl* VDStoryMaker::GetField(int id) const
{
    return dynamic_cast<wxRichTextCtrl*>(m_page->FindWindow(id));
}

// A name that FieldId does not know becomes ID_OTHER_FIELD, for which no field is created, so
// template items with a foreign name yield null. Callers that take names from a template have to
// test for it.
wxRichTextCtrl* VDStoryMaker::GetField(const wxString& name) const
{
    return GetField(FieldId(name));
}

// These names serve three purposes: the "src" of a template item, the template element with the
// default text, and the attribute in the index that holds the field's file. Changing one would cut
// existing projects off from their texts.
int VDStoryMaker::FieldId(const wxString& name)
{
    if (name == wxS("body"))
        return ID_BODY;
    if (name == wxS("title"))
        return ID_TITLE;
    if (name == wxS("author"))
        return ID_AUTHOR;
    if (name == wxS("date"))
        return ID_DATE;
    return ID_OTHER_FIELD;
}

// The reverse of FieldId; "etc" stands for an id that is none of the four fields.
wxString VDStoryMaker::FieldName(int id)
{
    switch (id) {
    case ID_BODY:
        return wxS("body");
    case ID_TITLE:
        return wxS("title");
    case ID_AUTHOR:
        return wxS("author");
    case ID_DATE:
        return wxS("date");
    default:
        return wxS("etc");
    }
}

// The text a field shows until the user writes something. LoadFieldDefault puts it into the
// template and OnFieldClick compares against it, so both must get it from here. The date has none,
// as it is filled with a real date.
wxString VDStoryMaker::GetPlaceholder(int id) const
{
    switch (id) {
    case ID_BODY:
        return m_mode == MODE_DIARY ? _("Click to enter diary text...") : _("Click to enter text...");
    case ID_TITLE:
        return _("Click to add Title");
    case ID_AUTHOR:
        return _("Click to add Name");
    default:
        return wxString();
    }
}

// More than a getter: a field without a file name gets one here, built from the project, the page
// id and the field name, and the project folder is created if needed. A name already set is kept,
// so it must be cleared when another page opens, or the new page would be written into the old
// page's file.
wxString VDStoryMaker::GetFieldFile(int id)
{
    wxRichTextCtrl* field = GetField(id);
    if (!field)
        return wxString();
    if (field->GetFilename().empty()) {
        const wxString folder = StoryProjectStore::GetProjectFolder(m_projectName);
        if (!wxFileName::DirExists(folder))
            wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        field->SetFilename(StoryProjectStore::GetFieldFilePath(m_projectName, m_currentPageId, FieldName(id)));
    }
    return field->GetFilename();
}

// Returns the id of the selected tab's button, not its index, and 0 when no tab is selected.
int VDStoryMaker::GetCurrentTab() const
{
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        if (m_tabButtons[tab] && m_tabButtons[tab]->IsSelected())
            return kTabIds[tab];
    }
    return 0;
}

// All three names are needed to save: the project and page to find the record, the layout to write
// into it. The cover counts as a page too, since SetCoverMode gives it an id.
bool VDStoryMaker::IsPageOpen() const
{
    return !m_projectName.empty() && !m_currentPageId.empty() && !m_page->m_layoutName.empty();
}

// Changes live in two places: each text control tracks its own, while colour and layout changes
// are kept in the page's flag.
bool VDStoryMaker::IsPageModified() const
{
    for (int id : kFieldIds) {
        if (GetField(id)->IsModified())
            return true;
    }
    return m_page->m_modified;
}

// Resets the flags and leaves the content alone. It is called after a save, after loading and when
// the user declines to save.
void VDStoryMaker::DiscardFieldEdits()
{
    for (int id : kFieldIds)
        GetField(id)->DiscardEdits();
    m_page->m_modified = false;
}

// Tabs and navigation.

void VDStoryMaker::SelectTab(VDBitmapButton* button, wxPanel* panel)
{
    m_page->Freeze();
    const bool open = !m_projectName.empty();
    // Remembered now, because the preview flag is overwritten further down and the way out of the
    // preview needs the old value.
    const bool wasPreview = m_page->m_preview;
    bool print = false;
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        if (!m_tabButtons[tab])
            continue;
        // Without an open project only the projects tab can be used.
        m_tabButtons[tab]->Enable(open || tab == TAB_PROJECTS);
        m_tabButtons[tab]->SetSelected(m_tabButtons[tab] == button);
        if (m_tabButtons[tab] == button)
            print = tab == TAB_PRINT;
    }
    for (wxPanel* tabPanel : m_tabPanels)
        tabPanel->Show(tabPanel == panel && tabPanel != m_tabPanels[TAB_CLIPART]);
    m_pageTitle->Show(!print);
    m_pageArea->Show(m_previewRow, print);
    // The open page is saved before the preview counts its pages, so that the stored project
    // matches what was on the screen. The fields are then hidden, as real controls would cover the
    // drawn preview.
    if (print) {
        if (IsPageOpen() && IsPageModified())
            SavePage(false, false);
        for (int id : kFieldIds)
            GetField(id)->Hide();
        m_previewNext->Enable();
    } else if (wasPreview) {
        // Leaving the preview always ends on the cover, whichever page was being edited before,
        // because the preview has its own position in the list.
        RefreshPageList();
        m_deletePage->Enable(m_pageList->GetItemCount() > 1);
        m_page->m_preview = false;
        OpenCoverPage();
    }
    m_page->m_preview = print;
    StoryPrintout* preview = m_page->GetPrintout();
    // A page number of -1 means all pages, the same value that PrintAll uses. The preview then
    // starts again at the first page.
    preview->SetSinglePage(-1);
    preview->RecountPages();
    preview->SetCurrentPage(0);
    // There is nothing before the projects tab and nothing after the print tab, so one of the two
    // buttons is off at each end.
    m_prev->Enable(open && button != m_tabButtons[TAB_PROJECTS]);
    m_next->Enable(open && !print);
    m_page->Enable(!print);
    m_newPage->Show(!print);
    m_deletePage->Show(!print);
    m_pageListPanel->Show(button != m_tabButtons[TAB_PROJECTS]);
    UpdateTitle();
    // The shown and hidden parts changed above, so both the window and the side column have to
    // share out their space again.
    Layout();
    m_sideColumn->Layout();
    m_page->Thaw();
    Refresh();
}

// The projects tab, index 0, is left out because it is usable without a project.
void VDStoryMaker::UpdateTabButtons()
{
    const bool open = !m_projectName.empty();
    for (int tab = 1; tab < TAB_COUNT; ++tab) {
        if (m_tabButtons[tab])
            m_tabButtons[tab]->Enable(open);
    }
    m_next->Enable(open);
}

void VDStoryMaker::OnTabButton(wxCommandEvent& event)
{
    // Turns the button's id into a tab index; the search ends at TAB_COUNT for an id that is no
    // tab.
    int tab = 0;
    while (tab < TAB_COUNT && kTabIds[tab] != event.GetId())
        ++tab;
    if (tab == TAB_COUNT || !m_tabButtons[tab])
        return;
    // Going back to the projects reopens the current page, and opening saves pending edits first.
    // The layout name is passed along so that the layout on the screen is kept.
    if (tab == TAB_PROJECTS && !m_projectName.empty() && !m_page->m_preview) {
        if (m_coverShown)
            OpenCoverPage(m_page->m_layoutName);
        else if (!m_currentPageId.empty())
            OpenChapter(m_currentPageId, m_page->m_layoutName);
    }
    SelectTab(m_tabButtons[tab], m_tabPanels[tab]);
    if (tab == TAB_LAYOUT) {
        // The hidden choice follows the page that is open, entry 0 for the cover and 1 for a
        // chapter, before the table of layouts is filled from it.
        if (m_layoutKind->GetCount() > 1)
            m_layoutKind->SetSelection(m_coverShown ? 0 : 1);
        LoadLayoutTable();
    } else if (tab == TAB_FRAMES) {
        // Marks the frame in use. A page without a frame, or with one that is not in the table,
        // selects the first cell.
        const int cell = m_page->GetFrameImage().IsOk() ? m_frameTable->FindItem(m_page->m_framePath) : 0;
        if (m_frameTable->GetCount() > 0)
            m_frameTable->Select(cell >= 0 ? cell : 0);
    } else if (tab == TAB_PRINT) {
        m_pageListLabel->SetLabel(m_mode == MODE_DIARY ? _("Select diary entry to preview")
                                                       : _("Select chapter to preview"));
    }
}

// Moves to the next tab that has an enabled button. From Design, index 1, the search starts at 2
// and finds Layout. From Frames, index 3, it meets only the clip-art slot without a button, so the
// preset target, Print, is used.
void VDStoryMaker::OnNext(wxCommandEvent& WXUNUSED(event))
{
    int selected = 0;
    while (selected < TAB_PRINT && !(m_tabButtons[selected] && m_tabButtons[selected]->IsSelected()))
        ++selected;
    int target = TAB_PRINT;
    for (int tab = selected + 1; tab < TAB_PRINT; ++tab) {
        if (m_tabButtons[tab] && m_tabButtons[tab]->IsEnabled()) {
            target = tab;
            break;
        }
    }
    SendClick(kTabIds[target]);
}

// The mirror of OnNext. From Print, index 5, it passes the empty clip-art slot at 4 and stops at
// Frames, 3. From Design the loop has nothing to look at and the preset target, Projects, is
// taken.
void VDStoryMaker::OnPrev(wxCommandEvent& WXUNUSED(event))
{
    int selected = TAB_PRINT;
    while (selected > TAB_PROJECTS && !(m_tabButtons[selected] && m_tabButtons[selected]->IsSelected()))
        --selected;
    int target = TAB_PROJECTS;
    for (int tab = selected - 1; tab > TAB_PROJECTS; --tab) {
        if (m_tabButtons[tab] && m_tabButtons[tab]->IsEnabled()) {
            target = tab;
            break;
        }
    }
    SendClick(kTabIds[target]);
}

// Changes only what is seen. The mode and the open project stay as they are until a project is
// selected or created.
void VDStoryMaker::ShowProjectList(bool diary)
{
    m_myBooks->SetSelected(!diary);
    m_myDiary->SetSelected(diary);
    m_bookBox->Show(!diary);
    m_diaryBox->Show(diary);
    m_tabPanels[TAB_PROJECTS]->Layout();
    m_tabPanels[TAB_PROJECTS]->Refresh();
    m_pageListLabel->SetLabel(diary ? _("Select diary entry to edit") : _("Select chapter to edit"));
    m_sideColumn->Layout();
}

void VDStoryMaker::OnProjectListButton(wxCommandEvent& event)
{
    const bool diary = event.GetId() == ID_MY_DIARY;
    ShowProjectList(diary);
    wxListBox* list = diary ? m_diaryList : m_bookList;
    // With no project of this kind there is nothing to select, and whatever was open stays open.
    if (list->GetCount() == 0)
        return;
    if (list->GetSelection() == wxNOT_FOUND)
        list->SetSelection(0);
    // Selecting an item from code sends no event, so one is made by hand. OnProjectListSelect
    // reads its id for the kind and its string for the project name, so both must be set.
    wxCommandEvent select(wxEVT_LISTBOX, list->GetId());
    select.SetEventObject(list);
    select.SetString(list->GetStringSelection());
    select.SetInt(list->GetSelection());
    ProcessWindowEvent(select);
}

void VDStoryMaker::UpdateTitle()
{
    // While the project list is visible the title names only the kind of project, even if one is
    // open.
    const bool projectsShown = m_tabPanels[TAB_PROJECTS] && m_tabPanels[TAB_PROJECTS]->IsShown();
    if (!m_projectName.empty() && !projectsShown) {
        SetTitle(wxString::Format(_("%s - %s"), m_mode == MODE_DIARY ? _("My Diary") : _("My Books"), m_projectName));
        return;
    }
    const wxString key = m_mode == MODE_DIARY ? wxS("My Diary") : wxS("My Books");
    const ControlsDocument* skin = GetControlsDocument();
    SetTitle(wxGetTranslation(skin ? skin->GetString(key) : key));
}

// Projects and pages.

void VDStoryMaker::OnProjectListSelect(wxCommandEvent& event)
{
    // The old page is saved while the name and mode still belong to it, as its record is written
    // from them. Answering No drops the edits and goes on; only a failed save stops here, with the
    // old project still open.
    if (IsPageOpen() && IsPageModified() && !SavePage(true, false))
        return;
    // This clears the names in the window and in the store, so the new ones can only be set after
    // it.
    ResetProject();
    m_mode = event.GetId() == ID_DIARY_LIST ? MODE_DIARY : MODE_BOOK;
    m_store.m_projectType = m_mode;
    m_projectName = event.GetString();
    m_store.m_projectName = m_projectName;
    UpdateTitle();
    UpdateTabButtons();
    // A single click shows the cover; a double click also moves on to the Design tab.
    OpenProject(event.GetEventType() == wxEVT_LISTBOX_DCLICK);
}

// Opens the project whose name and type were just set. With activate set, a book first opens its
// last chapter and a diary today's entry; the cover is opened after that in either case.
bool VDStoryMaker::OpenProject(bool activate)
{
    RefreshPageList();
    if (activate) {
        bool opened = false;
        if (m_mode == MODE_BOOK) {
            const wxString last = m_store.GetLastChapterId();
            opened = !last.empty() && OpenChapter(last);
        } else {
            const wxString today = StoryProjectStore::FormatDiaryId(wxDateTime::Today());
            // A diary without an entry for today gets one here, so a double click on a diary can
            // write to the project.
            opened = m_store.FindChapter(today) && OpenChapter(today);
            if (!opened && !CreateDiaryEntry(wxDateTime::Today()))
                return false;
        }
    }
    if (!OpenCoverPage())
        return false;
    if (activate)
        SendClick(ID_DESIGN_TAB);
    return true;
}

bool VDStoryMaker::AskProjectName(bool diary, wxString& name)
{
    DlgCreateProject dialog(this, diary ? _("Create new diary") : _("Create new book"),
                            diary ? _("Enter diary name:") : _("Enter book name:"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetName();
    return true;
}

// Starts a project in memory with an empty cover and the default cover layout. Its record enters
// the index with the first save, which is why SaveBeforeNewPage looks for a project without one.
// False means cancelled or a name already taken.
bool VDStoryMaker::CreateProject(bool diary)
{
    m_mode = diary ? MODE_DIARY : MODE_BOOK;
    m_store.m_projectType = m_mode;
    wxString name;
    if (!AskProjectName(diary, name))
        return false;
    ResetProject();
    // The name is the key by which projects are found in the index, so it has to be unique.
    if (m_store.FindProject(name)) {
        ShowMessageBox(_("A book with this name already exists. Click 'New' to create a new one or 'Open' to open "
                         "the exiting book"),
                       GetTitle(), wxOK, this);
        SetFocus();
        return false;
    }
    ShowProjectList(diary);
    m_projectName = name;
    UpdateTitle();
    SetCoverMode(true);
    m_store.m_projectName = m_projectName;
    UpdateTabButtons();
    wxXmlNode* defaultLayout = m_store.GetDefaultTemplate(true);
    // Without a default template the layout name stays empty; ApplyLayout then places nothing and
    // IsPageOpen stays false.
    m_layoutName = defaultLayout ? defaultLayout->GetAttribute(wxS("name")) : wxString();
    // Has to be set before ApplyLayout, which finds its template through the page's copy of the
    // name and not through m_layoutName.
    m_page->m_layoutName = m_layoutName;
    ApplyLayout(true, true);
    SendClick(ID_LAYOUT_TAB);
    return true;
}

void VDStoryMaker::OnNewProject(wxCommandEvent& event)
{
    const bool diary = event.GetId() == ID_NEW_DIARY;
    if (!CreateProject(diary))
        return;
    wxListBox* list = diary ? m_diaryList : m_bookList;
    list->Append(m_projectName);
    (diary ? m_deleteDiary : m_deleteBook)->Enable();
    // The new project has only its cover, which cannot be deleted.
    m_deletePage->Disable();
    if (IsPageModified())
        SavePage(false, false);
}

// Works on the list of the current mode, since both delete buttons send the same id. False covers
// no selection, a refusal and a failed deletion; the list changes only after the store has
// succeeded.
bool VDStoryMaker::DeleteSelectedProject()
{
    wxListBox* list = m_mode == MODE_DIARY ? m_diaryList : m_bookList;
    if (list->GetSelection() == wxNOT_FOUND) {
        ShowMessageBox(_("Please select a project from the list and try again"), _("Message"), wxOK, this);
        return false;
    }
    if (ShowMessageBox(_("Are you sure you want to delete the selected project?"), _("Delete Project"),
                       wxYES_NO, this) != wxYES)
        return false;
    // Kept in a variable because the row, and the selection with it, is gone by the time the name
    // is compared below.
    const wxString name = list->GetStringSelection();
    if (!m_store.DeleteProject(name))
        return false;
    list->Delete(static_cast<unsigned int>(list->GetSelection()));
    (m_mode == MODE_DIARY ? m_deleteDiary : m_deleteBook)->Enable(list->GetCount() > 0);
    // The project is closed before the click is sent. With its name still set, the tab's handler
    // would try to open its page again.
    if (name == m_projectName) {
        ResetProject();
        SendClick(ID_PROJECTS_TAB);
        m_page->Refresh();
    }
    return true;
}

void VDStoryMaker::OnDeleteProject(wxCommandEvent& WXUNUSED(event))
{
    DeleteSelectedProject();
}

// Closes the project without saving, so edits worth keeping must be saved before the call. The
// mode is left alone, because callers set it themselves, some before this call and some after.
void VDStoryMaker::ResetProject()
{
    m_projectName.clear();
    m_layoutName.clear();
    m_page->m_layoutName.clear();
    m_diaryDate = wxDateTime();
    m_coverShown = false;
    m_currentPageId.clear();
    m_pageTitle->SetLabel(wxString());
    m_page->ClearImages();
    m_page->SetBackgroundColour(*wxWHITE);
    m_store.ClearEntryDates();
    m_store.m_projectName.clear();
    // The project name is already empty here, so only the cover item is put back into the list.
    RefreshPageList();
    UpdateTitle();
    for (int id : kFieldIds) {
        GetField(id)->Hide();
        // Cleared so that the next project's texts get file names of their own from GetFieldFile.
        GetField(id)->SetFilename(wxString());
    }
    UpdateTabButtons();
}

// Keeps the id and the title under the page equal; the new layout centres the title again for its
// changed width.
void VDStoryMaker::SetCurrentChapter(const wxString& id)
{
    m_currentPageId = id;
    m_pageTitle->SetLabel(id);
    m_pageArea->Layout();
}

// Switches between the cover and the inner pages, along with the layouts on offer. For the cover
// it also sets the page id; for an inner page the id is the caller's task.
void VDStoryMaker::SetCoverMode(bool cover)
{
    // The translated words "Cover page" serve as the cover's id. GetFieldFile puts them into new
    // file names, while files already named are found through the index.
    if (cover)
        SetCurrentChapter(_("Cover page"));
    m_coverShown = cover;
    // An entry can be selected only if it exists: the cover needs at least one entry in the choice
    // and an inner page at least two.
    if (m_layoutKind->GetCount() > (cover ? 0u : 1u))
        m_layoutKind->SetSelection(cover ? 0 : 1);
    LoadLayoutTable();
}

// Rebuilds the list from the store. The text of each item is the page id itself, which
// OnPageSelected hands to OpenChapter, so it must not be decorated.
void VDStoryMaker::RefreshPageList()
{
    m_pageList->DeleteAllItems();
    m_pageList->AddImageFile(ProjectGraphic(wxS("book_cover.png")), _("Cover page"));
    if (!m_projectName.empty()) {
        if (m_mode == MODE_DIARY) {
            m_store.ReloadEntryDates();
            for (const wxDateTime& date : m_store.GetEntryDates())
                m_pageList->AddImageFile(ProjectGraphic(wxS("book_page.png")), StoryProjectStore::FormatDiaryId(date));
        } else {
            wxArrayString pages;
            m_store.ListPages(pages);
            // Starts at 1 because the cover has been added above as item 0.
            for (size_t index = 1; index < pages.size(); ++index)
                m_pageList->AddImageFile(ProjectGraphic(wxS("book_page.png")), pages[index]);
        }
    }
    m_deletePage->Enable(m_pageList->GetItemCount() > 1);
}

void VDStoryMaker::SelectCurrentPage()
{
    // The cover is item 0 by position; other pages are found by their text. If the page is not in
    // the list, the selection stays as it was.
    const long item = m_coverShown ? 0 : m_pageList->FindItem(-1, m_currentPageId);
    if (item == wxNOT_FOUND)
        return;
    m_pageList->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pageList->EnsureVisible(item);
    m_deletePage->Enable(item > 0);
}

// Loads a field's saved text over what the template put there. A hidden field, a missing file or
// one with too deep XML nesting leaves the field's text as it is.
void VDStoryMaker::LoadFieldFile(int id)
{
    wxRichTextCtrl* field = GetField(id);
    if (!field->IsShown())
        return;
    const wxString path = GetFieldFile(id);
    if (path.empty() || !wxFileName::FileExists(path) || !IsXmlFileDepthWithin(path))
        return;
    // Loaded into a buffer of its own first, so that a file that cannot be read does not disturb
    // the field.
    wxRichTextBuffer loaded;
    if (loaded.LoadFile(path, wxRICHTEXT_TYPE_XML)) {
        field->GetBuffer().Copy(loaded);
        field->SetFilename(path);
        field->LayoutContent();
        field->Refresh();
    }
}

// Shows the cover in the given layout, or in the saved one when the name is empty. False means
// that the project has no record in the index; the cover mode has been switched on by then.
bool VDStoryMaker::OpenCoverPage(const wxString& layoutName)
{
    // Comes before SetCoverMode, since the save still needs the id and cover flag of the page
    // being left.
    if (IsPageOpen() && IsPageModified())
        SavePage(false, false);
    SetCoverMode(true);
    wxXmlNode* project = m_store.FindProject(m_projectName);
    if (!project)
        return false;
    m_page->ClearImages();
    m_layoutName = layoutName.empty() ? project->GetAttribute(wxS("template")) : layoutName;
    m_page->m_layoutName = m_layoutName;
    // The names of the page left behind must go before any text is loaded or saved, or the cover
    // would take over that page's files.
    for (int id : kFieldIds)
        GetField(id)->SetFilename(wxString());
    const wxString colourText = project->GetAttribute(wxS("color"));
    const wxColour colour = colourText.empty() ? *wxWHITE : wxColour(colourText);
    // Comes before the texts are loaded, because the template decides which fields are shown and
    // LoadFieldFile passes over the hidden ones.
    ApplyLayout(true, false);
    for (int id : {ID_TITLE, ID_AUTHOR, ID_DATE}) {
        // The attribute holds the path of the field's file, not its text.
        GetField(id)->SetFilename(project->GetAttribute(FieldName(id)));
        LoadFieldFile(id);
    }
    const wxString image = project->GetAttribute(wxS("image"));
    if (!image.empty())
        m_page->SetPicture(image, wxDefaultPosition, wxDefaultSize, false);
    // A missing or unreadable colour becomes white.
    SetPageColour(colour.IsOk() ? colour : *wxWHITE);
    m_page->SetFrameImage(project->GetAttribute(wxS("frame")));
    // Setting the colour marks the page as modified, so the flags are cleared once everything is
    // loaded. Otherwise each page merely looked at would be saved again.
    DiscardFieldEdits();
    m_page->Refresh();
    return true;
}

// The counterpart of OpenCoverPage for chapters and diary entries, with the same order: save the
// old page, switch the id, clear images and file names, place the fields, load the texts. False
// means that the index has no such page.
bool VDStoryMaker::OpenChapter(const wxString& pageId, const wxString& layoutName)
{
    if (IsPageOpen() && IsPageModified())
        SavePage(false, false);
    m_coverShown = false;
    if (m_layoutKind->GetCount() > 1)
        m_layoutKind->SetSelection(1);
    if (pageId != m_currentPageId)
        SetCurrentChapter(pageId);
    // A diary's page id is its date in text form; the parsed date is what WritePageRecord later
    // adds to the entry dates.
    if (m_mode == MODE_DIARY) {
        const wxDateTime date = StoryProjectStore::ParseDiaryId(pageId);
        if (date.IsValid())
            m_diaryDate = date;
    }
    wxXmlNode* chapter = m_store.FindChapter(pageId);
    if (!chapter)
        return false;
    m_page->ClearImages();
    m_layoutName = layoutName.empty() ? chapter->GetAttribute(wxS("template")) : layoutName;
    m_page->m_layoutName = m_layoutName;
    m_page->SetFrameImage(chapter->GetAttribute(wxS("frame")));
    for (int id : kFieldIds)
        GetField(id)->SetFilename(wxString());
    ApplyLayout(false, false);
    for (int id : {ID_TITLE, ID_AUTHOR, ID_DATE, ID_BODY}) {
        GetField(id)->SetFilename(chapter->GetAttribute(FieldName(id)));
        LoadFieldFile(id);
    }
    const wxString image = chapter->GetAttribute(wxS("image"));
    if (!image.empty())
        m_page->SetPicture(image, wxDefaultPosition, wxDefaultSize, false);
    const wxString colourText = chapter->GetAttribute(wxS("color"));
    if (!colourText.empty())
        SetPageColour(wxColour(colourText));
    // Loading has set the modified marks, for instance through SetPageColour, so they are cleared
    // at the end.
    DiscardFieldEdits();
    m_page->Refresh();
    return true;
}

// Adds a chapter behind the one named in "after" and opens it. An empty title is replaced by the
// next number: with three chapters in the book the new one is called "4".
bool VDStoryMaker::CreateChapter(const wxString& title, const wxString& after)
{
    if (m_projectName.empty()) {
        ShowMessageBox(_("Oops. No active project."), _("Message"), wxOK, this);
        return false;
    }
    // Saves the open page while the page id is still its own.
    SaveBeforeNewPage();
    wxString id = title;
    if (id.empty()) {
        const int count = m_store.CountChapters();
        if (count < 0)
            return false;
        id = wxString::Format(wxS("%d"), count + 1);
    }
    SetCurrentChapter(id);
    // Leaves the id set in the line above untouched, because the function writes an id only for
    // the cover.
    SetCoverMode(false);
    wxXmlNode* defaultLayout = m_store.GetDefaultTemplate(false);
    m_layoutName = defaultLayout ? defaultLayout->GetAttribute(wxS("name")) : wxString();
    m_page->m_layoutName = m_layoutName;
    // Without this the new chapter would keep the file names of the page open before and overwrite
    // its texts.
    for (int field : kFieldIds)
        GetField(field)->SetFilename(wxString());
    ApplyLayout(false, true);
    // The record is put in its place before the save. WritePageRecord then finds it and only fills
    // it in; a chapter it has to create itself goes to the end of the project.
    m_store.InsertChapter(id, after);
    // Written at once, so that the new page is in the list and the index.
    SavePage(false, true);
    SelectCurrentPage();
    return true;
}

// Creates the entry for a day, with the date in text form as its page id. It differs from
// CreateChapter in that no position is asked for and the date field is filled in.
bool VDStoryMaker::CreateDiaryEntry(const wxDateTime& date)
{
    if (m_projectName.empty()) {
        ShowMessageBox(_("Oops. No active project."), _("Message"), wxOK, this);
        return false;
    }
    SaveBeforeNewPage();
    m_diaryDate = date;
    SetCurrentChapter(StoryProjectStore::FormatDiaryId(date));
    SetCoverMode(false);
    wxXmlNode* defaultLayout = m_store.GetDefaultTemplate(false);
    m_layoutName = defaultLayout ? defaultLayout->GetAttribute(wxS("name")) : wxString();
    m_page->m_layoutName = m_layoutName;
    for (int field : kFieldIds)
        GetField(field)->SetFilename(wxString());
    ApplyLayout(false, true);
    // The template has filled this field with today's date, which is wrong for an entry of another
    // day. The text is replaced by the entry's id, and the style at the start of the field is
    // taken over so that it looks as the template meant it.
    wxRichTextCtrl* dateField = GetField(ID_DATE);
    if (dateField->IsShown()) {
        wxRichTextAttr style;
        dateField->GetStyle(0, style);
        dateField->Clear();
        dateField->BeginStyle(style);
        dateField->WriteText(m_currentPageId);
        dateField->EndStyle();
    }
    // Forced, so that the entry gets its record even if nothing has been typed.
    SavePage(false, true);
    SelectCurrentPage();
    return true;
}

// Must run before the page id changes, as SavePage writes under the current one. The save is
// forced because an untouched page would otherwise be passed over and leave the project without a
// record.
void VDStoryMaker::SaveBeforeNewPage()
{
    // A project not saved yet has no record for its pages to go in: its
    // cover is written first.
    if (IsPageOpen() && (IsPageModified() || !m_store.FindProject(m_projectName)))
        SavePage(false, true);
}

// Returns the dialog's result code. The name and position are filled in even on cancel, so callers
// have to look at the code first.
int VDStoryMaker::AskChapter(wxString& name, wxString& after)
{
    DlgCreateChapter dialog(this, &m_store);
    const int result = dialog.ShowModal();
    name = dialog.GetName();
    after = dialog.GetInsertAfter();
    return result;
}

bool VDStoryMaker::AskDiaryDate(wxDateTime& date)
{
    // Done for each showing, because entries may have been added or deleted since the dialog was
    // last open.
    m_datePicker->HighlightEntryDates();
    if (m_datePicker->ShowModal() != wxID_OK)
        return false;
    date = m_datePicker->GetSelectedDate();
    // OK with no usable date counts as cancelled.
    return date.IsValid();
}

// A diary asks for a day and a book for a title and position; both need an open project.
void VDStoryMaker::OnNewPage(wxCommandEvent& WXUNUSED(event))
{
    if (m_projectName.empty()) {
        ShowMessageBox(_("Oops. No active project."), _("Message"), wxOK, this);
        return;
    }
    if (m_mode == MODE_DIARY) {
        wxDateTime date;
        if (AskDiaryDate(date))
            CreateDiaryEntry(date);
        return;
    }
    wxString name;
    wxString after;
    if (AskChapter(name, after) == wxID_OK)
        CreateChapter(name, after);
}

void VDStoryMaker::OnDeletePage(wxCommandEvent& WXUNUSED(event))
{
    // The cover belongs to the project record and goes only with the whole project.
    if (!IsPageOpen() || m_coverShown)
        return;
    if (ShowMessageBox(_("Are you sure you want to delete this chapter?"), _("Delete Chapter"), wxYES_NO, this) !=
        wxYES)
        return;
    if (m_store.DeleteChapter(m_currentPageId)) {
        OpenCoverPage();
        RefreshPageList();
    }
}

void VDStoryMaker::OnPageSelected(wxListEvent& event)
{
    const long index = event.GetIndex();
    // In the preview a list item selects the page to draw, and its index is used as the page
    // number. Nothing is opened, so the page being edited is not replaced.
    if (m_page->m_preview) {
        m_previewNext->Enable();
        m_previewPrev->Enable();
        m_page->GetPrintout()->SetCurrentPage(static_cast<int>(index));
        m_pageList->Refresh();
        m_page->Refresh();
        return;
    }
    if (index == 0) {
        m_deletePage->Disable();
        OpenCoverPage();
    } else {
        // The item's text is the page id, as RefreshPageList put it there.
        m_deletePage->Enable();
        OpenChapter(m_pageList->GetItemText(index));
    }
}

// Saving.

bool VDStoryMaker::WritePageRecord()
{
    // A picture that came with the template is not recorded, so the page takes it from its layout
    // each time.
    const wxString image = !m_page->m_defaultPicture && m_page->GetPictureBitmap().IsOk() ? m_page->m_picturePath
                                                                                         : wxString();
    const wxString colour = ColourText(m_page->GetBackgroundColour());
    wxXmlNode* root = m_store.GetStories().GetRoot();
    if (!root)
        return false;
    if (m_coverShown) {
        wxXmlNode* project = m_store.FindProject(m_projectName);
        if (!project) {
            project = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project"));
            root->AddChild(project);
        }
        // AddAttribute appends without looking for an existing attribute, so the old ones are
        // removed first or they would be there twice. Only attributes are touched; the chapters,
        // being child elements, stay in place.
        for (const wxChar* name : {wxS("type"), wxS("name"), wxS("image"), wxS("template"), wxS("color"), wxS("title"),
                                   wxS("author"), wxS("frame")})
            project->DeleteAttribute(name);
        project->AddAttribute(wxS("type"), wxString::Format(wxS("%d"), m_mode));
        project->AddAttribute(wxS("name"), m_projectName);
        if (!image.empty())
            project->AddAttribute(wxS("image"), image);
        project->AddAttribute(wxS("template"), m_layoutName);
        project->AddAttribute(wxS("color"), colour);
        project->AddAttribute(wxS("title"), GetFieldFile(ID_TITLE));
        project->AddAttribute(wxS("author"), GetFieldFile(ID_AUTHOR));
        project->AddAttribute(wxS("frame"), m_page->m_framePath);
        return m_store.Save();
    }
    wxXmlNode* project = m_store.FindProject(m_projectName);
    // A chapter needs its project's record as a parent, so the cover has to have been saved once
    // before.
    if (!project)
        return false;
    wxXmlNode* chapter = m_store.FindChapter(m_currentPageId);
    if (!chapter) {
        chapter = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("chapter"));
        project->AddChild(chapter);
    }
    for (const wxChar* name : {wxS("body"), wxS("image"), wxS("template"), wxS("color"), wxS("title"), wxS("date"),
                               wxS("id"), wxS("frame")})
        chapter->DeleteAttribute(name);
    chapter->AddAttribute(wxS("id"), m_currentPageId);
    chapter->AddAttribute(wxS("body"), GetFieldFile(ID_BODY));
    chapter->AddAttribute(wxS("title"), GetFieldFile(ID_TITLE));
    if (!image.empty())
        chapter->AddAttribute(wxS("image"), image);
    chapter->AddAttribute(wxS("template"), m_layoutName);
    chapter->AddAttribute(wxS("color"), colour);
    chapter->AddAttribute(wxS("frame"), m_page->m_framePath);
    // Only a diary records a file for its date field; a book's chapter has the old attribute
    // removed and gets none.
    if (m_mode == MODE_DIARY)
        chapter->AddAttribute(wxS("date"), GetFieldFile(ID_DATE));
    if (!m_store.Save())
        return false;
    // Noted only after the index was saved, and once per day, so the date picker does not show an
    // entry that was never stored.
    if (m_diaryDate.IsValid() && !m_store.HasEntryDate(m_diaryDate))
        m_store.AddEntryDate(m_diaryDate);
    return true;
}

// Saves the open page. With ask set, No drops the edits and still returns true, so the caller may
// go on; with force set, a page without changes is written too. False means that no page is open
// or that writing failed.
bool VDStoryMaker::SavePage(bool ask, bool force)
{
    if (!IsPageOpen())
        return false;
    if (ask && ShowMessageBox(_("Do you want to save your project?"), m_projectName, wxYES_NO, this) != wxYES) {
        DiscardFieldEdits();
        return true;
    }
    if (!force && !IsPageModified())
        return true;
    // The index goes first because this step also gives the fields their file names, which the
    // loop below needs.
    bool saved = WritePageRecord();
    if (saved) {
        for (int id : kFieldIds) {
            wxRichTextCtrl* field = GetField(id);
            // A field that the layout does not use, or that the page's record has no file for, is
            // not written.
            if (!field->IsShown() || field->GetFilename().empty())
                continue;
            wxLogNull quiet;
            // Written whole or not at all.
            wxMemoryOutputStream text;
            // The earlier result stands last in the condition, so one failed field does not keep
            // the following ones from being tried.
            saved = field->GetBuffer().SaveFile(text, wxRICHTEXT_TYPE_XML) && saved;
            ReplacingFileStream out(field->GetFilename());
            wxMemoryInputStream in(text);
            saved = out.IsOk() && out.Write(in).IsOk() && out.Commit() && saved;
        }
    }
    // The modified marks stay set after a failure, so the edits can be saved again.
    if (!saved) {
        ShowMessageBox(_("Could not save the page."), _("Message"), wxOK, this);
        return false;
    }
    DiscardFieldEdits();
    // The page may have been written for the first time, so the list is read again from the store.
    RefreshPageList();
    return true;
}

// Forced, so that the button writes a project that has not been changed since it was made.
void VDStoryMaker::OnSave(wxCommandEvent& WXUNUSED(event))
{
    if (IsPageOpen())
        SavePage(false, true);
}

void VDStoryMaker::OnClose(wxCommandEvent& WXUNUSED(event))
{
    Close();
}

// No to the question drops the edits and closes. A close that cannot be refused, as when the
// system shuts down, goes through even after a failed save.
void VDStoryMaker::OnCloseWindow(wxCloseEvent& event)
{
    // A page whose save failed keeps the window open, so its edits stay.
    if (IsPageOpen() && IsPageModified() && !SavePage(true, false) && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Deletes the window once its pending events are handled; nothing else frees the editor that
    // OpenStoryMaker creates.
    Destroy();
}

// Layouts and fields.

wxXmlNode* VDStoryMaker::FindLayoutTemplate(bool cover) const
{
    // Uses the page's copy of the layout name, so that copy has to be set before a layout is
    // applied.
    return StoryProjectStore::FindTemplate(m_store.GetTemplateSection(cover), m_page->m_layoutName);
}

// Moves a field to its place and shows it. A size of -2 reaches to the page's far margin and -1
// leaves the same space on both sides. On a page 600 wide with a margin of 40 and x at 60, -2
// gives 600 - 40 - 60 = 500 and -1 gives 600 - 120 = 480.
void VDStoryMaker::PlaceField(const wxString& name, int x, int y, int width, int height)
{
    wxRichTextCtrl* field = GetField(name);
    if (!field)
        return;
    const wxSize client = m_page->GetClientSize();
    if (width == -2)
        width = client.x - m_page->m_horizontalMargin - x;
    else if (width == -1)
        width = client.x - 2 * x;
    if (height == -2)
        height = client.y - m_page->m_verticalMargin - y;
    else if (height == -1)
        height = client.y - 2 * y;
    field->SetSize(x, y, width, height);
    field->Show();
    // The field takes the page's colour, so its rectangle does not stand out.
    field->SetBackgroundColour(m_page->GetBackgroundColour());
}

// Fills a field with the default text of the current template. The field's former text is handed
// back in "previous", which ApplyLayout uses to carry it into a new layout. On false the field's
// content has not been changed.
bool VDStoryMaker::LoadFieldDefault(bool cover, const wxString& name, wxString& previous)
{
    wxRichTextCtrl* field = GetField(name);
    if (!field)
        return false;
    previous = field->GetValue();
    wxXmlNode* element = FindChildElement(FindLayoutTemplate(cover) ? FindLayoutTemplate(cover)->GetChildren()
                                                                    : nullptr,
                                          name);
    if (!element)
        return false;
    const int id = FieldId(name);
    const wxString fill = id == ID_DATE ? StoryProjectStore::FormatDiaryId(wxDateTime::Today()) : GetPlaceholder(id);
    // The template keeps a whole rich-text document as the text of an element. Only the first "%s"
    // in it is filled, with today's date for the date field and the placeholder for the others.
    wxString text = element->GetNodeContent();
    text.Replace(wxS("%s"), fill, false);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream in(utf8.data(), utf8.length());
    wxRichTextBuffer loaded;
    wxLogNull quiet;
    // The nesting depth is checked before the parser runs, and the result is copied into the field
    // only after it has loaded completely.
    if (!platform::IsXmlDepthWithin(utf8.data(), utf8.length()) || !loaded.LoadFile(in, wxRICHTEXT_TYPE_XML))
        return false;
    field->GetBuffer().Copy(loaded);
    field->LayoutContent();
    field->Refresh();
    // The content now comes from the template and not from a file; GetFieldFile gives the field a
    // name again when one is needed.
    field->SetFilename(wxString());
    return true;
}

// Arranges fields and picture by the page's template. A fresh page takes everything from the
// template; otherwise the user's texts and picture are carried over. False means that the template
// or its layout was not found, and the fields are then all hidden.
bool VDStoryMaker::ApplyLayout(bool cover, bool fresh)
{
    for (int id : kFieldIds)
        GetField(id)->Hide();
    m_page->Freeze();
    if (fresh)
        m_page->ClearImages();
    wxXmlNode* found = FindLayoutTemplate(cover);
    wxXmlNode* layout = found ? FindChildElement(found->GetChildren(), wxS("layout")) : nullptr;
    if (!layout) {
        m_page->Thaw();
        return false;
    }
    bool hasPicture = false;
    const wxSize client = m_page->GetClientSize();
    for (wxXmlNode* item = layout->GetChildren(); item; item = item->GetNext()) {
        if (item->GetType() != wxXML_ELEMENT_NODE)
            continue;
        int x = GetXmlAttrInt(item, wxS("posX"));
        int y = GetXmlAttrInt(item, wxS("posY"));
        const int width = GetXmlAttrInt(item, wxS("width"));
        const int height = GetXmlAttrInt(item, wxS("height"));
        // An x of -1 centres the item: on a page 600 wide an item of 200 gets (600 - 200) / 2 =
        // 200. The value -2 puts it at the margin, which for y is the only special value handled
        // here.
        if (x == -1)
            x = (client.x - width) / 2;
        else if (x == -2)
            x = m_page->m_horizontalMargin;
        if (y == -2)
            y = m_page->m_verticalMargin;
        if (item->GetAttribute(wxS("type")) == wxS("RichText")) {
            const wxString name = item->GetAttribute(wxS("src"));
            PlaceField(name, x, y, width, height);
            wxRichTextCtrl* field = GetField(name);
            if (!field)
                continue;
            wxString previous;
            // A field for which the template has no usable default text is hidden again, although
            // PlaceField has just shown it.
            if (!LoadFieldDefault(cover, name, previous)) {
                // The former text is written back in the style that the template has at the start
                // of the field. It takes on the new look and loses formatting of its own.
                field->Hide();
            } else if (!fresh && field->IsShown() && !previous.empty()) {
                wxRichTextAttr style;
                field->GetStyle(0, style);
                field->Clear();
                field->BeginStyle(style);
                field->WriteText(previous);
                field->EndStyle();
            }
            continue;
        }
        // An item of any other type than "RichText" is treated as the page's picture.
        hasPicture = true;
        const GraphicsFolder* graphics = GetGraphicsFolderInstance();
        const wxString source = item->GetAttribute(wxS("src"));
        const wxString path = source.empty() ? wxString()
                              : graphics     ? graphics->GetGraphicsPath(source, false)
                                             : GetGraphicsFolder() + source;
        // The template's picture is used on a fresh page and wherever the user has not set one. A
        // picture of the user's own only moves to the new position and size.
        if (fresh || m_page->m_defaultPicture || !m_page->GetPictureBitmap().IsOk())
            m_page->SetPicture(path, wxPoint(x, y), wxSize(width, height), true);
        else
            m_page->SetPicture(m_page->m_picturePath, wxPoint(x, y), wxSize(width, height), false);
    }
    // A layout without a picture item removes the one shown before by giving it no path and no
    // size.
    if (!hasPicture)
        m_page->SetPicture(wxString(), wxPoint(0, 0), wxSize(0, 0), false);
    m_page->Layout();
    m_page->Thaw();
    m_page->Refresh();
    return true;
}

// Colours the page and the fields together, as each field paints its own background. It marks the
// page as modified, which the loading methods undo afterwards.
void VDStoryMaker::SetPageColour(const wxColour& colour)
{
    m_page->SetBackgroundColour(colour);
    for (int id : kFieldIds)
        GetField(id)->SetBackgroundColour(colour);
    m_page->m_modified = true;
    m_page->Refresh();
}

// Shows the layouts for the kind of page that is open. The folder is made from the mode and the
// entry selected in the hidden choice; without a selection the table is emptied.
void VDStoryMaker::LoadLayoutTable()
{
    if (!m_layoutTable)
        return;
    const wxString key = m_mode == MODE_DIARY ? wxS("DiaryTemplates") : wxS("StoryTemplates");
    const int kind = m_layoutKind->GetSelection();
    if (kind == wxNOT_FOUND) {
        m_layoutTable->Clear();
        return;
    }
    wxFileName folder = wxFileName::DirName(GraphicsSubFolder(key));
    folder.AppendDir(m_layoutKind->GetString(static_cast<unsigned int>(kind)));
    m_layoutTable->LoadFolder(folder.GetPath(), wxS("*.png"));
}

void VDStoryMaker::OnLayoutKind(wxCommandEvent& WXUNUSED(event))
{
    LoadLayoutTable();
}

void VDStoryMaker::OnTableSelected(wxCommandEvent& event)
{
    if (event.GetId() == ID_LAYOUT_TABLE) {
        m_page->m_modified = true;
        const int kind = m_layoutKind->GetSelection();
        // A layout is applied only if its kind fits the page: entry 0 for the cover, another entry
        // for an inner page.
        if ((kind != 0 && !m_coverShown) || (kind == 0 && m_coverShown)) {
            // The picture's file name without folder and extension is the name of the template, so
            // the two have to be kept equal.
            m_layoutName = wxFileName(event.GetString()).GetName();
            m_page->m_layoutName = m_layoutName;
            ApplyLayout(m_coverShown, false);
        }
    } else if (event.GetId() == ID_FRAME_TABLE) {
        const wxString path = event.GetString();
        // The no-frame picture stands for an empty path, which is also what the index then
        // records.
        m_page->SetFrameImage(wxFileName(path).GetFullName() == wxS("A_noframe.png") ? wxString() : path);
    }
}

void VDStoryMaker::OnSetImage(wxCommandEvent& WXUNUSED(event))
{
    m_page->ChooseImage();
}

bool VDStoryMaker::ChooseColour(wxColourData& data)
{
    return RunColourDialog(this, data);
}

void VDStoryMaker::OnBackgroundColour(wxCommandEvent& WXUNUSED(event))
{
    // Opened on the page's colour; only OK changes it.
    wxColourData data;
    data.SetColour(m_page->GetBackgroundColour());
    if (ChooseColour(data))
        SetPageColour(data.GetColour());
}

// The field last clicked, or the body as long as none has been clicked or the id leads to no
// field.
wxRichTextCtrl* VDStoryMaker::CurrentField() const
{
    wxRichTextCtrl* field = GetField(m_currentField);
    return field ? field : GetField(ID_BODY);
}

void VDStoryMaker::OnFormat(wxCommandEvent& event)
{
    wxRichTextCtrl* field = CurrentField();
    // Without a selection the change is made at the insertion point.
    const wxRichTextRange range = field->HasSelection() ? field->GetSelectionRange()
                                                        : wxRichTextRange(field->GetInsertionPoint(),
                                                                          field->GetInsertionPoint());
    switch (event.GetId()) {
    case VDTextFormatPanel::ID_BOLD:
        field->ApplyBoldToSelection();
        break;
    case VDTextFormatPanel::ID_ITALIC:
        field->ApplyItalicToSelection();
        break;
    case VDTextFormatPanel::ID_UNDERLINE:
        field->ApplyUnderlineToSelection();
        break;
    case VDTextFormatPanel::ID_ALIGN_LEFT:
        field->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT);
        break;
    case VDTextFormatPanel::ID_ALIGN_CENTRE:
        field->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
        break;
    case VDTextFormatPanel::ID_ALIGN_RIGHT:
        field->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
        break;
    case VDTextFormatPanel::ID_SMALLER:
    case VDTextFormatPanel::ID_BIGGER: {
        wxRichTextAttr current;
        field->GetStyleForRange(range.GetLength() > 0 ? range : wxRichTextRange(range.GetStart(), range.GetStart() + 1),
                                current);
        // Text for which no size is reported counts as 10 points. Sizes move by one and stay
        // between 6 and 24: 23 can become 24, but a further press on Bigger changes nothing.
        const int size = current.HasFontPointSize() ? current.GetFontSize() : 10;
        const bool bigger = event.GetId() == VDTextFormatPanel::ID_BIGGER;
        if ((bigger && size >= 24) || (!bigger && size <= 6))
            break;
        // Only the size is set in this style, so the face, colour and weight of the text remain.
        // The same holds for the two cases below.
        wxRichTextAttr style;
        style.SetFontPointSize(bigger ? size + 1 : size - 1);
        field->SetStyleEx(range, style, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        break;
    }
    case VDTextFormatPanel::ID_COLOUR: {
        wxRichTextAttr style;
        style.SetTextColour(m_formatPanel->GetColour());
        field->SetStyleEx(range, style, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        break;
    }
    case VDTextFormatPanel::ID_FACE: {
        wxRichTextAttr style;
        style.SetFontFaceName(m_formatPanel->GetFaceName());
        field->SetStyleEx(range, style, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        break;
    }
    default:
        break;
    }
}

// Makes the clicked field the target of the format buttons and sets the panel to match its text.
// It runs when the mouse button is released, so a selection made by dragging is already there.
void VDStoryMaker::OnFieldClick(wxMouseEvent& event)
{
    auto* clicked = dynamic_cast<wxRichTextCtrl*>(event.GetEventObject());
    if (clicked) {
        m_currentField = clicked->GetId();
        m_formatPanel->SetToggle(VDTextFormatPanel::ID_BOLD, clicked->IsSelectionBold());
        m_formatPanel->SetToggle(VDTextFormatPanel::ID_ITALIC, clicked->IsSelectionItalics());
        m_formatPanel->SetToggle(VDTextFormatPanel::ID_UNDERLINE, clicked->IsSelectionUnderlined());
        m_formatPanel->SetToggle(VDTextFormatPanel::ID_ALIGN_LEFT, clicked->IsSelectionAligned(wxTEXT_ALIGNMENT_LEFT));
        if (clicked->IsSelectionAligned(wxTEXT_ALIGNMENT_CENTRE))
            m_formatPanel->SetToggle(VDTextFormatPanel::ID_ALIGN_CENTRE, true);
        if (clicked->IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT))
            m_formatPanel->SetToggle(VDTextFormatPanel::ID_ALIGN_RIGHT, true);
        wxRichTextAttr style;
        clicked->GetStyle(clicked->GetInsertionPoint(), style);
        m_formatPanel->SetFaceName(style.HasFontFaceName() ? style.GetFontFaceName() : wxString());
        for (int id : {ID_BODY, ID_TITLE, ID_AUTHOR}) {
            wxRichTextCtrl* field = GetField(id);
            // A field that still shows its placeholder is selected as a whole, so the first typed
            // letter replaces it. The other fields lose their selection, which leaves only one on
            // the page.
            if (field == clicked && field->GetValue() == GetPlaceholder(id))
                field->SelectAll();
            else if (field != clicked)
                field->SelectNone();
        }
        wxRichTextCtrl* date = GetField(ID_DATE);
        if (date == clicked)
            date->SelectAll();
        else
            date->SelectNone();
    }
    // Passes the event on, so that the control can finish its own mouse handling.
    event.Skip();
}

void VDStoryMaker::OnFieldKeyDown(wxKeyEvent& event)
{
    auto* field = dynamic_cast<wxRichTextCtrl*>(event.GetEventObject());
    // A key-down event comes before its character is entered, so the length is that of the text
    // before the key. With one character in the field and the centre button on, the centring is
    // applied again.
    if (field && field->GetValue().length() == 1 && m_formatPanel->IsToggled(VDTextFormatPanel::ID_ALIGN_CENTRE))
        field->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
    event.Skip();
}

// Page size and printing.

void VDStoryMaker::ResizePage()
{
    const int selection = m_paper->GetSelection();
    const wxPrintPaperType* paper =
        selection == wxNOT_FOUND ? nullptr : wxThePrintPaperDatabase->FindPaperType(m_paper->GetString(selection));
    if (!paper)
        return;
    wxSize size = paper->GetSize();
    // The page is always upright, so a paper listed as 297 by 210 is used as 210 by 297.
    if (size.x > size.y)
        size = wxSize(size.y, size.x);
    const wxSize area = m_pageArea->GetSize();
    if (area.x < 402 || area.y < 400)
        return;
    m_page->Freeze();
    // The title and the preview arrows take turns under the page, so room is kept for the taller
    // one and the page has the same size on every tab. In an area of 500 by 640 with 30 needed
    // below, the page is fitted into 500 by 610.
    const int below = std::max(m_pageTitle->GetSize().y, m_previewRow->GetSize().y);
    const wxSize fitted = FitSizeToBox(size.x, size.y, area.x, area.y - below, false);
    m_page->SetMinSize(fitted);
    m_page->SetSize(fitted);
    // Centred items and sizes given as -1 or -2 depend on the page's size, so the layout is worked
    // out anew.
    if (!m_projectName.empty())
        ApplyLayout(m_coverShown, false);
    m_page->Thaw();
    Layout();
    Refresh();
}

void VDStoryMaker::OnPaperSize(wxCommandEvent& WXUNUSED(event))
{
    StoryPrintout* preview = m_page->GetPrintout();
    preview->SetCurrentPage(0);
    m_page->m_previewPage = 0;
    ResizePage();
    // ResizePage may have shown the fields again by applying the layout; on the Print tab they
    // would cover the preview.
    for (int id : kFieldIds)
        GetField(id)->Hide();
}

// Takes the step first and then asks whether that page exists; if not, the step is taken back.
void VDStoryMaker::OnPreviewStep(wxCommandEvent& event)
{
    StoryPrintout* preview = m_page->GetPrintout();
    const bool next = event.GetId() == ID_PREVIEW_NEXT;
    if (next)
        preview->NextPage();
    else
        preview->PrevPage();
    if (preview->HasPage(preview->GetCurrentPage())) {
        // The page keeps its own count of the preview page, which must move together with the
        // printout's, so it changes only after a step that succeeded.
        m_page->m_previewPage += next ? 1 : -1;
        m_page->Refresh();
    } else {
        // Back to the last page that exists.
        if (next)
            preview->PrevPage();
        else
            preview->NextPage();
    }
    (next ? m_previewNext : m_previewPrev)->Enable(preview->HasPage(preview->GetCurrentPage() + (next ? 1 : -1)));
    (next ? m_previewPrev : m_previewNext)->Enable();
}

bool VDStoryMaker::SendToPrinter(wxPrintout& printout, const wxPrintData& data)
{
    // The dialog's choices hold for this print only.
    wxPrintData chosen(data);
    return PrintWithDialog(this, printout, chosen);
}

// Prints the page that the preview is showing.
void VDStoryMaker::Print()
{
    PrintPages(m_page->GetPrintout()->GetCurrentPage());
}

void VDStoryMaker::PrintAll()
{
    PrintPages(-1);
}

// Prints one page by its number, or the whole project for -1.
void VDStoryMaker::PrintPages(int singlePage)
{
    // The printout is built from the store, so edits that are still only in the fields have to be
    // written first.
    if (IsPageOpen() && IsPageModified())
        SavePage(false, false);
    const int selection = m_paper->GetSelection();
    if (selection != wxNOT_FOUND)
        m_printData.SetPaperId(wxThePrintPaperDatabase->ConvertNameToId(m_paper->GetString(selection)));
    m_printData.SetOrientation(wxPORTRAIT);
    // A printout of its own is used, so that printing does not move the preview. It gets the
    // page's size on the screen and its margins, which the templates' positions are measured in.
    StoryPrintout printout(&m_store, wxS("Printout"));
    printout.SetLayout(m_page->GetClientSize(), m_page->m_horizontalMargin, m_page->m_verticalMargin);
    printout.SetSinglePage(singlePage);
    SendToPrinter(printout, m_printData);
}

void VDStoryMaker::OnPrintButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_PRINT_ALL)
        PrintAll();
    else
        Print();
}

// Only one editor exists at a time. If one is open it is brought to the front as it is, and the
// mode and photos passed here are not used. The new window is not deleted here, since it destroys
// itself on closing.
bool OpenStoryMaker(int mode, ContentList* photos, wxWindow* parent)
{
    if (RaiseOpenWindow(wxS("StoryMaker")))
        return true;
    auto* editor = new VDStoryMaker(mode, parent, photos);
    ShowToolWindow(editor);
    return true;
}
