/*
 * Runs the scrapbook workshop window: a project list, a strip of page tiles, one editing canvas
 * and a tool panel for the chosen tab. An open book lives as an XML tree in m_document, and
 * m_currentPage points at the node whose content is on the canvas, m_page. Edits stay on the
 * canvas until SaveToXml copies them into that node, so turning a page, printing, exporting and
 * saving begin with that call; SaveProject then writes the tree to disk. Installed samples share
 * the list with the user's own books, but must be copied before the other tabs will open.
 */
#include "projects/VDScrapBook.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/DrawingRoutines.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "core/ZoltNode.h"
#include "library/NodeDB.h"
#include "projects/DlgSBCreateProject.h"
#include "projects/ProjectControls.h"
#include "projects/ProjectGraphics.h"
#include "projects/SBPrintout.h"
#include "projects/ScrapBookPage.h"
#include "projects/VDOpenCropDlg.h"
#include "ui/CentreWhenShown.h"
#include "ui/ControlsDocument.h"
#include "ui/PrintWithDialog.h"
#include "ui/RaiseOpenWindow.h"
#include "ui/ShowToolWindow.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDImgTable.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/paper.h>
#include <wx/statbmp.h>
#include <wx/xml/xml.h>

namespace {

const wxChar* const WORKSHOP = wxS("Workshop");
const wxChar* const DIALOGS = wxS("Dialogs");
const wxChar* const HALF_BUTTON = wxS("act_btn_body_half.png");
const wxChar* const THIRD_BUTTON = wxS("act_btn_body_third.png");
const wxChar* const FULL_BUTTON = wxS("act_btn_body_full.png");
const wxChar* const QUARTER_BUTTON = wxS("act_btn_body_quarter.png");
const wxChar* const BOTTOM_BUTTON = wxS("wiz_btn_bottom.png");
const wxChar* const XML_FILE = wxS("Scrapbook.xml");
const wxChar* const NO_PATTERN = wxS("A_nopattern.jpg");
const wxChar* const NO_FRAME = wxS("A_noframe.png");
const wxChar* const ALBUM = wxS("Scrapbook Pages");
const int kLabelMilliseconds = 5000;
// Column width of the page tiles; AddPageTile draws its pictures 6 pixels smaller, at 74 by 74.
const int kTileCell = 80;

// Indexed by tab number, in step with tabPictures in CreateControls: a new tab needs its entry at
// the same index in both arrays.
const int kTabButtonIds[] = {0,
                             VDScrapBook::ID_PROJECTS_TAB,
                             VDScrapBook::ID_DESIGN_TAB,
                             VDScrapBook::ID_EDIT_TAB,
                             VDScrapBook::ID_CLIPART_TAB,
                             VDScrapBook::ID_SHARE_TAB};

// The leading decimal number of a size field ("36pt" is 36); 0 without one.
wxString PageName(int number)
{
    // Pages count from 1, so 3 gives "Page3". The same string names the XML element and the tile
    // and ends the export's file name. GoToPage looks the element up by the tile's name, so the
    // two must stay equal.
    return wxString::Format(wxS("Page%d"), number);
}

// Skips text and comment nodes between the pages. Gives null after the last element and for a null
// node, so callers can use the result directly to enable the Next button.
wxXmlNode* NextElement(wxXmlNode* node)
{
    for (node = node ? node->GetNext() : nullptr; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE)
            return node;
    }
    return nullptr;
}

// A wxXmlNode has no link to the sibling before it, so this walks the parent's children from the
// start and keeps the last element met before the node. The first page, a null node and a node
// without a parent all give null.
wxXmlNode* PreviousElement(wxXmlNode* node)
{
    wxXmlNode* parent = node ? node->GetParent() : nullptr;
    wxXmlNode* previous = nullptr;
    for (wxXmlNode* child = parent ? parent->GetChildren() : nullptr; child && child != node;
         child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            previous = child;
    }
    return previous;
}

wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container = DIALOGS)
{
    return new wxTrnspStaticText(parent, 5105, key, wxGetTranslation(key), container);
}

XMLRadioButton* Radio(wxWindow* parent, int id, const wxString& key, long style = 0)
{
    return new XMLRadioButton(parent, id, key, wxGetTranslation(key), wxS("PhotoWizard"), wxDefaultPosition,
                              wxDefaultSize, style);
}

// The sizer comes back through the reference so that the caller can fill it; the panel owns it
// after SetSizer, and the caller must not delete it.
wxPanel* ToolPanel(wxWindow* parent, int id, wxSizer*& sizer)
{
    auto* panel = new wxPanel(parent, id, wxDefaultPosition, wxSize(250, -1), wxTAB_TRAVERSAL);
    auto* bitmapSizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    bitmapSizer->SetMinSize(250, -1);
    panel->SetSizer(bitmapSizer);
    sizer = bitmapSizer;
    return panel;
}

bool LoadLogo(wxImage& logo)
{
    const wxString path = ProjectGraphic(wxS("logo_scrapbook.png"));
    return LoadPicture(logo, path, false);
}

} // namespace

wxIMPLEMENT_CLASS(VDScrapBook, VDFrameBase);

// Breaks the build, not the running program, when an edit to this class's ids upsets the order
// that PageTextTools checks for.
static_assert(PageTextTools::FollowsIdOrder<VDScrapBook>(), "text tool ids out of order");

// The picture tables report with one event type under wxID_ANY, and OnBitmapListSelected tells
// them apart by id, so a new table needs a case there. The timer entry takes any id too: a second
// timer owned by this window would also land in OnLabelTimer. The two delete buttons have separate
// ids but share a handler.
wxBEGIN_EVENT_TABLE(VDScrapBook, VDFrameBase)
    EVT_BUTTON(VDScrapBook::ID_PROJECTS_TAB, VDScrapBook::OnProjectsTab)
    EVT_BUTTON(VDScrapBook::ID_DESIGN_TAB, VDScrapBook::OnDesignTab)
    EVT_BUTTON(VDScrapBook::ID_EDIT_TAB, VDScrapBook::OnEditTab)
    EVT_BUTTON(VDScrapBook::ID_CLIPART_TAB, VDScrapBook::OnClipartTab)
    EVT_BUTTON(VDScrapBook::ID_SHARE_TAB, VDScrapBook::OnShareTab)
    EVT_BUTTON(VDScrapBook::ID_PREV, VDScrapBook::OnPrev)
    EVT_BUTTON(VDScrapBook::ID_NEXT, VDScrapBook::OnNext)
    EVT_LISTBOX(VDScrapBook::ID_PROJECT_LIST, VDScrapBook::OnProjectSelected)
    EVT_LISTBOX_DCLICK(VDScrapBook::ID_PROJECT_LIST, VDScrapBook::OnProjectDoubleClick)
    EVT_BUTTON(VDScrapBook::ID_NEW_PROJECT, VDScrapBook::OnNewProject)
    EVT_BUTTON(VDScrapBook::ID_COPY_PROJECT, VDScrapBook::OnCopyProject)
    EVT_BUTTON(VDScrapBook::ID_DELETE_PROJECT, VDScrapBook::OnDeleteProject)
    EVT_BUTTON(VDScrapBook::ID_PREV_PAGE, VDScrapBook::OnPrevPage)
    EVT_BUTTON(VDScrapBook::ID_NEXT_PAGE, VDScrapBook::OnNextPage)
    EVT_BUTTON(VDScrapBook::ID_ADD_PAGE, VDScrapBook::OnAddPage)
    EVT_BUTTON(VDScrapBook::ID_DELETE_PAGE, VDScrapBook::OnDeletePage)
    EVT_BUTTON(VDScrapBook::ID_SAVE, VDScrapBook::OnSave)
    EVT_BUTTON(wxID_OK, VDScrapBook::OnCloseButton)
    EVT_CLOSE(VDScrapBook::OnCloseWindow)
    EVT_BUTTON(VDScrapBook::ID_BACKGROUND_COLOUR, VDScrapBook::OnBackgroundColour)
    EVT_COMMAND(wxID_ANY, wxEVT_BITMAP_LIST_SELECTED, VDScrapBook::OnBitmapListSelected)
    EVT_BUTTON(VDScrapBook::ID_ADD_IMAGE, VDScrapBook::OnAddImage)
    EVT_COMMAND(wxID_ANY, wxEVT_CROPPED_IMAGE_READY, VDScrapBook::OnCroppedImage)
    EVT_BUTTON(VDScrapBook::ID_DELETE_ELEMENT, VDScrapBook::OnDeleteElement)
    EVT_BUTTON(VDScrapBook::ID_DELETE_CLIPART, VDScrapBook::OnDeleteElement)
    EVT_BUTTON(VDScrapBook::ID_TO_FRONT, VDScrapBook::OnToFront)
    EVT_BUTTON(VDScrapBook::ID_TO_BACK, VDScrapBook::OnToBack)
    EVT_CHOICE(VDScrapBook::ID_CLIPART_CATEGORY, VDScrapBook::OnClipartCategory)
    EVT_BUTTON(VDScrapBook::ID_PRINT, VDScrapBook::OnPrint)
    EVT_BUTTON(VDScrapBook::ID_EXPORT, VDScrapBook::OnExport)
    EVT_TIMER(wxID_ANY, VDScrapBook::OnLabelTimer)
    EVT_COMMAND(wxID_ANY, wxEVT_LANGUAGE_CHANGED, VDScrapBook::OnLanguageChanged)
wxEND_EVENT_TABLE()

VDScrapBook::VDScrapBook(wxWindow* parent, ContentList* items)
    : m_textTools(this, ID_ADD_TEXT, PageTextTools::SHOW_AS_EDIT,
                  [this](wxColourData& data) { return ChooseColour(data); }),
      m_imageTools(this),
      m_labelTimer(this),
      m_items(items)
{
    m_printData.SetOrientation(wxLANDSCAPE);
    // These folders must be known before CreateControls, which passes them to the page and to the
    // picture tables.
    m_framesFolder = GraphicsSubFolder(wxS("SBFrames"));
    m_patternsFolder = GraphicsSubFolder(wxS("Patterns"));
    // Without its own setting the samples folder would be the graphics
    // folder itself, whose every sub-folder would list as a sample.
    if (!wxConfigBase::Get()->Read(wxS("/Paths/SBSamples"), wxString()).empty()) {
        // An empty m_samplesFolder stands for "no samples": LoadProjectList then skips the listing
        // and SaveProject skips its test for a sample.
        m_samplesFolder = GraphicsSubFolder(wxS("SBSamples"));
        if (!wxDir::Exists(m_samplesFolder))
            m_samplesFolder.clear();
    }
    // A user without a documents folder keeps the books in the home folder
    // rather than being unable to make one.
    wxFileName folder = wxFileName::DirName(GetDocumentsOrHomeFolder());
    folder.AppendDir(wxS("ScrapBook"));
    if (!folder.DirExists())
        wxFileName::Mkdir(folder.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    m_projectsFolder = folder.GetPath();

    const long style = wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCAPTION |
                       wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;
    Create(parent, ID_WINDOW, GetScrapbookText(), wxDefaultPosition, wxSize(800, 600), style, wxS("Scrapbook"));
    SetMinSize(wxSize(800, 600));
    SetEditorBackground(this);
    CreateControls();
    SetDefaultButtons(0, wxID_OK, true);
    // Comes after CreateControls because it fills the list and may open a project at once, which
    // needs the page, the tiles and the design tables.
    LoadProjectList();
    // LoadProjectList returns early when there is nothing to list and then does not reach
    // ShowPageDesign, which would have switched the text tools off; this covers that case.
    m_textTools.EnableControls(false);
    CentreWhenShown(this, wxBOTH);
    PushBitmapSizerHandlers(this);
    // The printout draws through m_page, so it can be made only once CreateControls has created
    // the page.
    m_printout = new SBPrintout(m_page, wxS("Printout"));
    wxCommandEvent none;
    OnProjectsTab(none);
}

VDScrapBook::~VDScrapBook()
{
    // A printout is not a window, so no parent deletes it. It goes here, before the base class
    // destroys the child windows and with them the page it was given.
    delete m_printout;
}

wxString VDScrapBook::GetScrapbookText()
{
    const ControlsDocument* skin = GetControlsDocument();
    // The skin may supply its own wording. Without a skin, or with an empty entry in it,
    // "Scrapbook" is used, and whichever text results is then looked up in the translations.
    const wxString text = skin ? skin->GetString(wxS("Scrapbook")) : wxString();
    return wxGetTranslation(text.empty() ? wxString(wxS("Scrapbook")) : text);
}

wxString VDScrapBook::GetExportFolder() const
{
    return PicturesSubFolder(ALBUM);
}

// ---------------------------------------------------------------------------
// Layout

void VDScrapBook::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    SetSizer(outer);

    auto* top = new VDBitmapSizer(wxHORIZONTAL, this, wxS("WorkshopTop"));
    const wxChar* tabPictures[] = {nullptr,
                                   wxS("wiz_tab_projects.png"),
                                   wxS("wiz_tab_design.png"),
                                   wxS("wiz_tab_edit.png"),
                                   wxS("wiz_tab_clipart.png"),
                                   wxS("wiz_tab_share.png")};
    // Buttons are made and added in tab order, so the numbering of the tabs is also their order
    // from left to right.
    for (int tab = TAB_PROJECTS; tab <= TAB_SHARE; ++tab) {
        m_tabs.SetButton(tab, ImageButton(this, kTabButtonIds[tab], tabPictures[tab]));
        top->Add(m_tabs.GetButton(tab), 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL);
    wxImage logo;
    // Without a readable picture there is no logo control; OnLanguageChanged tests m_logo for that
    // reason.
    if (LoadLogo(logo)) {
        m_logo = new wxStaticBitmap(this, 5105, wxBitmap(logo));
        top->Add(m_logo, 0, wxALIGN_CENTER_VERTICAL);
    }
    outer->Add(top, 0, wxEXPAND | wxBOTTOM, 5);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(middle, 1, wxEXPAND);
    // The order of the Add calls sets the columns: the projects and page panels stand left of the
    // canvas, the four tool panels right of it. All of them share this row, and ShowTab decides
    // which ones are visible.
    m_tabs.SetPanel(TAB_PROJECTS, CreateProjectsPanel());
    middle->Add(m_tabs.GetPanel(TAB_PROJECTS), 0, wxEXPAND);
    m_pageAreaPanel = CreatePageAreaPanel();
    middle->Add(m_pageAreaPanel, 0, wxEXPAND);
    m_page = new ScrapBookPage(this, ID_PAGE, m_framesFolder, m_patternsFolder, m_imageTools.GetClipartFolder());
    // The text tools were constructed before there was a page, so they are given it here, ahead of
    // CreateEditPanel building their controls.
    m_textTools.SetPage(m_page);
    middle->Add(m_page, 1, wxEXPAND | wxBOTTOM, 5);
    m_tabs.SetPanel(TAB_DESIGN, CreateDesignPanel());
    m_tabs.SetPanel(TAB_EDIT, CreateEditPanel());
    m_tabs.SetPanel(TAB_CLIPART, CreateClipartPanel());
    m_tabs.SetPanel(TAB_SHARE, CreateSharePanel());
    for (int tab = TAB_DESIGN; tab <= TAB_SHARE; ++tab)
        middle->Add(m_tabs.GetPanel(tab), 0, wxEXPAND | wxFIXED_MINSIZE);

    outer->Add(CreateBottomBar(), 0, wxEXPAND);
}

wxPanel* VDScrapBook::CreateProjectsPanel()
{
    auto* panel = new wxPanel(this, ID_PROJECTS_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    panel->SetSizer(sizer);
    sizer->Add(Label(panel, wxS("My Scrapbook Projects"), WORKSHOP), 0,
               wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    // wxLB_SINGLE keeps one row at most selected; the project methods rely on GetSelection meaning
    // a single row.
    m_projectList = new wxListBox(panel, ID_PROJECT_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    sizer->Add(m_projectList, 1, wxEXPAND | wxTOP | wxBOTTOM, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(CaptionButton(panel, ID_NEW_PROJECT, THIRD_BUTTON, wxS("New"), wxS("Create new Scrapbook")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(CaptionButton(panel, ID_COPY_PROJECT, THIRD_BUTTON, wxS("Copy"), wxS("Copy Scrapbook")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(ImageButton(panel, ID_DELETE_PROJECT, wxS("wiz_btn_body_delete.png"), wxS("Delete Scrapbook")), 0,
             wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    return panel;
}

wxPanel* VDScrapBook::CreatePageAreaPanel()
{
    auto* panel = new wxPanel(this, ID_PAGE_AREA_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    panel->SetSizer(sizer);
    sizer->Add(Label(panel, wxS("Scrapbook Pages"), WORKSHOP), 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    // No folder is given, so the table starts empty and its pictures come from AddPageTile. The
    // width is the 80 pixel column plus 20, that is 100.
    m_tiles = new VDImgTable(panel, wxString(), ID_PAGE_TILES, 1, kTileCell, wxS(".jpg"), wxDefaultPosition,
                             wxSize(kTileCell + 20, 100), wxVSCROLL | wxSUNKEN_BORDER);
    sizer->Add(m_tiles, 1, wxEXPAND | wxTOP | wxBOTTOM, 10);
    auto* navigation = new wxBoxSizer(wxHORIZONTAL);
    m_prevPage = CaptionButton(panel, ID_PREV_PAGE, QUARTER_BUTTON, wxS("<<"), wxS("Previous Scrapbook page"));
    m_nextPage = CaptionButton(panel, ID_NEXT_PAGE, QUARTER_BUTTON, wxS(">>"), wxS("Next Scrapbook page"));
    navigation->Add(m_prevPage, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    navigation->Add(m_nextPage, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(navigation, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
    pageRow->Add(CaptionButton(panel, ID_ADD_PAGE, THIRD_BUTTON, wxS("Add"), wxS("Add Scrapbook page")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    pageRow->Add(ImageButton(panel, ID_DELETE_PAGE, wxS("wiz_btn_body_delete.png"), wxS("Delete Scrapbook page")),
                 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(pageRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return panel;
}

wxPanel* VDScrapBook::CreateDesignPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = ToolPanel(this, wxID_ANY, sizer);
    sizer->Add(Label(panel, wxS("Design Page"), WORKSHOP), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(Label(panel, wxS("Set Background Color")), 0, wxTOP, 5);
    colourRow->Add(5, 5, 1);
    colourRow->Add(ImageButton(panel, ID_BACKGROUND_COLOUR, wxS("btn_text_color.png")), 0, wxTOP, 5);
    sizer->Add(colourRow, 0, wxEXPAND | wxTOP, 15);
    sizer->Add(Label(panel, wxS("Set Background Pattern")), 0, wxTOP | wxBOTTOM, 5);
    m_patterns = new VDImgTable(panel, m_patternsFolder, ID_PATTERNS, 2, 70, wxS("*.jpg"), wxDefaultPosition,
                                wxSize(100, 100), wxVSCROLL | wxSUNKEN_BORDER);
    sizer->Add(m_patterns, 1, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(Label(panel, wxS("Add Frame")), 0, wxTOP | wxBOTTOM, 5);
    m_frames = new VDImgTable(panel, m_framesFolder, ID_FRAMES, 2, 70, wxS("*.png"), wxDefaultPosition,
                              wxSize(100, 100), wxVSCROLL | wxSUNKEN_BORDER);
    sizer->Add(m_frames, 1, wxEXPAND | wxBOTTOM, 5);
    return panel;
}

// Called for both the edit and the clipart panel. The two rows repeat the same ids, so one pair of
// handlers serves both.
wxSizer* VDScrapBook::CreateOrderRow(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(CaptionButton(parent, ID_TO_FRONT, HALF_BUTTON, wxS("To Front"), wxS("Bring element to front")), 0,
             wxRIGHT, 5);
    row->Add(CaptionButton(parent, ID_TO_BACK, HALF_BUTTON, wxS("To Back"), wxS("Send element to back")));
    return row;
}

wxPanel* VDScrapBook::CreateEditPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = ToolPanel(this, wxID_ANY, sizer);
    sizer->Add(Label(panel, wxS("Edit Scrapbook"), WORKSHOP), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, wxEXPAND | wxTOP, 10);
    column->Add(CaptionButton(panel, ID_ADD_TEXT, HALF_BUTTON, wxS("Add Text")), 0, wxTOP | wxBOTTOM, 5);
    wxArrayString sizes;
    for (const wxChar* size : {wxS("20"), wxS("22"), wxS("24"), wxS("28"), wxS("32"), wxS("36"), wxS("40"),
                               wxS("44"), wxS("48"), wxS("52"), wxS("56"), wxS("60"), wxS("72"), wxS("96"),
                               wxS("144")})
        sizes.Add(size);
    // The sizes are offered as strings, and the last argument, "48", is one of the entries in the
    // list.
    m_textTools.CreateControls(panel, column, 100, sizes, wxS("48"));

    auto* items = new wxBoxSizer(wxVERTICAL);
    sizer->Add(items, 0, wxEXPAND | wxTOP, 10);
    items->Add(CaptionButton(panel, ID_ADD_IMAGE, FULL_BUTTON, wxS("Add Image")), 0,
               wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    items->Add(CaptionButton(panel, ID_DELETE_ELEMENT, FULL_BUTTON, wxS("Delete Element")), 0,
               wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    items->Add(CreateOrderRow(panel), 0, wxALIGN_CENTER_HORIZONTAL);
    return panel;
}

wxPanel* VDScrapBook::CreateClipartPanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = ToolPanel(this, wxID_ANY, sizer);
    sizer->Add(Label(panel, wxS("Add Clipart"), WORKSHOP), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_imageTools.CreateClipartControls(panel, sizer, ID_CLIPART_CATEGORY, ID_CLIPART_TABLE);
    sizer->Add(CaptionButton(panel, ID_DELETE_CLIPART, FULL_BUTTON, wxS("Delete Element")), 0,
               wxTOP | wxALIGN_CENTER_HORIZONTAL, 10);
    sizer->Add(CreateOrderRow(panel), 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    return panel;
}

wxPanel* VDScrapBook::CreateSharePanel()
{
    wxSizer* sizer = nullptr;
    wxPanel* panel = ToolPanel(this, ID_SHARE_PANEL, sizer);
    sizer->Add(Label(panel, wxS("Share your Scrapbook"), WORKSHOP), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(5, 5);
    sizer->Add(Label(panel, wxS("Print")), 0, wxTOP | wxBOTTOM, 5);
    sizer->Add(Label(panel, wxS("Select Paper")), 0, wxTOP, 5);
    wxArrayString papers;
    // The return value is used as the index of the entry to preselect. OnPrint later looks the
    // chosen string up in the wxWidgets paper database, so the entries have to be names that
    // database knows.
    const int a4 = GetPaperNames(papers);
    m_paper = new wxChoice(panel, ID_PAPER, wxDefaultPosition, wxSize(180, -1), papers);
    // Selecting a row in an empty choice is an error in wxWidgets, hence the test.
    if (!papers.empty())
        m_paper->SetSelection(a4);
    sizer->Add(m_paper, 0, wxEXPAND | wxTOP, 5);
    // The copies are the print dialog's; the row stays hidden.
    auto* copiesRow = new wxBoxSizer(wxHORIZONTAL);
    wxTrnspStaticText* copiesLabel = Label(panel, wxS("Copies:"));
    copiesLabel->Hide();
    copiesRow->Add(copiesLabel);
    auto* copies = new wxIntTextCtrl(panel, ID_COPIES, wxS("1"), wxDefaultPosition, wxSize(70, -1));
    copies->Hide();
    copiesRow->Add(copies, 0, wxLEFT, 5);
    sizer->Add(copiesRow, 0, wxTOP, 10);
    // wxRB_GROUP starts a new group here and again at the export buttons, so the two pairs switch
    // independently. Just the "all pages" button of each pair is kept in a member: when it is off,
    // the selected page is meant.
    m_printAll = Radio(panel, ID_PRINT_ALL, wxS("Print all pages"), wxRB_GROUP);
    m_printAll->SetValue(true);
    sizer->Add(m_printAll, 0, wxTOP | wxBOTTOM, 5);
    sizer->Add(Radio(panel, ID_PRINT_ONE, wxS("Print selected page")), 0, wxTOP | wxBOTTOM, 5);
    sizer->Add(CaptionButton(panel, ID_PRINT, HALF_BUTTON, wxS("Print")), 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 10);
    wxImage separator;
    const wxString separatorPath = ProjectGraphic(wxS("separator_activity.png"));
    if (LoadPicture(separator, separatorPath, false))
        sizer->Add(new wxStaticBitmap(panel, wxID_ANY, wxBitmap(separator)), 0,
                   wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 10);
    sizer->Add(Label(panel, wxS("Export to JPEG")), 0, wxBOTTOM, 10);
    m_exportAll = Radio(panel, ID_EXPORT_ALL, wxS("Export all pages"), wxRB_GROUP);
    m_exportAll->SetValue(true);
    sizer->Add(m_exportAll, 0, wxTOP | wxBOTTOM, 5);
    sizer->Add(Radio(panel, ID_EXPORT_ONE, wxS("Export selected page")), 0, wxTOP | wxBOTTOM, 5);
    sizer->Add(CaptionButton(panel, ID_EXPORT, HALF_BUTTON, wxS("Export")), 0,
               wxTOP | wxALIGN_CENTER_HORIZONTAL, 10);
    return panel;
}

wxSizer* VDScrapBook::CreateBottomBar()
{
    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    m_exportNotice = Label(this, wxS("Exported to album \"Scrapbook Pages\""));
    m_exportNotice->Hide();
    // The space stays reserved while the notice is hidden, so OnExport and OnLabelTimer can show
    // and hide it without a new layout and without the buttons moving.
    bar->Add(m_exportNotice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 5);
    bar->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bar->Add(CaptionButton(this, ID_SAVE, BOTTOM_BUTTON, wxS("Save"), wxS("Save Scrapbook")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    bar->Add(CaptionButton(this, wxID_OK, BOTTOM_BUTTON, wxS("Close"), wxS("Close Scrapbook Workshop")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    XMLBitmapButton* prev =
        CaptionButton(this, ID_PREV, BOTTOM_BUTTON, wxS("<< Previous"), wxS("Previous wizard page"));
    // The window opens on the first tab, where there is nothing to step back to. From
    // SetStepButtons on, m_tabs knows both buttons.
    prev->Disable();
    bar->Add(prev, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    XMLBitmapButton* next = CaptionButton(this, ID_NEXT, BOTTOM_BUTTON, wxS("Next >>"), wxS("Next wizard page"));
    bar->Add(next, 0, wxALIGN_CENTER_VERTICAL);
    m_tabs.SetStepButtons(prev, next);
    return bar;
}

// ---------------------------------------------------------------------------
// Tabs

void VDScrapBook::ShowTab(int tab)
{
    m_tabs.ShowPanel(tab);
    // The page strip belongs to no single tab: it is visible on all tabs but the project list.
    m_pageAreaPanel->Show(tab != TAB_PROJECTS);
}

void VDScrapBook::RunTab(int tab, int id)
{
    // Opening the project list is always allowed. For the other tabs a true result means stop, and
    // the tab in view stays as it is.
    if (tab != TAB_PROJECTS && CheckSampleProject())
        return;
    ShowTab(tab);
    m_tabs.Select(id);
    Layout();
}

void VDScrapBook::OnProjectsTab(wxCommandEvent& event)
{
    RunTab(TAB_PROJECTS, event.GetId());
}

void VDScrapBook::OnDesignTab(wxCommandEvent& event)
{
    RunTab(TAB_DESIGN, event.GetId());
}

void VDScrapBook::OnEditTab(wxCommandEvent& event)
{
    RunTab(TAB_EDIT, event.GetId());
}

void VDScrapBook::OnClipartTab(wxCommandEvent& event)
{
    RunTab(TAB_CLIPART, event.GetId());
}

void VDScrapBook::OnShareTab(wxCommandEvent& event)
{
    RunTab(TAB_SHARE, event.GetId());
}

void VDScrapBook::OnPrev(wxCommandEvent& WXUNUSED(event))
{
    // The check runs first, so that when it blocks, Step is not called and the current tab does
    // not change.
    if (CheckSampleProject() || !m_tabs.Step(-1))
        return;
    ShowTab(m_tabs.GetCurrent());
    Layout();
}

void VDScrapBook::OnNext(wxCommandEvent& WXUNUSED(event))
{
    if (CheckSampleProject() || !m_tabs.Step(1))
        return;
    ShowTab(m_tabs.GetCurrent());
    Layout();
}

// Returns true when the caller must stop: there is no project, the user declined to copy the
// sample, or the copy failed. Returns false for an own project, and also once a sample has been
// copied. In that last case the copy is already selected in the list, but it is opened later, by
// the event that CopyProject queues.
bool VDScrapBook::CheckSampleProject()
{
    if (m_projectList->IsEmpty()) {
        ShowMessageBox(_("Please Create a Project"), _("Error"), wxOK | wxICON_ERROR, this);
        return true;
    }
    if (!IsSample(m_projectList->GetSelection()))
        return false;
    const wxString question = wxString::Format(wxS("%s\n%s"), _("This is the sample project, which cannot be edited."),
                                               _("Do you want to copy this project to another name?"));
    if (ShowMessageBox(question, _("Save"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return true;
    return !CopyProject();
}

// ---------------------------------------------------------------------------
// Projects

void VDScrapBook::LoadProjectList()
{
    wxArrayString samples;
    wxDir folder;
    if (!m_samplesFolder.empty() && folder.Open(m_samplesFolder)) {
        wxString name;
        for (bool more = folder.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = folder.GetNext(&name))
            samples.Add(name);
    }
    // A folder lists in no fixed order.
    samples.Sort();
    // Rows below m_sampleCount are samples and the own projects follow. With 2 samples, own
    // project 0 is row 2. InsertOwnProject and RemoveSelectedProject convert between row and index
    // with this number, so the samples must stay a block at the top.
    m_sampleCount = static_cast<int>(samples.size());
    for (const wxString& sample : samples)
        m_projectList->Append(sample);
    if (!m_projectsFolder.empty() && folder.Open(m_projectsFolder)) {
        wxString name;
        for (bool more = folder.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = folder.GetNext(&name)) {
            // A folder counts as a project only if it holds the XML file; other folders beside it
            // are passed over.
            if (wxFileName(wxFileName(m_projectsFolder, name).GetFullPath(), XML_FILE).FileExists())
                m_ownNames.Add(name);
        }
    }
    for (const wxString& name : m_ownNames)
        m_projectList->Append(name);
    if (m_projectList->IsEmpty())
        return;
    // A project named in m_projectName is selected again if it is still listed. Otherwise the
    // first own project is taken, so with 2 samples and 3 own books that is row 2, and row 0 when
    // there are samples alone.
    int selection = m_projectName.empty() ? wxNOT_FOUND : m_projectList->FindString(m_projectName, true);
    if (selection == wxNOT_FOUND)
        selection = m_ownNames.empty() ? 0 : m_sampleCount;
    // SetSelection sends no event, so the project has to be opened by an explicit call.
    m_projectList->SetSelection(selection);
    OpenSelectedProject();
}

void VDScrapBook::UpdateTitle()
{
    SetTitle(wxString::Format(wxS("%s: %s"), GetScrapbookText(), m_projectName));
}

// Sets the name, title and folders together, because saving, adding images and exporting each read
// some of them. The page keeps its own copy of the images folder, which must change along with the
// member.
void VDScrapBook::SetProject(const wxString& name, const wxString& folder)
{
    m_projectName = name;
    UpdateTitle();
    m_projectFolder = folder;
    m_imagesFolder = wxFileName(folder, wxS("Images")).GetFullPath();
    m_page->m_imagesFolder = m_imagesFolder;
}

// Replaces the tree with a bare root that has no pages yet. This frees the nodes of the former
// tree, so a caller must also reset m_currentPage if it pointed into that tree.
void VDScrapBook::NewDocument()
{
    m_document = std::make_unique<wxXmlDocument>();
    m_document->SetVersion(wxS("1.0"));
    m_document->SetFileEncoding(wxS("UTF-8"));
    m_document->SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("ScrapBook")));
}

// Needs a selected row. It drops the open project without asking, so callers that may have unsaved
// edits go through AskSaveIfModified first.
void VDScrapBook::OpenSelectedProject()
{
    m_document.reset();
    // The node belonged to the tree just freed. Left in place, it would be written to by the next
    // SaveToXml.
    m_currentPage = nullptr;
    m_page->m_modified = false;
    m_tiles->Clear();

    const int selection = m_projectList->GetSelection();
    const bool sample = IsSample(selection);
    const wxString name = m_projectList->GetString(selection);
    SetProject(name, wxFileName(wxFileName::DirName(sample ? m_samplesFolder : m_projectsFolder).GetPath(), name)
                         .GetFullPath());

    const wxString file = wxFileName(m_projectFolder, XML_FILE).GetFullPath();
    {
        wxLogNull quiet;
        // Loaded into a local document and moved over only on success, so a missing or unreadable
        // file leaves m_document null instead of half filled. The rest of the method then shows an
        // empty project, and OnAddPage can start a new book in it.
        auto document = std::make_unique<wxXmlDocument>();
        if (wxFileName::FileExists(file) && LoadXmlDocument(*document, file))
            m_document = std::move(document);
    }
    m_pageCount = 0;
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    // Counts Page1, Page2 and so on up to the first gap: a root with Page1, Page2 and Page4 gives
    // 2 pages. OnDeletePage renumbers the elements so that no gap arises.
    while (root && FindXmlChild(root, PageName(m_pageCount + 1))) {
        ++m_pageCount;
        AddPageTile(m_pageCount, PageName(m_pageCount));
    }
    if (m_pageCount > 0) {
        m_tiles->Select(0);
        m_currentPage = FindXmlChild(root, PageName(1));
        // The third argument is true for an own project and false for a sample.
        m_page->LoadFromXml(m_currentPage, m_imagesFolder, !sample, true);
        // Pages added later take the size of the first page.
        m_newPageSize = m_page->GetPageSize();
        m_prevPage->Disable();
        m_nextPage->Enable(NextElement(m_currentPage) != nullptr);
    } else {
        m_page->ClearPage();
        m_page->m_editingEnabled = false;
        m_prevPage->Disable();
        m_nextPage->Disable();
    }
    ShowPageDesign();
}

// The index returned by Add is the place in m_ownNames; shifted by the samples it gives the row,
// so index 1 after 2 samples is row 3. The new row is selected but no event is sent: opening the
// project is left to the caller.
void VDScrapBook::InsertOwnProject(const wxString& name)
{
    const size_t index = m_ownNames.Add(name);
    const int position = static_cast<int>(index) + m_sampleCount;
    m_projectList->Insert(name, position);
    m_projectList->SetSelection(position);
}

// True means the caller may go on and drop the open project. "Yes" passes on the result of the
// save, so a failed save stops the caller just as Cancel does. "No" leaves m_modified set; opening
// another project clears it.
bool VDScrapBook::AskSaveIfModified()
{
    if (!m_page->m_modified)
        return true;
    switch (ShowMessageBox(_("The Scrapbook was modified. Save?"), _("Save"), wxYES_NO | wxCANCEL | wxICON_QUESTION,
                           this)) {
    case wxYES:
        return SaveProject();
    case wxNO:
        return true;
    default:
        return false;
    }
}

void VDScrapBook::OnProjectSelected(wxCommandEvent& WXUNUSED(event))
{
    // The list has already moved to the clicked row when this runs. If the user cancels, the row
    // of the project still open is selected again, by its name.
    if (AskSaveIfModified())
        OpenSelectedProject();
    else
        m_projectList->SetStringSelection(m_projectName);
}

void VDScrapBook::OnProjectDoubleClick(wxCommandEvent& event)
{
    OnProjectSelected(event);
    OnNext(event);
}

bool VDScrapBook::AskNewProject(wxString& name, wxSize& paper)
{
    DlgSBCreateProject dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetName();
    paper = dialog.GetPaperSize();
    return true;
}

void VDScrapBook::OnNewProject(wxCommandEvent& WXUNUSED(event))
{
    if (!AskSaveIfModified())
        return;
    wxString name;
    wxSize paper;
    if (!AskNewProject(name, paper) || name.empty() || m_projectsFolder.empty())
        return;
    // Names are compared without regard to case and against the samples too, so "Holiday" is
    // refused where "holiday" exists.
    for (unsigned i = 0; i < m_projectList->GetCount(); ++i) {
        if (m_projectList->GetString(i).CmpNoCase(name) == 0) {
            ShowMessageBox(wxString::Format(_("A Scrapbook %s already exists.\nYou cannot create project with "
                                              "existing name."),
                                            name),
                           _("Project Exists"), wxOK | wxCENTRE | wxICON_INFORMATION);
            SetFocus();
            return;
        }
    }
    // Made without wxPATH_MKDIR_FULL, so that a folder already there fails.
    const wxString folder = wxFileName(m_projectsFolder, name).GetFullPath();
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT) ||
        !wxFileName::Mkdir(wxFileName(folder, wxS("Images")).GetFullPath(), wxS_DIR_DEFAULT)) {
        ShowMessageBox(_("Error creating new project"), _("Message"), wxOK | wxCENTRE | wxICON_INFORMATION);
        return;
    }
    m_tiles->Clear();
    m_newPageSize = paper;
    // The name must be set before OnAddPage, which does nothing while m_projectName is empty, and
    // the paper size before it as well, since the first page is made with it.
    SetProject(name, folder);
    NewDocument();
    m_pageCount = 0;
    // The previous node went with the old tree. With null here, OnAddPage does not try to save the
    // canvas into it.
    m_currentPage = nullptr;
    wxCommandEvent none;
    OnAddPage(none);
    SaveProject();
    // Must come before OnDesignTab: RunTab checks the selected row, and if a sample were still
    // selected there the user would be asked to copy it.
    InsertOwnProject(name);
    wxCommandEvent design(wxEVT_BUTTON, ID_DESIGN_TAB);
    OnDesignTab(design);
}

bool VDScrapBook::AskCopyName(wxString& name)
{
    DlgCreateProject dialog(this, _("Copy"), _("Copy as Scrapbook project:"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetName();
    return true;
}

// Copies the folder of the open project as it stands on disk, so edits that have not been saved
// are not in the copy. Returns true only if the whole folder was copied.
bool VDScrapBook::CopyProject()
{
    wxString name;
    if (!AskCopyName(name) || m_projectFolder.empty() || name.empty() || m_projectsFolder.empty())
        return false;
    const wxString target = wxFileName(m_projectsFolder, name).GetFullPath();
    bool copied = false;
    // Mkdir fails if the folder exists, so a copy is not mixed into another project. It also means
    // that the cleanup below can delete only a folder that was created here.
    if (wxFileName::Mkdir(target, wxS_DIR_DEFAULT)) {
        copied = CopyFolderTree(m_projectFolder, target);
        // No half copy stays behind.
        if (!copied)
            DeleteFolderTree(target);
    }
    if (!copied) {
        ShowMessageBox(_("Failed to copy scrapbook project"), _("Error"), wxOK | wxCENTRE | wxICON_INFORMATION);
        return false;
    }
    m_projectName = name;
    InsertOwnProject(name);
    // The copy is opened through OnProjectSelected when the event loop next runs. Until then the
    // document, the page and m_projectFolder still belong to the source project. wxQueueEvent
    // takes ownership of the event, which is why it is made with new and not deleted.
    wxCommandEvent* select = new wxCommandEvent(wxEVT_LISTBOX, ID_PROJECT_LIST);
    select->SetInt(m_projectList->GetSelection());
    wxQueueEvent(this, select);
    return true;
}

void VDScrapBook::OnCopyProject(wxCommandEvent& WXUNUSED(event))
{
    CopyProject();
}

void VDScrapBook::OnDeleteProject(wxCommandEvent& WXUNUSED(event))
{
    const int selection = m_projectList->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    if (IsSample(selection)) {
        ShowMessageBox(_("You cannot delete the sample project!"), _("Delete Project"), wxOK | wxICON_ERROR, this);
        return;
    }
    if (ShowMessageBox(wxString::Format(_("Do you really want to delete %s project?"), m_projectName),
                       _("Delete Project"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        RemoveSelectedProject();
}

// Asks nothing; OnDeleteProject and OnDeletePage have put the question before. It assumes that the
// selected row is the open project, as the folder it deletes is m_projectFolder.
void VDScrapBook::RemoveSelectedProject()
{
    const int position = m_projectList->GetSelection();
    if (position == wxNOT_FOUND || IsSample(position))
        return;
    // Kept in a local because opening the neighbouring project below overwrites m_projectFolder.
    const wxString folder = m_projectFolder;
    // Row 3 with 2 samples is entry 1 of m_ownNames. The list and the array must shrink together
    // or later rows would point at the wrong names.
    m_ownNames.RemoveAt(position - m_sampleCount);
    m_projectList->Delete(position);
    const int count = static_cast<int>(m_projectList->GetCount());
    // What was open is going: nothing of it is asked about or saved.
    m_page->m_modified = false;
    // The following project has moved up into the freed row and is opened. If the last row was
    // deleted, the one above is taken: removing row 3 of 4 leaves 3 rows, and row 2 is opened,
    // which may be a sample.
    if (position < count) {
        m_projectList->SetSelection(position);
        OpenSelectedProject();
    } else if (count == 0) {
        // With no project left nothing is opened, so the state that OpenSelectedProject would have
        // replaced is cleared by hand. The empty name also makes OnAddPage and SaveProject do
        // nothing.
        m_document.reset();
        m_currentPage = nullptr;
        m_pageCount = 0;
        m_tiles->Clear();
        m_page->ClearPage();
        m_projectName.clear();
        m_projectFolder.clear();
        m_imagesFolder.clear();
        SetTitle(GetScrapbookText());
    } else {
        m_projectList->SetSelection(position - 1);
        OpenSelectedProject();
    }
    // The folder goes last, when the window has already moved on to another project or to none.
    if (!DeleteFolderTree(folder))
        ShowMessageBox(_("Failed to remove directory"), _("Error"), wxOK | wxCENTRE | wxICON_INFORMATION);
}

// Returns true also when there is nothing to save, so that closing or switching is not held up;
// false means the edits are still unsaved.
bool VDScrapBook::SaveProject()
{
    if (m_projectName.empty() || !m_document || !m_currentPage)
        return true;
    // The installed samples are never written: the copy is offered instead.
    if (!m_samplesFolder.empty() &&
        wxFileName(m_projectFolder).GetPath() == wxFileName::DirName(m_samplesFolder).GetPath()) {
        CheckSampleProject();
        return false;
    }
    m_page->SaveToXml(m_currentPage);
    ReplacingFileStream out(wxFileName(m_projectFolder, XML_FILE).GetFullPath());
    // The save counts as done only if Commit succeeds as well. On failure m_modified stays set, so
    // the user is asked again later.
    if (!out.IsOk() || !m_document->Save(out, 1) || !out.Commit()) {
        ShowMessageBox(_("Failed to save scrapbook project"), _("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    // Runs after the commit, since until then the file on disk may still name pictures that the
    // current pages have dropped.
    PruneImagesFolder();
    m_page->m_modified = false;
    return true;
}

// Deletes the files in the images folder that no page refers to. If the pages name a.jpg and the
// folder holds a.jpg and b.jpg, b.jpg is removed. Whatever is put in this folder must therefore
// appear as the Name of an Image element, or the next save deletes it, hidden files included.
void VDScrapBook::PruneImagesFolder()
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    wxDir folder;
    if (!root || !wxDir::Exists(m_imagesFolder) || !folder.Open(m_imagesFolder))
        return;
    wxArrayString used;
    for (wxXmlNode* page = root->GetChildren(); page; page = page->GetNext()) {
        for (wxXmlNode* item = page->GetChildren(); item; item = item->GetNext()) {
            if (item->GetType() == wxXML_ELEMENT_NODE && item->GetName() == wxS("Image"))
                used.Add(item->GetAttribute(wxS("Name")));
        }
    }
    // The names are collected first and removed afterwards, so the folder does not change while
    // wxDir is still walking through it.
    wxArrayString unused;
    wxString name;
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = folder.GetNext(&name)) {
        if (used.Index(name, true) == wxNOT_FOUND)
            unused.Add(name);
    }
    for (const wxString& file : unused) {
        const wxFileName path(m_imagesFolder, file);
        // Only regular files go, never what a link points to.
        if (path.FileExists() && !wxFileName::Exists(path.GetFullPath(), wxFILE_EXISTS_SYMLINK))
            RemoveFile(path.GetFullPath());
    }
}

void VDScrapBook::OnSave(wxCommandEvent& WXUNUSED(event))
{
    SaveProject();
}

void VDScrapBook::OnCloseButton(wxCommandEvent& event)
{
    // Close sends a close event, so the question about unsaved edits is asked in OnCloseWindow,
    // for this button and the window's own close box alike. False keeps the veto possible.
    Close(false);
    event.Skip();
}

void VDScrapBook::OnCloseWindow(wxCloseEvent& event)
{
    // When the close cannot be refused, no question is asked and unsaved edits are dropped.
    if (event.CanVeto() && !AskSaveIfModified()) {
        event.Veto();
        return;
    }
    m_imageTools.CloseCropDialog();
    Destroy();
}

// ---------------------------------------------------------------------------
// Pages

void VDScrapBook::AddPageTile(int number, const wxString& name)
{
    const int side = kTileCell - 6;
    // The grey square is painted once, on first use, and kept for later tiles.
    if (!m_tileBackground.IsOk()) {
        m_tileBackground.Create(side, side);
        wxMemoryDC dc(m_tileBackground);
        dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
        dc.Clear();
    }
    // Going through an image gives the tile its own pixels; a plain copy would share them with the
    // cached background, on which the number is not to appear.
    wxBitmap tile(m_tileBackground.ConvertToImage());
    {
        // The inner block ends the life of the DC, which releases the bitmap before it is handed
        // to the table.
        wxMemoryDC dc(tile);
        wxFont font = GetFont();
        // The division is a whole-number one: 74 / 3 is 24, so the font is 48 points.
        font.SetPointSize(2 * (side / 3));
        dc.SetFont(font);
        dc.SetTextForeground(wxColour(255, 255, 255));
        const wxString text = wxString::Format(wxS("%d"), number);
        const wxSize extent = dc.GetTextExtent(text);
        // Centres the number: a text 30 pixels wide starts at (74 - 30) / 2 = 22.
        dc.DrawText(text, (side - extent.x) / 2, (side - extent.y) / 2);
    }
    m_tiles->AddImage(tile, name);
}

// Puts another page on the canvas without saving the one being left, so callers save that first
// unless it was deleted. The third argument to LoadFromXml is true here whatever the project: the
// page strip is hidden on the project tab, and the other tabs do not open on a sample.
void VDScrapBook::ShowPageElement(wxXmlNode* element)
{
    m_currentPage = element;
    m_page->LoadFromXml(element, m_imagesFolder, true, true);
    // The tile is found by the element's name, so after a renumbering the names must be final
    // before this runs.
    m_tiles->FindItem(element->GetName());
    m_nextPage->Enable(NextElement(element) != nullptr);
    m_prevPage->Enable(PreviousElement(element) != nullptr);
    ShowPageDesign();
}

void VDScrapBook::OnNextPage(wxCommandEvent& WXUNUSED(event))
{
    if (!m_currentPage)
        return;
    // The canvas holds one page at a time, and loading the next would lose what has not been
    // copied to its node.
    m_page->SaveToXml(m_currentPage);
    if (wxXmlNode* next = NextElement(m_currentPage))
        ShowPageElement(next);
}

void VDScrapBook::OnPrevPage(wxCommandEvent& WXUNUSED(event))
{
    if (!m_currentPage)
        return;
    m_page->SaveToXml(m_currentPage);
    if (wxXmlNode* previous = PreviousElement(m_currentPage))
        ShowPageElement(previous);
}

void VDScrapBook::GoToPage(const wxString& name)
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    if (!root)
        return;
    if (m_currentPage)
        m_page->SaveToXml(m_currentPage);
    if (wxXmlNode* element = FindXmlChild(root, name))
        ShowPageElement(element);
}

// Appends a page at the end of the book, wherever the current page is, and shows it. The new page
// exists just in memory until SaveProject runs; m_modified is set so that the user will be asked.
void VDScrapBook::OnAddPage(wxCommandEvent& WXUNUSED(event))
{
    if (m_projectName.empty())
        return;
    // A project whose file did not read gets a new book.
    if (!m_document)
        NewDocument();
    wxXmlNode* root = m_document->GetRoot();
    ++m_pageCount;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, PageName(m_pageCount));
    // With 2 pages present the count is now 3, so Page3 is inserted after Page2. The first page
    // has no predecessor and is simply added to the root.
    wxXmlNode* after = m_pageCount > 1 ? FindXmlChild(root, PageName(m_pageCount - 1)) : nullptr;
    // The current page must be stored before NewPage below replaces the canvas content.
    if (m_currentPage)
        m_page->SaveToXml(m_currentPage);
    if (after)
        root->InsertChildAfter(element, after);
    else
        root->AddChild(element);
    // No size has been set if no page was loaded and no paper chosen; the size the canvas has at
    // the moment is then used.
    if (m_newPageSize.x <= 0 || m_newPageSize.y <= 0)
        m_newPageSize = m_page->GetPageSize();
    m_page->NewPage(m_newPageSize);
    // Written at once, so that the new node describes a page before something else loads or saves
    // it.
    m_page->SaveToXml(element);
    m_currentPage = element;
    m_page->m_modified = true;
    AddPageTile(m_pageCount, element->GetName());
    m_tiles->Select(m_tiles->GetCount() - 1);
    ShowPageDesign();
    m_nextPage->Disable();
    m_prevPage->Enable(m_pageCount > 1);
}

void VDScrapBook::OnDeletePage(wxCommandEvent& WXUNUSED(event))
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    if (!root || !m_currentPage)
        return;
    // A book is not left without pages: deleting the last one becomes an offer to delete the whole
    // project.
    if (m_pageCount < 2) {
        if (ShowMessageBox(wxString::Format(_("This is the last page of project %s.\n Do you want to delete this "
                                              "project?"),
                                            m_projectName),
                           _("Delete Project"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return;
        RemoveSelectedProject();
        wxCommandEvent projects(wxEVT_BUTTON, ID_PROJECTS_TAB);
        OnProjectsTab(projects);
        return;
    }
    if (ShowMessageBox(_("Do you really want to delete the page?"), _("Delete Page"), wxYES_NO | wxICON_QUESTION,
                       this) != wxYES)
        return;
    // The tiles carry nothing but numbers, and the pages behind the deleted one move up, so the
    // highest number is what disappears. Deleting page 2 of 3 removes tile 3, and the old Page3
    // becomes Page2.
    m_tiles->DeleteItem(m_pageCount - 1);
    // The neighbour is looked up while the node is still in the tree, as its links are of no use
    // once it has been removed. The following page is preferred, then the one before.
    wxXmlNode* shown = NextElement(m_currentPage);
    if (!shown)
        shown = PreviousElement(m_currentPage);
    root->RemoveChild(m_currentPage);
    // RemoveChild only unlinks the node; the caller owns it from then on and has to delete it.
    delete m_currentPage;
    m_currentPage = nullptr;
    m_pageCount = 0;
    // Renumbers from 1 without gaps, which OpenSelectedProject needs to find all pages and
    // OnAddPage to find the last one.
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            child->SetName(PageName(++m_pageCount));
    }
    if (!shown)
        return;
    ShowPageElement(shown);
    m_page->m_modified = true;
}

// ---------------------------------------------------------------------------
// Design

void VDScrapBook::SelectDesignEntry(VDImgTable* table, const wxString& folder, const wxString& name)
{
    wxFileName path(folder, name);
    // The tables are searched by full path, so a relative folder, dots or a tilde are resolved
    // first; otherwise the same file could be written in two ways and not be found.
    path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    table->FindItem(path.GetFullPath());
}

void VDScrapBook::ShowPageDesign()
{
    const wxString frame = m_page->GetFrameName();
    const wxString pattern = m_page->GetPatternName();
    // A page without a frame or pattern marks the picture that stands for "none" instead of
    // leaving the mark of the previous page.
    SelectDesignEntry(m_frames, m_framesFolder, frame.empty() ? wxString(NO_FRAME) : frame);
    SelectDesignEntry(m_patterns, m_patternsFolder, pattern.empty() ? wxString(NO_PATTERN) : pattern);
    m_textTools.EnableControls(false);
}

bool VDScrapBook::ChooseColour(wxColourData& data)
{
    return RunColourDialog(this, data);
}

void VDScrapBook::OnBackgroundColour(wxCommandEvent& WXUNUSED(event))
{
    wxColourData data;
    data.SetColour(m_page->GetPageColour());
    if (!ChooseColour(data))
        return;
    // Happens after the dialog is accepted, so Cancel leaves both pattern and colour alone. The
    // table is moved to its "none" picture to match.
    m_page->ClearPattern();
    SelectDesignEntry(m_patterns, m_patternsFolder, NO_PATTERN);
    m_page->SetPageColour(data.GetColour());
}

void VDScrapBook::OnBitmapListSelected(wxCommandEvent& event)
{
    const wxString path = event.GetString();
    const wxString file = wxFileName(path).GetFullName();
    // The id says which table sent the event. For patterns, frames and clipart the string is the
    // path of a picture; NO_PATTERN and NO_FRAME are ordinary files in their folders whose choice
    // removes what is set.
    switch (event.GetId()) {
    case ID_PATTERNS:
        if (file == NO_PATTERN)
            m_page->ClearPattern();
        else
            m_page->SetPattern(path);
        break;
    case ID_FRAMES:
        if (file == NO_FRAME)
            m_page->ClearFrame();
        else
            m_page->SetFrame(path);
        break;
    case ID_CLIPART_TABLE:
        m_page->AddPicture(path, SB_ITEM_CLIPART);
        break;
    case ID_PAGE_TILES:
        // For the tiles the string is not a path but the name given in AddPageTile, such as
        // "Page2".
        GoToPage(path);
        break;
    default:
        break;
    }
}

void VDScrapBook::OnClipartCategory(wxCommandEvent& WXUNUSED(event))
{
    m_imageTools.ShowClipartCategory();
}

void VDScrapBook::OnAddImage(wxCommandEvent& WXUNUSED(event))
{
    // The picture does not come back from this call: the dialog reports later with
    // wxEVT_CROPPED_IMAGE_READY, and OnCroppedImage puts it on the page.
    m_imageTools.OpenCropDialog(m_imagesFolder, true, m_items, wxS("Scrapbook SelectImage"));
}

void VDScrapBook::OnCroppedImage(wxCommandEvent& event)
{
    wxString path;
    // An empty path adds nothing, even if EndCrop reports success.
    if (m_imageTools.EndCrop(event, path) && !path.empty())
        m_page->AddPicture(path, SB_ITEM_IMAGE);
}

// ---------------------------------------------------------------------------
// Texts and items

void VDScrapBook::OnDeleteElement(wxCommandEvent& WXUNUSED(event))
{
    if (m_page->m_editingEnabled)
        m_page->DeleteSelected();
    m_textTools.EnableControls(false);
}

void VDScrapBook::OnToFront(wxCommandEvent& WXUNUSED(event))
{
    m_page->BringToFront();
}

void VDScrapBook::OnToBack(wxCommandEvent& WXUNUSED(event))
{
    m_page->SendToBack();
}

// ---------------------------------------------------------------------------
// Printing and export

bool VDScrapBook::SendToPrinter(wxPrintout& printout, const wxPrintData& data)
{
    // The dialog's choices hold for this print only.
    wxPrintData chosen(data);
    return PrintWithDialog(this, printout, chosen);
}

void VDScrapBook::OnPrint(wxCommandEvent& WXUNUSED(event))
{
    if (!m_currentPage || !m_document)
        return;
    // The printout works from the XML nodes, so edits on the canvas must be in them first.
    m_page->SaveToXml(m_currentPage);
    // If the name is not in the database, the paper set before stays in force.
    if (const wxPrintPaperType* paper =
            wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(m_paper->GetStringSelection()) : nullptr)
        m_printData.SetPaperId(paper->GetId());
    const wxSize size = m_page->GetPageSize();
    // The page's shape decides: 800 by 600 prints landscape, while a square page counts as
    // portrait.
    m_printData.SetOrientation(size.x > size.y ? wxLANDSCAPE : wxPORTRAIT);
    m_printout->SetPages(m_pageCount, m_document->GetRoot(), m_printAll->GetValue());
    SendToPrinter(*m_printout, m_printData);
    // Printing every page left the last one in the window, whatever came of it.
    m_page->LoadFromXml(m_currentPage, m_imagesFolder, true, true);
}

// Saves what the canvas shows, so the caller must have loaded this element; the element itself
// supplies just the name, such as "Holiday_Page2.jpg" for a project called Holiday. Without a
// library the file is still written but not entered in the album.
void VDScrapBook::ExportPage(ZoltNode* library, wxXmlNode* element)
{
    const wxString path =
        wxFileName(GetExportFolder(), wxString::Format(wxS("%s_%s"), m_projectName, element->GetName()), wxS("jpg"))
            .GetFullPath();
    // Written whole over an older export.
    if (!m_page->SaveAsImage(path) || !library)
        return;
    NodeDB::RecordPictureInAlbum(library, path, wxGetTranslation(ALBUM));
}

void VDScrapBook::OnExport(wxCommandEvent& WXUNUSED(event))
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    const wxString folder = GetExportFolder();
    if (!m_currentPage || !root || folder.empty())
        return;
    m_page->SaveToXml(m_currentPage);
    if (!wxDir::Exists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    const wxString album = wxGetTranslation(ALBUM);
    // The album is created before the pages are exported, because ExportPage records pictures in
    // it.
    if (library)
        library->CreatePhotoAlbum(album);
    if (m_exportAll->GetValue()) {
        for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            // Exporting passes each page over the visible canvas, so the page the user was on has
            // to be loaded again after the loop. Its edits survive because they were saved to the
            // node above.
            m_page->LoadFromXml(child, wxString(), false, true);
            ExportPage(library, child);
        }
        m_page->LoadFromXml(m_currentPage, m_imagesFolder, true, true);
    } else {
        // This page is already on the canvas and needs no loading.
        ExportPage(library, m_currentPage);
    }
    m_exportNotice->Show();
    // StartOnce restarts a running timer, so after a second export the notice stays for another
    // full five seconds.
    m_labelTimer.StartOnce(kLabelMilliseconds);
    NotifyPhotoAlbumChanged(library, album);
}

void VDScrapBook::OnLabelTimer(wxTimerEvent& WXUNUSED(event))
{
    m_exportNotice->Hide();
}

void VDScrapBook::OnLanguageChanged(wxCommandEvent& event)
{
    if (m_logo) {
        wxImage logo;
        if (LoadLogo(logo))
            m_logo->SetBitmap(wxBitmap(logo));
    }
    // The tables read their folders again, after which ShowPageDesign marks the current page's
    // frame and pattern anew.
    m_frames->LoadFolder(m_framesFolder);
    m_patterns->LoadFolder(m_patternsFolder);
    ShowPageDesign();
    UpdateTitle();
    Refresh();
    // Skipping lets other handlers of the language change see the event too.
    event.Skip();
}

bool OpenScrapBook(ContentList* items, wxWindow* parent)
{
    // Keeps to one scrapbook window: an open one is raised, and the new items and parent are then
    // not used.
    if (RaiseOpenWindow(wxS("Scrapbook")))
        return true;
    // Not deleted here: the window destroys itself in OnCloseWindow.
    auto* scrapbook = new VDScrapBook(parent, items);
    ShowToolWindow(scrapbook);
    scrapbook->SetFocus();
    return true;
}
