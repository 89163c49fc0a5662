/*
 * Runs the sticker sheet editor window, where sheets are kept as XML files in a "Stickers" folder
 * and shown one at a time on a page control between tool panels. The list selection drives the
 * rest: opening a project loads its file into the page, and the title, print range and zoom slider
 * are then set from the page. Edits go from the buttons straight to the page, whose modified flag
 * decides whether to ask before another project is opened, a new one is made or the window closes.
 * Printing goes through one printout object that lives as long as the window and is given its
 * range and margin corrections just before use.
 */
#include "projects/VDStickers.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "projects/DlgStckCreateProject.h"
#include "projects/ProjectControls.h"
#include "projects/StickersPage.h"
#include "projects/StickersPrintout.h"
#include "projects/ProjectGraphics.h"
#include "projects/VDOpenCropDlg.h"
#include "ui/ControlsDocument.h"
#include "ui/PrintWithDialog.h"
#include "ui/RaiseOpenWindow.h"
#include "ui/ShowToolWindow.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

namespace {

const wxChar* const WORKSHOP = wxS("Workshop");
const wxChar* const DIALOGS = wxS("Dialogs");
const wxChar* const HALF_BUTTON = wxS("act_btn_body_half.png");

// The printer margin corrections, in thousandths of an inch.
struct MarginEntry
{
    // Shown translated in both margin lists.
    const wxChar* label;
    // Whole thousandths with the fraction dropped: 3/16 inch is 187.5 thousandths and is stored as
    // 187, 1/16 inch is 62.5 and is stored as 62.
    int adjustment;
};
// The order matters twice: the lists on the print panel are filled in this order, and OnPrint uses
// the chosen list position as an index into this table.
const MarginEntry kMargins[] = {{wxS("-3/16 inch"), -187}, {wxS("-2/16 inch"), -125}, {wxS("-1/16 inch"), -62},
                                {wxS("0 inch"), 0},        {wxS("1/16 inch"), 62},    {wxS("2/16 inch"), 125},
                                {wxS("3/16 inch"), 187}};
// Position of the "0 inch" entry in kMargins. It must move with that entry if rows are added or
// removed before it.
const int kNoMargin = 3;

// Indexed by the TAB_ constants in CreateControls. The leading 0 fills the slot before the
// projects tab, as the nullptr does in the matching list of tab pictures.
const int kTabButtonIds[] = {0, VDStickers::ID_PROJECTS_TAB, VDStickers::ID_EDIT_TAB, VDStickers::ID_CLIPART_TAB,
                             VDStickers::ID_PRINT_TAB};

// The folder made when missing, as a full path ending in a separator.
wxString EnsureFolder(const wxFileName& folder)
{
    // wxPATH_MKDIR_FULL also makes missing parent folders, so this works when the documents folder
    // itself does not exist yet.
    if (!folder.DirExists())
        wxFileName::Mkdir(folder.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder.GetPathWithSep();
}

// The key is passed twice, once raw and once translated. The container names the skin section that
// the text belongs to.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container = DIALOGS)
{
    return new wxTrnspStaticText(parent, 5105, key, wxGetTranslation(key), container);
}

wxTrnspStaticText* Heading(wxWindow* parent, const wxString& key)
{
    return Label(parent, key, WORKSHOP);
}

wxTrnspStaticText* Wrapped(wxWindow* parent, const wxString& key, const wxString& container = DIALOGS)
{
    wxTrnspStaticText* label = Label(parent, key, container);
    // 210 pixels keeps the long notes inside the 250 pixel wide print panel.
    label->Wrap(210);
    return label;
}

} // namespace

wxIMPLEMENT_CLASS(VDStickers, VDFrameBase);

// The constructor gives the text tools a single id, ID_ADD_TEXT, so the ids of their controls have
// to keep the order they expect. Renumbering them wrongly stops the build here.
static_assert(PageTextTools::FollowsIdOrder<VDStickers>(), "text tool ids out of order");

// Some entries serve several controls: both panels have order buttons with the same two ids, and
// the two delete buttons share OnDeleteElement. The bitmap list, crop and language events are
// taken from any id, so a handler that cares about the sender must check it. The zoom slider is
// missing from the table because CreateEditPanel binds it.
wxBEGIN_EVENT_TABLE(VDStickers, VDFrameBase)
    EVT_BUTTON(VDStickers::ID_PROJECTS_TAB, VDStickers::OnProjectsTab)
    EVT_BUTTON(VDStickers::ID_EDIT_TAB, VDStickers::OnEditTab)
    EVT_BUTTON(VDStickers::ID_CLIPART_TAB, VDStickers::OnClipartTab)
    EVT_BUTTON(VDStickers::ID_PRINT_TAB, VDStickers::OnPrintTab)
    EVT_BUTTON(VDStickers::ID_PREV, VDStickers::OnPrev)
    EVT_BUTTON(VDStickers::ID_NEXT, VDStickers::OnNext)
    EVT_LISTBOX(VDStickers::ID_PROJECT_LIST, VDStickers::OnProjectSelected)
    EVT_BUTTON(VDStickers::ID_NEW_PROJECT, VDStickers::OnNewProject)
    EVT_BUTTON(VDStickers::ID_DELETE_PROJECT, VDStickers::OnDeleteProject)
    EVT_BUTTON(VDStickers::ID_SAVE, VDStickers::OnSave)
    EVT_BUTTON(wxID_OK, VDStickers::OnClose)
    EVT_BUTTON(VDStickers::ID_STICKER_COLOUR, VDStickers::OnStickerColour)
    EVT_BUTTON(VDStickers::ID_SET_IMAGE, VDStickers::OnSetImage)
    EVT_BUTTON(VDStickers::ID_REMOVE_IMAGE, VDStickers::OnRemoveImage)
    EVT_BUTTON(VDStickers::ID_DELETE_TEXT, VDStickers::OnDeleteElement)
    EVT_BUTTON(VDStickers::ID_DELETE_CLIPART, VDStickers::OnDeleteElement)
    EVT_BUTTON(VDStickers::ID_TO_FRONT, VDStickers::OnToFront)
    EVT_BUTTON(VDStickers::ID_TO_BACK, VDStickers::OnToBack)
    EVT_CHOICE(VDStickers::ID_CLIPART_CATEGORY, VDStickers::OnClipartCategory)
    EVT_BUTTON(VDStickers::ID_PRINT, VDStickers::OnPrint)
    EVT_RADIOBUTTON(VDStickers::ID_FILL_PAGE, VDStickers::OnFillPage)
    EVT_RADIOBUTTON(VDStickers::ID_POSITION_STICKERS, VDStickers::OnPositionStickers)
    EVT_TEXT(VDStickers::ID_FROM, VDStickers::OnPrintRangeChanged)
    EVT_TEXT(VDStickers::ID_TO, VDStickers::OnPrintRangeChanged)
    EVT_CHECKBOX(VDStickers::ID_ADJUST_MARGINS, VDStickers::OnAdjustMargins)
    EVT_COMMAND(wxID_ANY, wxEVT_BITMAP_LIST_SELECTED, VDStickers::OnClipartChosen)
    EVT_COMMAND(wxID_ANY, wxEVT_CROPPED_IMAGE_READY, VDStickers::OnCroppedImage)
    EVT_COMMAND(wxID_ANY, wxEVT_LANGUAGE_CHANGED, VDStickers::OnLanguageChanged)
    EVT_CLOSE(VDStickers::OnCloseWindow)
wxEND_EVENT_TABLE()

VDStickers::VDStickers(wxWindow* parent, ContentList* items)
    : m_textTools(this, ID_ADD_TEXT, PageTextTools::SHOW_QUIETLY,
                  [this](wxColourData& data) { return ChooseColour(data); }),
      m_imageTools(this),
      m_items(items)
{
    m_printData.SetOrientation(wxPORTRAIT);
    // Without a documents folder the sheets go to the home folder, never to
    // wherever the program was started from.
    wxFileName folder = wxFileName::DirName(GetDocumentsOrHomeFolder());
    folder.AppendDir(wxS("Stickers"));
    m_projectsFolder = EnsureFolder(folder);
    // The same path object is extended, so "Images" lies inside the projects folder. The projects
    // path has to be taken before this step.
    folder.AppendDir(wxS("Images"));
    m_imagesFolder = EnsureFolder(folder);
    m_templatesFolder = GraphicsSubFolder(wxS("StickerTemplates"));

    const long style = wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCAPTION |
                       wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;
    // The last argument is the window name that OpenStickers searches for to find an editor that
    // is already open. The two strings must stay equal.
    Create(parent, ID_WINDOW, GetStickersText(), wxDefaultPosition, wxSize(800, 620), style, wxS("Stickers"));
    SetMinSize(wxSize(800, 620));
    SetEditorBackground(this);
    // Has to come before LoadProjectList, which fills the list box and also uses the page, the
    // range fields, the zoom slider and the tab and bottom buttons.
    CreateControls();
    SetDefaultButtons(0, wxID_OK, true);
    LoadProjectList();
    m_textTools.EnableControls(false);
    wxCommandEvent none;
    // The margin box starts unticked, so this call greys out both margin lists. The handler reads
    // the box and ignores the event.
    OnAdjustMargins(none);
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    // Needs the finished page, which it keeps being used with for every print. The window owns it
    // and deletes it in the destructor.
    m_printout = new StickersPrintout(m_page, wxS("Printout"));
    OnProjectsTab(none);
}

VDStickers::~VDStickers()
{
    // Printing borrows the object by reference and does not take it over, so it is released here.
    delete m_printout;
}

// Falls back to the plain word "Stickers" when there is no skin or the skin has no such string.
// The result is translated in either case.
wxString VDStickers::GetStickersText()
{
    const ControlsDocument* skin = GetControlsDocument();
    const wxString text = skin ? skin->GetString(wxS("Stickers")) : wxString();
    return wxGetTranslation(text.empty() ? wxString(wxS("Stickers")) : text);
}

// A project's name is also its file name: "Party" becomes "Party.xml" in the projects folder.
// LoadProjectList does the reverse when it drops the extension.
wxString VDStickers::GetProjectFile(const wxString& name) const
{
    return wxFileName(m_projectsFolder, name, wxS("xml")).GetFullPath();
}

// When the picture cannot be loaded nothing is added, so the column simply closes up. The flags
// choose the sides that get the 10 pixel border.
void VDStickers::AddSeparator(wxWindow* parent, wxSizer* sizer, int flags)
{
    wxImage image;
    const wxString path = ProjectGraphic(wxS("separator_activity.png"));
    if (LoadPicture(image, path, false))
        sizer->Add(new wxStaticBitmap(parent, wxID_ANY, wxBitmap(image)), 0, wxALIGN_CENTER_HORIZONTAL | flags, 10);
}

// Builds the window from top to bottom: tab buttons and logo, then the projects panel, the page
// and the three tool panels side by side, then the bottom bar. The page is made before the edit
// panel, whose text controls work on it, and before the print panel, whose range fields can send
// text events that reach the page through OnPrintRangeChanged.
void VDStickers::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    SetSizer(outer);

    auto* top = new VDBitmapSizer(wxHORIZONTAL, this, wxS("WorkshopTop"));
    const wxChar* tabPictures[] = {nullptr, wxS("wiz_tab_projects.png"), wxS("wiz_tab_edit.png"),
                                   wxS("wiz_tab_clipart.png"), wxS("wiz_tab_print.png")};
    for (int tab = TAB_PROJECTS; tab <= TAB_PRINT; ++tab) {
        m_tabs.SetButton(tab, ImageButton(this, kTabButtonIds[tab], tabPictures[tab]));
        top->Add(m_tabs.GetButton(tab), 0, wxALIGN_CENTER_VERTICAL);
    }
    // A stretching gap that pushes the logo to the right edge.
    top->Add(5, 5, 1);
    wxImage logo;
    const wxString logoPath = ProjectGraphic(wxS("logo_stickers.png"));
    if (LoadPicture(logo, logoPath, false)) {
        m_logo = new wxStaticBitmap(this, 5105, wxBitmap(logo));
        top->Add(m_logo, 0, wxALIGN_CENTER_VERTICAL);
    }
    outer->Add(top, 0, wxEXPAND | wxBOTTOM, 5);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(middle, 1, wxEXPAND);
    m_tabs.SetPanel(TAB_PROJECTS, CreateProjectsPanel());
    middle->Add(m_tabs.GetPanel(TAB_PROJECTS), 0, wxEXPAND);
    m_page = new StickersPage(this, ID_PAGE, m_imageTools.GetClipartFolder(), m_templatesFolder);
    // The text tools get their page before CreateEditPanel asks them to make their controls.
    m_textTools.SetPage(m_page);
    middle->Add(m_page, 1, wxEXPAND | wxBOTTOM, 5);
    m_tabs.SetPanel(TAB_EDIT, CreateEditPanel());
    m_tabs.SetPanel(TAB_CLIPART, CreateClipartPanel());
    m_tabs.SetPanel(TAB_PRINT, CreatePrintPanel());
    for (int tab = TAB_EDIT; tab <= TAB_PRINT; ++tab)
        middle->Add(m_tabs.GetPanel(tab), 0, wxEXPAND | wxFIXED_MINSIZE);

    outer->Add(CreateBottomBar(), 0, wxEXPAND);
}

wxPanel* VDStickers::CreateProjectsPanel()
{
    auto* panel = new wxPanel(this, ID_PROJECTS_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    panel->SetSizer(sizer);
    sizer->Add(Heading(panel, wxS("My Stickers Projects")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_projectList = new wxListBox(panel, ID_PROJECT_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    sizer->Add(m_projectList, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(CaptionButton(panel, ID_NEW_PROJECT, HALF_BUTTON, wxS("New Project")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_deleteProjectButton = ImageButton(panel, ID_DELETE_PROJECT, wxS("wiz_btn_body_delete.png"));
    row->Add(m_deleteProjectButton, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return panel;
}

wxPanel* VDStickers::CreateEditPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(250, -1), wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    sizer->SetMinSize(250, -1);
    panel->SetSizer(sizer);
    sizer->Add(Heading(panel, wxS("Edit")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, wxEXPAND | wxTOP, 10);

    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(Label(panel, wxS("Set Sticker Color")), 0, wxALIGN_CENTER_VERTICAL);
    colourRow->Add(5, 5, 1);
    colourRow->Add(ImageButton(panel, ID_STICKER_COLOUR, wxS("btn_text_color.png")), 0, wxALIGN_CENTER_VERTICAL);
    column->Add(colourRow, 0, wxEXPAND);
    AddSeparator(panel, column, wxTOP | wxBOTTOM);

    auto* imageRow = new wxBoxSizer(wxHORIZONTAL);
    imageRow->Add(CaptionButton(panel, ID_SET_IMAGE, HALF_BUTTON, wxS("Set Image")), 0, wxRIGHT, 5);
    imageRow->Add(CaptionButton(panel, ID_REMOVE_IMAGE, HALF_BUTTON, wxS("Remove Image")));
    column->Add(imageRow, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    const ControlsDocument* skin = GetControlsDocument();
    // The skin may supply its own slider; without one a standard slider is built. Both then get
    // the same id and start value, so the rest of the class need not know which one it has.
    m_zoomSlider = skin ? skin->CreateSlider(WORKSHOP, wxS("Zoom"), panel) : nullptr;
    if (!m_zoomSlider)
        m_zoomSlider = new VDSlider(panel, ID_ZOOM, ProjectGraphic(wxS("slider_print_track.png")),
                                    ProjectGraphic(wxS("slider_print_thumb.png")), 10, 200, 8, 8);
    m_zoomSlider->SetId(ID_ZOOM);
    // Slider values are percentages, while the page reports its zoom as a factor: a factor of 1.5
    // is shown as 150.
    m_zoomSlider->SetValue(100);
    column->Add(m_zoomSlider, 0, wxALIGN_CENTER_HORIZONTAL);
    // The slider sends its own event type, so an empty command event stands in for it. OnZoom
    // reads the value from the slider and not from the event.
    m_zoomSlider->Bind(wxEVT_VDSLIDER_CHANGED, [this](VDSliderEvent&) {
        wxCommandEvent zoom;
        OnZoom(zoom);
    });
    AddSeparator(panel, column, wxTOP | wxBOTTOM);

    auto* textRow = new wxBoxSizer(wxHORIZONTAL);
    textRow->Add(CaptionButton(panel, ID_ADD_TEXT, HALF_BUTTON, wxS("Add Text")), 0, wxRIGHT, 5);
    textRow->Add(CaptionButton(panel, ID_DELETE_TEXT, HALF_BUTTON, wxS("Delete Text")));
    column->Add(textRow, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    XMLBitmapButton* front = CaptionButton(panel, ID_TO_FRONT, HALF_BUTTON, wxS("To Front"));
    front->SetToolTipKey(wxS("Bring element to front"));
    XMLBitmapButton* back = CaptionButton(panel, ID_TO_BACK, HALF_BUTTON, wxS("To Back"));
    back->SetToolTipKey(wxS("Send element to back"));
    orderRow->Add(front, 0, wxRIGHT, 5);
    orderRow->Add(back);
    column->Add(orderRow, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);

    wxArrayString sizes;
    for (const wxChar* size : {wxS("12"), wxS("14"), wxS("16"), wxS("18"), wxS("20"), wxS("22"), wxS("24"),
                               wxS("28"), wxS("32"), wxS("36"), wxS("40"), wxS("44"), wxS("48"), wxS("52"),
                               wxS("56"), wxS("60")})
        sizes.Add(wxGetTranslation(size));
    m_textTools.CreateControls(panel, column, 90, sizes, wxS("24"));
    return panel;
}

wxPanel* VDStickers::CreateClipartPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(250, -1), wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    sizer->SetMinSize(250, -1);
    panel->SetSizer(sizer);
    sizer->Add(Heading(panel, wxS("Add Clipart")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_imageTools.CreateClipartControls(panel, sizer, ID_CLIPART_CATEGORY, ID_CLIPART_TABLE);
    sizer->Add(CaptionButton(panel, ID_DELETE_CLIPART, wxS("act_btn_body_full.png"), wxS("Delete Clipart")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);
    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    XMLBitmapButton* front = CaptionButton(panel, ID_TO_FRONT, HALF_BUTTON, wxS("To Front"));
    front->SetToolTipKey(wxS("Bring element to front"));
    XMLBitmapButton* back = CaptionButton(panel, ID_TO_BACK, HALF_BUTTON, wxS("To Back"));
    back->SetToolTipKey(wxS("Send element to back"));
    orderRow->Add(front, 0, wxRIGHT, 5);
    orderRow->Add(back);
    sizer->Add(orderRow, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    return panel;
}

wxPanel* VDStickers::CreatePrintPanel()
{
    auto* panel = new wxPanel(this, ID_PRINT_PANEL, wxDefaultPosition, wxSize(250, -1), wxTAB_TRAVERSAL);
    auto* sizer = new VDBitmapSizer(wxVERTICAL, panel, WORKSHOP);
    sizer->SetMinSize(250, -1);
    panel->SetSizer(sizer);
    sizer->Add(Heading(panel, wxS("Print Your Stickers")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizer->Add(5, 7);
    const wxString fill = wxS("Fill page");
    // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
    // other.
    m_fillPage = new XMLRadioButton(panel, ID_FILL_PAGE, fill, wxGetTranslation(fill), wxS("PhotoWizard"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_fillPage->SetValue(true);
    sizer->Add(m_fillPage, 0, wxBOTTOM, 4);
    sizer->Add(5, 3);
    const wxString position = wxS("Position Stickers on Page");
    m_positionStickers = new XMLRadioButton(panel, ID_POSITION_STICKERS, position, wxGetTranslation(position),
                                            wxS("PhotoWizard"));
    sizer->Add(m_positionStickers, 0, wxBOTTOM, 4);

    auto* range = new wxBoxSizer(wxHORIZONTAL);
    range->Add(Label(panel, wxS("From")), 0, wxBOTTOM, 5);
    m_from = new wxIntTextCtrl(panel, ID_FROM, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_from->SetMin(0);
    // Both range fields start disabled to match "Fill page" being chosen. Their enabled state is
    // more than looks: OnPrint reads it to tell the two print modes apart.
    m_from->Disable();
    range->Add(m_from, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    range->Add(Label(panel, wxS("To")), 0, wxLEFT | wxBOTTOM, 5);
    m_to = new wxIntTextCtrl(panel, ID_TO, wxString(), wxDefaultPosition, wxSize(50, -1));
    m_to->SetMin(0);
    m_to->Disable();
    range->Add(m_to, 0, wxLEFT | wxBOTTOM, 5);
    sizer->Add(range, 0, wxEXPAND | wxLEFT, 20);
    sizer->Add(Wrapped(panel, wxS("You can combine stickers from other projects that can be printed on the same "
                                  "page. Select HELP for detailed instructions.")),
               0, wxTOP, 3);
    sizer->Add(CaptionButton(panel, ID_PRINT, HALF_BUTTON, wxS("Print")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 8);
    AddSeparator(panel, sizer, wxBOTTOM);

    const wxString adjust = wxS("Adjust Printer Margins");
    m_adjustMargins = new XMLCheckBox(panel, ID_ADJUST_MARGINS, adjust, wxGetTranslation(adjust), wxS("PhotoWizard"));
    sizer->Add(m_adjustMargins, 0, wxTOP | wxBOTTOM, 5);
    wxArrayString margins;
    // Keeps the list entries in step with kMargins, so a selection can be used directly as a table
    // index.
    for (const MarginEntry& entry : kMargins)
        margins.Add(wxGetTranslation(entry.label));
    auto* marginRow = new wxBoxSizer(wxHORIZONTAL);
    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    leftColumn->Add(Label(panel, wxS("Left Margin")), 1, wxBOTTOM, 5);
    m_leftMargin = new wxChoice(panel, ID_LEFT_MARGIN, wxDefaultPosition, wxSize(80, -1), margins);
    m_leftMargin->SetSelection(kNoMargin);
    leftColumn->Add(m_leftMargin, 0, wxSHAPED | wxBOTTOM, 5);
    marginRow->Add(leftColumn, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* topColumn = new wxBoxSizer(wxVERTICAL);
    topColumn->Add(Label(panel, wxS("Top Margin")), 1, wxBOTTOM, 5);
    m_topMargin = new wxChoice(panel, ID_TOP_MARGIN, wxDefaultPosition, wxSize(80, -1), margins);
    m_topMargin->SetSelection(kNoMargin);
    topColumn->Add(m_topMargin, 0, wxBOTTOM, 5);
    marginRow->Add(topColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    sizer->Add(marginRow, 0, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(Wrapped(panel, wxS("NOTE: Use this tool only if your labels are not printing correctly"),
                       wxS("DialogsBold")),
               0, wxTOP, 3);
    sizer->Add(Wrapped(panel, wxS("Use the LEFT margin adjustment to increase or decrease the distance of the "
                                  "labels from the left edge.")));
    sizer->Add(Wrapped(panel, wxS("Use the TOP margin adjustment to increase or decrease the distance of the "
                                  "labels from the top edge.")));
    return panel;
}

wxSizer* VDStickers::CreateBottomBar()
{
    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    const wxString picture = wxS("wiz_btn_bottom.png");
    bar->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_saveButton = CaptionButton(this, ID_SAVE, picture, wxS("Save"));
    bar->Add(m_saveButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    bar->Add(CaptionButton(this, wxID_OK, picture, wxS("Close")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    XMLBitmapButton* prev = CaptionButton(this, ID_PREV, picture, wxS("<< Prev"));
    // The editor opens on the first tab, which has nothing before it.
    prev->Disable();
    bar->Add(prev, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    XMLBitmapButton* next = CaptionButton(this, ID_NEXT, picture, wxS("Next >>"));
    bar->Add(next, 0, wxALIGN_CENTER_VERTICAL);
    // Must happen before LoadProjectList, because EnableProjectButtons reaches the Next button
    // through the tabs.
    m_tabs.SetStepButtons(prev, next);
    return bar;
}

// Stickers on one sheet by the page's current layout, for example 3 columns by 10 rows gives 30.
// The answer changes when a project is loaded or created, so SetRange has to be called again after
// that.
int VDStickers::NumberOfLabels() const
{
    const StickerLayout layout = m_page->GetLayout();
    return layout.Columns * layout.Rows;
}

void VDStickers::UpdateTitle()
{
    SetTitle(m_projectName.empty() ? GetStickersText()
                                   : wxString::Format(wxS("%s Project: %s"), GetStickersText(), m_projectName));
}

// Sets the limits before the values, so the new numbers meet the limits of the present sheet and
// not those of the one before. The page is told last with the complete pair, which replaces any
// half-updated pair that a text event may have passed on. The fields are not enabled or disabled
// here; that belongs to the two radio button handlers.
void VDStickers::SetRange(int from, int to)
{
    const int labels = NumberOfLabels();
    for (wxIntTextCtrl* field : {m_from, m_to}) {
        field->SetMin(0);
        field->SetMax(labels);
    }
    m_from->SetIntValue(from);
    m_to->SetIntValue(to);
    m_page->SetPrintRange(from, to);
}

// Fills the list from the XML files and opens one of them. It appends without clearing, so it
// expects an empty list, as it finds when the constructor calls it. With no files the project name
// stays empty and the buttons that need a project are turned off.
void VDStickers::LoadProjectList()
{
    wxDir folder;
    if (wxDir::Exists(m_projectsFolder) && folder.Open(m_projectsFolder)) {
        wxString file;
        for (bool more = folder.GetFirst(&file, wxS("*.xml"), wxDIR_FILES); more; more = folder.GetNext(&file))
            m_projectList->Append(wxFileName(file).GetName());
    }
    if (m_projectList->IsEmpty()) {
        EnableProjectButtons(false);
        Refresh();
        return;
    }
    const int current = m_projectName.empty() ? wxNOT_FOUND : m_projectList->FindString(m_projectName, true);
    // Selecting from code sends no list event, so the project has to be opened explicitly
    // afterwards. With no project open yet, or none of that name, the first entry is taken.
    m_projectList->SetSelection(current == wxNOT_FOUND ? 0 : current);
    OpenSelectedProject();
}

// Replaces the page without asking about unsaved changes, so a caller that may have some must call
// AskSaveIfModified first. The range and zoom are set after loading because both are read from the
// loaded page.
void VDStickers::OpenSelectedProject()
{
    m_projectName = m_projectList->GetStringSelection();
    UpdateTitle();
    // A missing or broken file shows as an empty sticker under its name.
    if (!m_page->LoadFromFile(GetProjectFile(m_projectName))) {
        m_page->ClearPage();
        // The emptied page is not a user's edit, so it must not lead to a question about saving.
        m_page->m_modified = false;
    }
    SetRange(1, NumberOfLabels());
    const int zoom = static_cast<int>(m_page->GetBackgroundZoom() * 100);
    // A zoom of zero or less is shown as 100; a factor of 0.75 is shown as 75.
    m_zoomSlider->SetValue(zoom > 0 ? zoom : 100);
}

// An empty name means that no project is open, which counts as success because there is nothing to
// write. A failed write shows a message and returns false, which also stops the close or switch
// that asked for the save.
bool VDStickers::SaveProject()
{
    if (m_projectName.empty())
        return true;
    if (m_page->SaveToFile(GetProjectFile(m_projectName)))
        return true;
    ShowMessageBox(_("Failed to save project"), _("Error"), wxOK | wxICON_ERROR, this);
    return false;
}

// True means the caller may go on and drop the page's contents: nothing was changed, the save
// worked, or the user chose No. Cancel and a failed save both give false, so the changes stay on
// screen.
bool VDStickers::AskSaveIfModified()
{
    if (!m_page->m_modified)
        return true;
    switch (ShowMessageBox(_("The Stickers project was modified. Save?"), _("Save"),
                           wxYES_NO | wxCANCEL | wxICON_QUESTION, this)) {
    case wxYES:
        return SaveProject();
    case wxNO:
        return true;
    default:
        return false;
    }
}

// Covers the controls that make no sense without a project. The projects tab, New Project and
// Close are left alone, so a user with an empty list can still create the first project or leave.
void VDStickers::EnableProjectButtons(bool enable)
{
    for (int tab = TAB_EDIT; tab <= TAB_PRINT; ++tab)
        m_tabs.GetButton(tab)->Enable(enable);
    m_tabs.GetNextButton()->Enable(enable);
    m_saveButton->Enable(enable);
    m_deleteProjectButton->Enable(enable);
}

// Looks at the list and not at the project name, so a new project must be in the list before a tab
// handler is called for it.
bool VDStickers::CheckProjectExists()
{
    if (!m_projectList->IsEmpty())
        return true;
    ShowMessageBox(_("Please Create a Project"), _("Error"), wxOK | wxICON_ERROR, this);
    return false;
}

// Elements can be edited on the edit and clip-art tabs alone. On the projects and print tabs the
// page is just a view, and it is redrawn at once to match.
void VDStickers::ShowTab(int tab)
{
    m_page->m_editingEnabled = tab == TAB_EDIT || tab == TAB_CLIPART;
    m_page->Refresh();
    m_tabs.ShowPanel(tab);
}

void VDStickers::OnProjectsTab(wxCommandEvent& event)
{
    ShowTab(TAB_PROJECTS);
    m_tabs.Select(event.GetId());
    // The panels share a row with the page, so the sizers must run again after a change of panel.
    // The other tab handlers do the same.
    Layout();
}

void VDStickers::OnEditTab(wxCommandEvent& event)
{
    if (!CheckProjectExists())
        return;
    ShowTab(TAB_EDIT);
    m_tabs.Select(event.GetId());
    Layout();
}

void VDStickers::OnClipartTab(wxCommandEvent& event)
{
    if (!CheckProjectExists())
        return;
    ShowTab(TAB_CLIPART);
    m_tabs.Select(event.GetId());
    Layout();
}

void VDStickers::OnPrintTab(wxCommandEvent& event)
{
    if (!CheckProjectExists())
        return;
    ShowTab(TAB_PRINT);
    m_tabs.Select(event.GetId());
    Layout();
}

void VDStickers::OnPrev(wxCommandEvent& WXUNUSED(event))
{
    // Step may refuse to move, and then nothing is shown. If it agrees, the tab that is current
    // afterwards picks the handler below.
    if (!CheckProjectExists() || !m_tabs.Step(-1))
        return;
    // An event made this way carries id 0 and not the id of a tab button, and the handler passes
    // that id on to Select.
    wxCommandEvent none;
    switch (m_tabs.GetCurrent()) {
    case TAB_PROJECTS:
        OnProjectsTab(none);
        break;
    case TAB_EDIT:
        OnEditTab(none);
        break;
    // One step back can never end on the print tab, so what remains is clip-art.
    default:
        OnClipartTab(none);
        break;
    }
}

void VDStickers::OnNext(wxCommandEvent& WXUNUSED(event))
{
    if (!CheckProjectExists() || !m_tabs.Step(1))
        return;
    wxCommandEvent none;
    switch (m_tabs.GetCurrent()) {
    case TAB_EDIT:
        OnEditTab(none);
        break;
    case TAB_CLIPART:
        OnClipartTab(none);
        break;
    default:
        OnPrintTab(none);
        break;
    }
    m_page->Refresh();
}

// The list has already moved to the new entry when this runs, while m_projectName still names the
// open project. A save therefore goes to the right file, and after a refusal the old entry can be
// selected again by that name.
void VDStickers::OnProjectSelected(wxCommandEvent& WXUNUSED(event))
{
    if (AskSaveIfModified())
        OpenSelectedProject();
    else
        m_projectList->SetStringSelection(m_projectName);
}

// Leaves name and layout untouched when the dialog is cancelled.
bool VDStickers::AskNewProject(wxString& name, StickerLayout& layout)
{
    DlgStckCreateProject dialog(this, m_templatesFolder);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetName();
    layout = dialog.GetLayout();
    return true;
}

void VDStickers::OnNewProject(wxCommandEvent& WXUNUSED(event))
{
    // Asked while m_projectName still names the old project, so that a save goes to its file.
    if (!AskSaveIfModified())
        return;
    wxString name;
    StickerLayout layout;
    if (!AskNewProject(name, layout))
        return;
    // A name of blanks only would name a hidden file.
    if (name.empty()) {
        ShowMessageBox(_("Please enter a name and try again"), _("Create New Stickers Page"), wxOK | wxCENTRE, this);
        return;
    }
    for (unsigned i = 0; i < m_projectList->GetCount(); ++i) {
        // Case is ignored because the name becomes a file name: where the file system ignores
        // case, "party" and "Party" would be the same file.
        if (m_projectList->GetString(i).CmpNoCase(name) == 0) {
            ShowMessageBox(wxString::Format(_("A %s project %s already exists.\nYou cannot create project with "
                                              "existing name."),
                                            GetStickersText(), name),
                           _("Project Exists"), wxOK, this);
            SetFocus();
            return;
        }
    }
    // Changed after the last check that can turn the name down, so a rejected name leaves the open
    // project as it was.
    m_projectName = name;
    UpdateTitle();
    m_page->NewPage(name, layout);
    // Saved at once below; nothing is left to ask about.
    m_page->m_modified = false;
    SetRange(1, NumberOfLabels());
    SaveProject();
    // The entry must be in the list before OnEditTab runs, or CheckProjectExists would refuse the
    // tab for a first project. Selecting it here sends no event, so the page is not loaded again.
    m_projectList->SetSelection(m_projectList->Append(name));
    EnableProjectButtons(true);
    wxCommandEvent edit(wxEVT_BUTTON, ID_EDIT_TAB);
    OnEditTab(edit);
}

// Removes the project's XML file and its list entry, then opens a neighbour. Pictures in the
// shared "Images" folder are left in place.
void VDStickers::OnDeleteProject(wxCommandEvent& WXUNUSED(event))
{
    if (ShowMessageBox(wxString::Format(_("Do you really want to delete %s project?"), m_projectName),
                       _("Delete Project"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    const int index = m_projectList->GetSelection();
    if (index == wxNOT_FOUND)
        return;
    const wxString file = GetProjectFile(m_projectName);
    // A file that is already gone is no error, so its list entry can still be removed. If the file
    // cannot be deleted, the entry stays.
    if (wxFileName::FileExists(file) && !wxRemoveFile(file)) {
        ShowMessageBox(_("Failed to remove project"), _("Error"), wxOK, this);
        return;
    }
    m_projectList->Delete(index);
    const int count = static_cast<int>(m_projectList->GetCount());
    if (count == 0) {
        // Returns to the state of an editor started with no projects: page empty and unmodified,
        // no name, project buttons off.
        EnableProjectButtons(false);
        m_page->ClearPage();
        m_page->m_modified = false;
        m_projectName.clear();
        UpdateTitle();
        return;
    }
    // The entry that moved up into the gap is selected, or the new last one if the end was
    // deleted. With three entries, deleting index 0 selects 0 again, and deleting index 2 selects
    // 1.
    m_projectList->SetSelection(index < count ? index : index - 1);
    OpenSelectedProject();
}

void VDStickers::OnSave(wxCommandEvent& WXUNUSED(event))
{
    SaveProject();
}

void VDStickers::OnClose(wxCommandEvent& WXUNUSED(event))
{
    // Without force the close can be vetoed, so OnCloseWindow still gets to ask about unsaved
    // changes.
    Close(false);
}

// Serves the sticker colour button directly and the text tools through the function given to them
// in the constructor.
bool VDStickers::ChooseColour(wxColourData& data)
{
    return RunColourDialog(this, data);
}

void VDStickers::OnStickerColour(wxCommandEvent& WXUNUSED(event))
{
    wxColourData data;
    data.SetColour(m_page->GetPageColour());
    if (ChooseColour(data))
        m_page->SetPageColour(data.GetColour());
}

void VDStickers::OnSetImage(wxCommandEvent& WXUNUSED(event))
{
    // The page is not changed here. The picked image arrives later as a wxEVT_CROPPED_IMAGE_READY
    // event, which OnCroppedImage handles.
    m_imageTools.OpenCropDialog(m_imagesFolder, false, m_items, wxS("Stickers SelectImage"));
}

void VDStickers::OnCroppedImage(wxCommandEvent& event)
{
    wxString path;
    if (!m_imageTools.EndCrop(event, path) || path.empty())
        return;
    // The returned zoom is already in slider units, unlike GetBackgroundZoom, so it is not
    // multiplied by 100. A result of zero or less leaves the slider where it is.
    const int zoom = m_page->SetBackgroundImage(path);
    if (zoom > 0)
        m_zoomSlider->SetValue(zoom);
}

void VDStickers::OnRemoveImage(wxCommandEvent& WXUNUSED(event))
{
    m_page->RemoveBackgroundImage();
    m_zoomSlider->SetValue(100);
}

void VDStickers::OnZoom(wxCommandEvent& WXUNUSED(event))
{
    // Passes the slider's percentage as it stands, while GetBackgroundZoom gives the same setting
    // back as a factor.
    m_page->SetBackgroundZoom(m_zoomSlider->GetValue());
}

void VDStickers::OnDeleteElement(wxCommandEvent& WXUNUSED(event))
{
    m_page->DeleteSelected();
    // The selected element is gone, so the text controls have nothing left to act on.
    m_textTools.EnableControls(false);
}

void VDStickers::OnToFront(wxCommandEvent& WXUNUSED(event))
{
    m_page->BringToFront();
}

void VDStickers::OnToBack(wxCommandEvent& WXUNUSED(event))
{
    m_page->SendToBack();
}

void VDStickers::OnClipartCategory(wxCommandEvent& WXUNUSED(event))
{
    m_imageTools.ShowClipartCategory();
}

void VDStickers::OnClipartChosen(wxCommandEvent& event)
{
    // The event table accepts this event from any bitmap list, so the id check keeps other lists
    // from adding clip-art to the page.
    if (event.GetId() == ID_CLIPART_TABLE)
        m_page->AddClipart(event.GetString());
}

// Disabling the fields is what puts OnPrint into whole-sheet mode; the range is reset so that the
// page shows the same.
void VDStickers::OnFillPage(wxCommandEvent& WXUNUSED(event))
{
    m_from->Disable();
    m_to->Disable();
    SetRange(1, NumberOfLabels());
}

// The values stay as they were, so the user starts from the last range. Enabled fields make
// OnPrint use them.
void VDStickers::OnPositionStickers(wxCommandEvent& WXUNUSED(event))
{
    m_from->Enable();
    m_to->Enable();
}

void VDStickers::OnPrintRangeChanged(wxCommandEvent& WXUNUSED(event))
{
    // The first field exists before the second while the print panel is being built, and a text
    // event in that gap must not touch the missing one.
    if (m_from && m_to)
        m_page->SetPrintRange(m_from->GetIntValue(), m_to->GetIntValue());
}

void VDStickers::OnAdjustMargins(wxCommandEvent& WXUNUSED(event))
{
    const bool adjust = m_adjustMargins->GetValue();
    // OnPrint reads the lists without looking at the box, so turning the option off has to put
    // both back to "0 inch". Otherwise an old correction would still be applied.
    if (!adjust) {
        m_leftMargin->SetSelection(kNoMargin);
        m_topMargin->SetSelection(kNoMargin);
    }
    m_leftMargin->Enable(adjust);
    m_topMargin->Enable(adjust);
}

bool VDStickers::SendToPrinter(wxPrintout& printout, const wxPrintData& data)
{
    // The dialog's choices hold for this print only.
    wxPrintData chosen(data);
    return PrintWithDialog(this, printout, chosen);
}

void VDStickers::OnPrint(wxCommandEvent& WXUNUSED(event))
{
    // A range such as 5 to 3 is refused, while equal ends are accepted.
    if (m_from->GetIntValue() > m_to->GetIntValue()) {
        ShowMessageBox(_("Invalid Print Range."), _("Print Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    m_printData.SetPaperId(wxPAPER_LETTER);
    m_printData.SetOrientation(wxPORTRAIT);
    // The enabled state shows which radio button is active. In whole-sheet mode the range is
    // worked out afresh from the layout, whatever the fields held.
    if (m_from->IsEnabled()) {
        m_printout->m_from = m_from->GetIntValue();
        m_printout->m_to = m_to->GetIntValue();
    } else {
        SetRange(1, NumberOfLabels());
        m_printout->m_from = 1;
        m_printout->m_to = NumberOfLabels();
    }
    const int left = m_leftMargin->GetSelection();
    const int top = m_topMargin->GetSelection();
    // A list with no selection counts as no correction. Choosing "-1/16 inch", at position 2,
    // gives -62 thousandths of an inch.
    m_printout->m_correctionX = kMargins[left == wxNOT_FOUND ? kNoMargin : left].adjustment;
    m_printout->m_correctionY = kMargins[top == wxNOT_FOUND ? kNoMargin : top].adjustment;
    SendToPrinter(*m_printout, m_printData);
}

void VDStickers::OnLanguageChanged(wxCommandEvent& event)
{
    // There is no logo control if its picture could not be loaded at the start. If loading fails
    // now, the old picture stays.
    if (m_logo) {
        wxImage logo;
        const wxString path = ProjectGraphic(wxS("logo_stickers.png"));
        if (LoadPicture(logo, path, false))
            m_logo->SetBitmap(wxBitmap(logo));
    }
    UpdateTitle();
    Refresh();
    // Lets other handlers see the language change as well.
    event.Skip();
}

void VDStickers::OnCloseWindow(wxCloseEvent& event)
{
    // A forced close cannot be refused, so no question is asked and unsaved changes are dropped.
    if (event.CanVeto() && !AskSaveIfModified()) {
        event.Veto();
        return;
    }
    Destroy();
}

bool OpenStickers(ContentList* items, wxWindow* parent)
{
    // An open editor is found by its window name and reused. It keeps the photos it was opened
    // with, and the items passed now are not used.
    if (RaiseOpenWindow(wxS("Stickers")))
        return true;
    auto* stickers = new VDStickers(parent, items);
    ShowToolWindow(stickers);
    stickers->SetFocus();
    return true;
}
