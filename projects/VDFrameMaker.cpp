/*
 * Runs the window that puts a photo into a decorative frame, adds text, and then saves, prints,
 * mails or uploads the result. The photos come from the item list shown in the strip; the view
 * does the drawing and keeps the modified state, while the three tab pages only pass their
 * settings on to it. Saving writes a numbered JPEG, records it in a library album and keeps it as
 * the saved item, which the sharing tools receive in a list of one. Whatever would replace the
 * picture or close the window asks first whether to save. The controls must exist before the first
 * photo is shown, and the frames folder must be known before the controls are made.
 */
#include "projects/VDFrameMaker.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/DrawingRoutines.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "library/NodeDB.h"
#include "phototools/PhotoToolOpeners.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "projects/PageTextTools.h"
#include "projects/ProjectControls.h"
#include "projects/ProjectGraphics.h"
#include "projects/VDFrameView.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDImgTable.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"
#include "web/DlgUploadMedia.h"

#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>


wxIMPLEMENT_CLASS(VDFrameMaker, PhotoWizardBase);

// The size box is hooked twice, for a size picked from the list and for one typed in. The zoom
// slider and the upload buttons are missing here because they are bound when their pages are
// built.
wxBEGIN_EVENT_TABLE(VDFrameMaker, PhotoWizardBase)
    EVT_BUTTON(VDFrameMaker::ID_FRAME_TAB, VDFrameMaker::OnTab)
    EVT_BUTTON(VDFrameMaker::ID_DESIGN_TAB, VDFrameMaker::OnTab)
    EVT_BUTTON(VDFrameMaker::ID_SHARE_TAB, VDFrameMaker::OnTab)
    EVT_CHOICE(VDFrameMaker::ID_CATEGORY, VDFrameMaker::OnCategory)
    EVT_COMMAND(wxID_ANY, wxEVT_BITMAP_LIST_SELECTED, VDFrameMaker::OnFrameChosen)
    EVT_BUTTON(VDFrameMaker::ID_ROTATE_FRAME_LEFT, VDFrameMaker::OnFrameTurn)
    EVT_BUTTON(VDFrameMaker::ID_ROTATE_FRAME_RIGHT, VDFrameMaker::OnFrameTurn)
    EVT_BUTTON(VDFrameMaker::ID_ROTATE_PHOTO_LEFT, VDFrameMaker::OnPhotoTurn)
    EVT_BUTTON(VDFrameMaker::ID_ROTATE_PHOTO_RIGHT, VDFrameMaker::OnPhotoTurn)
    EVT_BUTTON(VDFrameMaker::ID_FLIP_VERTICAL, VDFrameMaker::OnPhotoTurn)
    EVT_BUTTON(VDFrameMaker::ID_FLIP_HORIZONTAL, VDFrameMaker::OnPhotoTurn)
    EVT_TEXT(VDFrameMaker::ID_TEXT, VDFrameMaker::OnText)
    EVT_CHOICE(VDFrameMaker::ID_FONT_FACE, VDFrameMaker::OnFontChanged)
    EVT_COMBOBOX(VDFrameMaker::ID_FONT_SIZE, VDFrameMaker::OnFontChanged)
    EVT_TEXT(VDFrameMaker::ID_FONT_SIZE, VDFrameMaker::OnFontChanged)
    EVT_BUTTON(VDFrameMaker::ID_BOLD, VDFrameMaker::OnStyleButton)
    EVT_BUTTON(VDFrameMaker::ID_ITALIC, VDFrameMaker::OnStyleButton)
    EVT_BUTTON(VDFrameMaker::ID_UNDERLINE, VDFrameMaker::OnStyleButton)
    EVT_BUTTON(VDFrameMaker::ID_TEXT_COLOUR, VDFrameMaker::OnTextColour)
    EVT_BUTTON(VDFrameMaker::ID_ALIGN_LEFT, VDFrameMaker::OnAlign)
    EVT_BUTTON(VDFrameMaker::ID_ALIGN_CENTRE, VDFrameMaker::OnAlign)
    EVT_BUTTON(VDFrameMaker::ID_ALIGN_RIGHT, VDFrameMaker::OnAlign)
    EVT_BUTTON(VDFrameMaker::ID_PRINT, VDFrameMaker::OnPrint)
    EVT_BUTTON(VDFrameMaker::ID_EMAIL, VDFrameMaker::OnEmail)
    EVT_BUTTON(VDFrameMaker::ID_SAVE, VDFrameMaker::OnSave)
    EVT_BUTTON(VDFrameMaker::ID_CLOSE, VDFrameMaker::OnCloseButton)
    EVT_COMMAND(VDFrameMaker::ID_WINDOW, wxEVT_CONTENT_ITEM_ACTIVATED, VDFrameMaker::OnStripSelection)
    EVT_COMMAND(VDFrameMaker::ID_WINDOW, wxEVT_CONTENT_SELECTION_CHANGED, VDFrameMaker::OnStripSelection)
    EVT_COMMAND(wxID_ANY, wxEVT_UPLOAD_FINISHED, VDFrameMaker::OnUploadFinished)
    EVT_COMMAND(wxID_ANY, wxEVT_FRAME_VIEW_MODIFIED, VDFrameMaker::OnViewModified)
    EVT_CLOSE(VDFrameMaker::OnClose)
wxEND_EVENT_TABLE()

namespace {

// The skin container from which the controls of the right-hand column take their look.
const wxChar* const RIGHT_PANEL = wxS("ExtFrameRightPanel");
// Names the folder for saved pictures as it stands and, translated, the library album. Changing it
// would send new pictures to a different folder from the old ones.
const wxChar* const ALBUM = wxS("FrameMaker Images");
// Settings key of the number to try first for the next saved picture.
const wxChar* const INDEX_ENTRY = wxS("/FrameMaker/Index");
// Side margins of the pages' rows, and the gap above each.
const int kMargin = 18;
const int kGap = 4;

// Ties an upload button to the service it opens: the kind used to find its node, and the name and
// logo for the dialog.
struct UploadService
{
    int id;
    const char* name;
    unsigned kindMask;
    const wxChar* logo;
};

// The names are only marked for translation here and translated in OnUpload, as the table is set
// up before a language can be chosen. Ids 7044 and 7045 lead to the same service.
const UploadService kUploadServices[] = {
    {7039, wxTRANSLATE("Facebook"), 0x20, wxS("wiz_logo_facebook.png")},
    {7040, wxTRANSLATE("Flickr"), 0x80, wxS("wiz_logo_flickr.png")},
    {7041, wxTRANSLATE("Picasa"), 0x200, wxS("wiz_logo_picasa.png")},
    {7042, wxTRANSLATE("Photobucket"), 0x40, wxS("wiz_logo_photobucket.png")},
    {7043, wxTRANSLATE("MySpace"), 0x4000, wxS("wiz_logo_myspace.png")},
    {7044, wxTRANSLATE("Twitter"), 0x800000, wxS("wiz_logo_twitter.png")},
    {7045, wxTRANSLATE("Twitter"), 0x800000, wxS("wiz_logo_twitter.png")},
    {7046, wxTRANSLATE("Walmart"), 0x400000, wxS("wiz_logo_walmart.png")},
    {7047, wxTRANSLATE("Shutterfly"), 0x800, wxS("wiz_logo_shutterfly.png")},
    {7048, wxTRANSLATE("Kodak Gallery"), 0x1000, wxS("wiz_logo_kodakgallery.png")},
};

wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container = RIGHT_PANEL)
{
    // The key is the English text; it is handed over along with its translation, so callers pass
    // plain English that has to be in the catalogue.
    auto* label = new wxTrnspStaticText(parent, 5105, key, wxGetTranslation(key), container);
    label->SetName(wxS("staticText"));
    return label;
}

void AddSeparator(wxWindow* parent, wxSizer* column)
{
    wxBitmap separator;
    const wxString path = ProjectGraphic(wxS("separator_edit.png"));
    // Without the picture nothing is added, and the column simply closes up.
    if (LoadSkinBitmap(separator, path))
        column->Add(new wxStaticBitmap(parent, wxID_ANY, separator, wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticBitmap")),
                    0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, kGap);
}

// "Arial" or the face that stands in for it, else the first face.
int DefaultFaceIndex(const wxArrayString& faces)
{
    const int index = FindFaceIndex(faces, wxS("Arial"));
    // wxNOT_FOUND is left for an empty list, which the caller must check before selecting.
    return index == wxNOT_FOUND ? (faces.empty() ? wxNOT_FOUND : 0) : index;
}

// A name nobody holds, reserved by creating it: the counter's rule, ten
// further each time a name is taken; -1 when a name could not be made.
int ReserveFramedName(const wxString& folder, int& index, wxString& path)
{
    // With numbers 1 and 11 taken, index goes 1, 11, 21 and stops there. Index and path are
    // changed in the caller, who gets the number used and the name of the empty file just made.
    for (;; index += 10) {
        path = wxFileName(folder, wxString::Format(wxS("FramedImage%d"), index), wxS("jpg")).GetFullPath();
        const int error = CreateNewFile(path);
        if (error == 0)
            return 0;
        // Only a taken name is worth another try. Other errors, such as a folder without write
        // access, would come back for each number and keep the loop running for ever.
        if (error != EEXIST)
            return error;
    }
}

} // namespace

VDFrameMaker::VDFrameMaker(wxWindow* parent, ContentList* items, wxWindowID id, const wxString& WXUNUSED(title),
                           const wxString& WXUNUSED(titleText), const wxPoint& position, const wxSize& size,
                           long style, const wxString& WXUNUSED(name))
{
    // The list borrows its item, which belongs to the library or to m_ownSavedItem; owning it as
    // well would free it twice.
    m_shareList.SetOwnsItems(false);
    m_colourData.SetColour(*wxBLACK);
    // The folder, the text colour and the items have to be ready before Create, which fills the
    // frame list, sets the text font and shows the first photo from them.
    LoadFramesFolder();
    SetItems(items, 1, true);
    // A list without a current item starts at its first one, so that a photo is shown at once.
    if (m_items && m_items->GetCount() > 0 && m_items->GetCurrent() < 0)
        m_items->SetCurrent(0);
    const ControlsDocument* skin = GetControlsDocument();
    wxString title = skin ? skin->GetString(wxS("Frame Maker")) : wxString();
    if (title.empty())
        title = wxS("Frame Maker");
    Create(parent, id, title, position, size, style, wxS("Frame Maker"));
}

VDFrameMaker::~VDFrameMaker()
{
    // Lets go of the full-size picture that ShowCurrentPhoto loaded; the photo item itself is not
    // deleted here.
    if (m_shownPhoto)
        m_shownPhoto->FreeFullImage();
}

bool VDFrameMaker::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                          const wxSize& size, long style, const wxString& name)
{
    // When the base window cannot be made, none of the controls exist, so nothing after this may
    // run.
    if (!PhotoWizardBase::Create(parent, id, title, wxGetTranslation(title), position, size, style, name))
        return false;
    EnableStripEditing();
    SetEditorBackground(this);
    CreateControls();
    Centre(wxBOTH);
    m_sizer->Layout();
    PushBitmapSizerHandlers(this);
    // Comes after CreateControls, since it writes to the text box, the slider and the view.
    ShowCurrentPhoto();
    SetFocus();
    return true;
}

void VDFrameMaker::LoadFramesFolder()
{
    m_framesFolder = GraphicsSubFolder(wxS("FrameMaker"));
}

wxString VDFrameMaker::GetSaveFolder()
{
    // The untranslated name is used, so the folder stays the same when the user changes language.
    return PicturesSubFolder(ALBUM);
}

int VDFrameMaker::ReadSize(const wxString& text)
{
    return PageTextTools::ReadSize(text);
}

bool VDFrameMaker::HasWebServiceNodes()
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* nodes = skin ? skin->FindContainer(wxS("Nodes")) : nullptr;
    // A skin that does not list its nodes, or no skin at all, counts as having web services, so
    // the upload buttons are not hidden for lack of data.
    if (!nodes)
        return true;
    for (wxXmlNode* child = nodes->GetChildren(); child; child = child->GetNext()) {
        // One item other than the database is enough, letter case ignored: a list holding only
        // "Database" gives false, while "Database" and one more item give true.
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("Item") &&
            !child->GetAttribute(wxS("Name")).IsSameAs(wxS("DATABASE"), false))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Layout

wxPanel* VDFrameMaker::CreatePage(wxWindow* parent, int id, wxSizer*& sizer)
{
    // The sizer is handed back through the reference for the caller to fill. It belongs to the
    // page after SetSizer and must not be deleted.
    auto* page = new wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxS("panel"));
    sizer = new VDBitmapSizer(wxVERTICAL, page, RIGHT_PANEL);
    page->SetSizer(sizer);
    return page;
}

void VDFrameMaker::CreateControls()
{
    auto* editor = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    m_sizer->Add(editor, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_view = new VDFrameView(this, ID_VIEW);
    // The same limits as the slider that CreateDesignPage builds when the skin has none.
    m_view->SetZoomRange(10, 200);
    row->Add(m_view, 1, wxEXPAND);
    m_rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* tabRow = new wxBoxSizer(wxHORIZONTAL);
    const int tabIds[] = {ID_FRAME_TAB, ID_DESIGN_TAB, ID_SHARE_TAB};
    const wxChar* tabPictures[] = {wxS("fm_tab_one.png"), wxS("fm_tab_two.png"), wxS("fm_tab_three.png")};
    const char* tabCaptions[] = {wxTRANSLATE("Frame"), wxTRANSLATE("Design"), wxTRANSLATE("Share")};
    for (int tab = 0; tab < 3; ++tab) {
        m_tabs[tab] = CaptionButton(this, tabIds[tab], tabPictures[tab], tabCaptions[tab], nullptr, wxS("Tabs"));
        tabRow->Add(m_tabs[tab]);
    }
    m_rightColumn->Add(tabRow, 0);
    m_pages[0] = CreateFramePage(this);
    m_pages[1] = CreateDesignPage(this);
    m_pages[2] = CreateSharePage(this);
    // The three pages share one column. Hidden windows take no room in a sizer, so the page that
    // ShowTab leaves visible gets the full height.
    for (wxPanel* page : m_pages)
        m_rightColumn->Add(page, 1, wxEXPAND);
    row->Add(m_rightColumn, 0, wxEXPAND);
    editor->Add(row, 1, wxEXPAND);

    auto* bottom = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    m_savedStatusText = Label(this, wxS("Frame Image Saved"), wxS("DialogsTitle"));
    // Hidden until the view reports through OnViewModified that its picture is no longer modified.
    m_savedStatusText->Hide();
    bottom->Add(m_savedStatusText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kMargin);
    bottom->AddStretchSpacer();
    bottom->Add(CaptionButton(this, ID_SAVE, wxS("wiz_btn_bottom.png"), wxTRANSLATE("Save")), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    bottom->Add(CaptionButton(this, ID_CLOSE, wxS("wiz_btn_bottom.png"), wxTRANSLATE("Close")), 0,
                wxALIGN_CENTER_VERTICAL);
    editor->Add(bottom, 0, wxEXPAND);

    // Needs the tab buttons and pages made above. The two calls further down need the view as
    // well, since they give it the first frame and the text font.
    ShowTab(ID_FRAME_TAB);
    if (const ControlsDocument* skin = GetControlsDocument()) {
        const wxColour selection = skin->GetColour(RIGHT_PANEL, wxS("BackgroundColor"));
        // A skin without this colour leaves the list with its own colours.
        if (selection.IsOk())
            m_frameList->SetColours(*wxWHITE, selection);
    }
    FillFrameCategories();
    ApplyTextFont();
    SetDefaultButtons(ID_SAVE, ID_CLOSE, true);
}

wxPanel* VDFrameMaker::CreateFramePage(wxWindow* parent)
{
    wxSizer* column = nullptr;
    wxPanel* page = CreatePage(parent, ID_FRAME_PAGE, column);
    // Starts empty; FillFrameCategories adds the entries once the rest of the window exists.
    m_categoryChoice = new wxChoice(page, ID_CATEGORY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                    wxDefaultValidator, wxS("choice"));
    column->AddSpacer(kGap);
    column->Add(m_categoryChoice, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    // Lists the JPEG previews only. The frame that is drawn is the PNG of the same name, found in
    // SetFrameFromSelection.
    m_frameList = new VDImgTable(page, wxString(), ID_FRAME_LIST, 1, 160, wxS("*.jpg"), wxDefaultPosition,
                                 wxSize(100, 100), wxVSCROLL | wxSUNKEN_BORDER);
    column->AddSpacer(kGap);
    column->Add(m_frameList, 1, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(kGap);
    column->Add(Label(page, wxS("Rotate Frame:")), 0, wxLEFT | wxRIGHT, kMargin);
    auto* turns = new wxBoxSizer(wxHORIZONTAL);
    turns->Add(ImageButton(page, ID_ROTATE_FRAME_LEFT, wxS("wiz_btn_rotateleft.png"), wxS("Rotate frame left")));
    turns->Add(ImageButton(page, ID_ROTATE_FRAME_RIGHT, wxS("wiz_btn_rotateright.png"), wxS("Rotate frame right")),
               0, wxLEFT, 6);
    column->AddSpacer(kGap);
    column->Add(turns, 0, wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    return page;
}

wxPanel* VDFrameMaker::CreateDesignPage(wxWindow* parent)
{
    wxSizer* column = nullptr;
    wxPanel* page = CreatePage(parent, ID_DESIGN_PAGE, column);
    // Scale, turns and flips share a grid, label beside control.
    auto* turns = new wxFlexGridSizer(2, 4, 6);
    turns->Add(Label(page, wxS("Photo scale:")), 0, wxALIGN_CENTER_VERTICAL);
    const ControlsDocument* skin = GetControlsDocument();
    // The skin may bring its own slider; without one a plain slider from 10 to 200 is built.
    m_zoomSlider = skin ? skin->CreateSlider(wxS("FrameMaker"), wxS("Zoom"), page) : nullptr;
    if (!m_zoomSlider)
        m_zoomSlider = new VDSlider(page, ID_ZOOM, ProjectGraphic(wxS("slider_print_track.png")),
                                    ProjectGraphic(wxS("slider_print_thumb.png")), 10, 200, 8, 8);
    // A slider from the skin can carry another id, and both handlers below listen for this one.
    m_zoomSlider->SetId(ID_ZOOM);
    m_zoomSlider->SetValue(100);
    // Bound on the window, so the lambdas use the view, which CreateControls makes before this
    // page. The second binding makes the photo follow the thumb while it is being dragged.
    Bind(wxEVT_VDSLIDER_CHANGED, [this](VDSliderEvent& event) { m_view->SetZoom(event.GetValue()); }, ID_ZOOM);
    Bind(wxEVT_VDSLIDER_THUMBTRACK, [this](VDSliderEvent& event) { m_view->SetZoom(event.GetValue()); }, ID_ZOOM);
    turns->Add(m_zoomSlider, 0, wxALIGN_CENTER_VERTICAL);
    turns->Add(Label(page, wxS("Rotate Photo")), 0, wxALIGN_CENTER_VERTICAL);
    auto* rotate = new wxBoxSizer(wxHORIZONTAL);
    rotate->Add(ImageButton(page, ID_ROTATE_PHOTO_LEFT, wxS("wiz_btn_rotateleft.png"), wxS("Rotate photo left")));
    rotate->Add(ImageButton(page, ID_ROTATE_PHOTO_RIGHT, wxS("wiz_btn_rotateright.png"), wxS("Rotate photo right")),
                0, wxLEFT, 6);
    turns->Add(rotate);
    turns->Add(Label(page, wxS("Flip Photo")), 0, wxALIGN_CENTER_VERTICAL);
    auto* flip = new wxBoxSizer(wxHORIZONTAL);
    flip->Add(ImageButton(page, ID_FLIP_VERTICAL, wxS("wiz_btn_flipV.png"), wxS("Flip photo vertically")));
    flip->Add(ImageButton(page, ID_FLIP_HORIZONTAL, wxS("wiz_btn_flipH.png"), wxS("Flip photo horizontally")), 0,
              wxLEFT, 6);
    turns->Add(flip);
    column->AddSpacer(kGap);
    column->Add(turns, 0, wxLEFT | wxRIGHT, kMargin);
    AddSeparator(page, column);

    column->Add(Label(page, wxS("Add Text:")), 0, wxLEFT | wxRIGHT, kMargin);
    m_textBox = new wxTextCtrl(page, ID_TEXT, wxString(), wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE,
                               wxDefaultValidator, wxS("text"));
    column->AddSpacer(kGap);
    column->Add(m_textBox, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(kGap);
    column->Add(Label(page, wxS("Text Appearance:")), 0, wxLEFT | wxRIGHT, kMargin);

    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString faces;
    GetFontFaceNames(faces);
    // Sorted before the control is made, so that the index found by DefaultFaceIndex fits the
    // order shown.
    faces.Sort();
    m_faceChoice = new wxChoice(page, ID_FONT_FACE, wxDefaultPosition, wxSize(110, -1), faces, 0,
                                wxDefaultValidator, wxS("choice"));
    const int face = DefaultFaceIndex(faces);
    if (face != wxNOT_FOUND)
        m_faceChoice->SetSelection(face);
    fontRow->Add(m_faceChoice, 1, wxALIGN_CENTER_VERTICAL);
    m_boldButton = ImageButton(page, ID_BOLD, wxS("btn_font_bold.png"), wxS("Bold"));
    m_italicButton = ImageButton(page, ID_ITALIC, wxS("btn_font_italic.png"), wxS("Italic"));
    m_underlineButton = ImageButton(page, ID_UNDERLINE, wxS("btn_font_underline.png"), wxS("Underline"));
    for (XMLBitmapButton* button : {m_boldButton, m_italicButton, m_underlineButton})
        fontRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    column->AddSpacer(kGap);
    column->Add(fontRow, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString sizes;
    for (const wxChar* size : {wxS("10"), wxS("11"), wxS("12"), wxS("14"), wxS("16"), wxS("18"), wxS("20"), wxS("22"),
                               wxS("24"), wxS("26"), wxS("28"), wxS("30"), wxS("36"), wxS("48"), wxS("72")})
        sizes.Add(size);
    // Sizes can be typed as well as picked, so ApplyTextFont reads the box as text and not as a
    // list position.
    m_sizeCombo = new wxComboBox(page, ID_FONT_SIZE, wxS("24"), wxDefaultPosition, wxSize(70, -1), sizes,
                                 wxCB_DROPDOWN, wxDefaultValidator, wxS("comboBox"));
    sizeRow->Add(m_sizeCombo, 0, wxALIGN_CENTER_VERTICAL);
    sizeRow->AddStretchSpacer();
    sizeRow->Add(ImageButton(page, ID_TEXT_COLOUR, wxS("btn_text_color.png"), wxS("Set color")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_alignButtons[0] = ImageButton(page, ID_ALIGN_LEFT, wxS("btn_text_alignleft.png"), wxS("Left justify text"));
    m_alignButtons[1] = ImageButton(page, ID_ALIGN_CENTRE, wxS("btn_text_aligncenter.png"), wxS("Center text"));
    m_alignButtons[2] = ImageButton(page, ID_ALIGN_RIGHT, wxS("btn_text_alignright.png"), wxS("Right justify text"));
    // Text starts out aligned left. OnAlign keeps one of the three buttons marked from here on.
    m_alignButtons[0]->SetSelected(true);
    for (XMLBitmapButton* button : m_alignButtons)
        sizeRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    column->AddSpacer(kGap);
    column->Add(sizeRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    return page;
}

wxPanel* VDFrameMaker::CreateSharePage(wxWindow* parent)
{
    wxSizer* column = nullptr;
    wxPanel* page = CreatePage(parent, ID_SHARE_PAGE, column);
    column->Add(CaptionButton(page, ID_PRINT, wxS("wiz_btn_body_full.png"), wxTRANSLATE("Print"), wxS("Print image")),
                0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, kGap);
    column->Add(CaptionButton(page, ID_EMAIL, wxS("wiz_btn_body_full.png"), wxTRANSLATE("E-mail"), wxS("Email image")),
                0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, kGap);
    AddSeparator(page, column);
    // With nothing but the database among the nodes, the page offers printing and e-mail only, and
    // the upload range is not bound.
    if (HasWebServiceNodes()) {
        if (const ControlsDocument* skin = GetControlsDocument()) {
            auto* tools = new wxBoxSizer(wxVERTICAL);
            // The sizer joins the column only when the skin has filled it. Otherwise it has no
            // owner and is freed here.
            if (skin->BuildToolSizer(page, m_uploadTools, tools, wxS("FrameMaker"), wxS("Tools")))
                column->Add(tools, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kMargin);
            else
                delete tools;
        }
        // One handler serves the whole id range, and OnUpload tells the services apart by the id.
        Bind(wxEVT_BUTTON, &VDFrameMaker::OnUpload, this, ID_FIRST_UPLOAD, ID_LAST_UPLOAD);
    }
    return page;
}

void VDFrameMaker::ShowTab(int tabId)
{
    // In the same order as m_tabs and m_pages, since one index serves all three; a new tab has to
    // take the same place in each.
    const int tabIds[] = {ID_FRAME_TAB, ID_DESIGN_TAB, ID_SHARE_TAB};
    for (int tab = 0; tab < 3; ++tab) {
        m_pages[tab]->Show(tabIds[tab] == tabId);
        m_tabs[tab]->SetSelected(tabIds[tab] == tabId);
    }
    // The pages differ in width: the whole row makes room.
    Layout();
}

// ---------------------------------------------------------------------------
// Frames

void VDFrameMaker::FillFrameCategories()
{
    // Each subfolder of the frames folder is a category. When the folder is missing or empty, the
    // list stays empty and no frame is set, without a message.
    wxLogNull quiet;
    wxDir dir;
    if (!wxDir::Exists(m_framesFolder) || !dir.Open(m_framesFolder))
        return;
    // Sorted, so that the first category is the same on every system.
    wxArrayString keys;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
        keys.Add(name);
    keys.Sort();
    // The label is translated but the folder name is needed to find the frames, so it travels
    // along as client data. The control owns these objects and frees them.
    for (const wxString& key : keys)
        m_categoryChoice->Append(wxGetTranslation(key), new wxStringClientData(key));
    if (m_categoryChoice->GetCount() == 0)
        return;
    m_categoryChoice->SetSelection(0);
    // SetSelection sends no event, so OnCategory does not run and the first category has to be
    // loaded by hand.
    LoadFrameCategory();
}

void VDFrameMaker::LoadFrameCategory()
{
    // Cleared first, so a category whose folder has gone shows an empty list and not the previous
    // category's previews. The view keeps its frame in that case.
    m_frameList->Clear();
    const int selection = m_categoryChoice->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    const auto* key = static_cast<wxStringClientData*>(m_categoryChoice->GetClientObject(selection));
    // GetPathWithSep makes sure of one separator between the two names, whether or not the frames
    // folder ends in one.
    const wxString folder = wxFileName(m_framesFolder, wxString()).GetPathWithSep() + key->GetData();
    if (!wxDir::Exists(folder))
        return;
    m_frameList->LoadFolder(folder);
    // Passes on whatever the list has selected after loading; with nothing selected the frame
    // stays as it was.
    SetFrameFromSelection();
}

void VDFrameMaker::SetFrameFromSelection()
{
    const wxString preview = m_frameList->GetSelectedName();
    if (preview.empty())
        return;
    // A preview "oak.jpg" stands for the frame "oak.png" beside it. Without that file the view
    // keeps the frame it has.
    wxFileName graphic(preview);
    graphic.SetExt(wxS("png"));
    if (graphic.FileExists())
        m_view->SetFrameFile(graphic.GetFullPath());
}

void VDFrameMaker::OnCategory(wxCommandEvent& WXUNUSED(event))
{
    LoadFrameCategory();
}

void VDFrameMaker::OnFrameChosen(wxCommandEvent& WXUNUSED(event))
{
    SetFrameFromSelection();
}

void VDFrameMaker::OnFrameTurn(wxCommandEvent& event)
{
    if (event.GetId() == ID_ROTATE_FRAME_LEFT)
        m_view->RotateFrameLeft();
    else
        m_view->RotateFrameRight();
}

// ---------------------------------------------------------------------------
// Photo and text

void VDFrameMaker::ShowCurrentPhoto()
{
    // ChangeValue sends no text event, unlike SetValue, so emptying the box for a new photo does
    // not run OnText.
    m_textBox->ChangeValue(wxString());
    m_zoomSlider->SetValue(100);
    if (!m_items || m_items->GetCount() == 0)
        return;
    m_currentIndex = m_items->GetCurrent();
    // A current index of -1 or past the end, as after items were removed, falls back to the first
    // photo, and the strip is moved along with it.
    if (m_currentIndex < 0 || m_currentIndex >= m_items->GetCount()) {
        m_currentIndex = 0;
        m_strip->SetSelection(0);
    }
    // An item that is no photo, or whose picture cannot be loaded, leaves the view with what it
    // showed before.
    auto* photo = dynamic_cast<CIPhoto*>(m_items->GetItem(m_currentIndex));
    if (!photo || !photo->LoadFullImage() || !photo->GetFullImage())
        return;
    // SetPhoto returns a zoom value, which the slider takes over so that both agree.
    m_zoomSlider->SetValue(m_view->SetPhoto(photo->GetFullImage()));
    // The old picture is freed after the view has taken the new one, so the view is not left with
    // a picture already gone. When the same photo is shown again nothing is freed, as that would
    // drop the picture just handed over.
    if (m_shownPhoto && m_shownPhoto != photo)
        m_shownPhoto->FreeFullImage();
    m_shownPhoto = photo;
}

void VDFrameMaker::OnPhotoTurn(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ROTATE_PHOTO_LEFT:
        m_view->RotatePhotoLeft();
        break;
    case ID_ROTATE_PHOTO_RIGHT:
        m_view->RotatePhotoRight();
        break;
    case ID_FLIP_VERTICAL:
        m_view->FlipPhotoVertically();
        break;
    // The event table sends four ids here, so what is left is the horizontal flip.
    default:
        m_view->FlipPhotoHorizontally();
        break;
    }
}

void VDFrameMaker::OnText(wxCommandEvent& WXUNUSED(event))
{
    wxArrayString lines;
    for (int line = 0; line < m_textBox->GetNumberOfLines(); ++line)
        lines.Add(m_textBox->GetLineText(line));
    // An empty box still counts as one line, which would reach the view as a single empty text
    // line. Clearing the array gives it no text at all.
    if (m_textBox->GetValue().empty())
        lines.clear();
    m_view->SetText(lines);
}

void VDFrameMaker::ApplyTextFont()
{
    // Reads all the text controls anew and passes them on together, so a handler only has to
    // change its control and call this. It also runs once during set-up to give the view its
    // starting font.
    m_view->SetTextFont(m_faceChoice->GetStringSelection(), ReadSize(m_sizeCombo->GetValue()),
                        m_boldButton->IsSelected(), m_italicButton->IsSelected(), m_underlineButton->IsSelected(),
                        m_colourData.GetColour());
}

void VDFrameMaker::OnFontChanged(wxCommandEvent& WXUNUSED(event))
{
    ApplyTextFont();
}

void VDFrameMaker::OnStyleButton(wxCommandEvent& event)
{
    // The button does not keep its own state, so the click flips it here before ApplyTextFont
    // reads it. Without the flip, clicking bold would change nothing.
    if (auto* button = dynamic_cast<XMLBitmapButton*>(FindWindow(event.GetId())))
        button->SetSelected(!button->IsSelected());
    ApplyTextFont();
}

bool VDFrameMaker::ChooseColour(wxColourData& data)
{
    wxColourDialog dialog(this, &data);
    const bool chosen = dialog.ShowModal() == wxID_OK;
    // Copied back after Cancel too, so custom colours mixed in the dialog are there the next time
    // it opens.
    data = dialog.GetColourData();
    return chosen;
}

void VDFrameMaker::OnTextColour(wxCommandEvent& WXUNUSED(event))
{
    // The answer is not needed, because the data is filled in either way and ApplyTextFont takes
    // the colour from it.
    ChooseColour(m_colourData);
    ApplyTextFont();
}

void VDFrameMaker::OnAlign(wxCommandEvent& event)
{
    const int ids[] = {ID_ALIGN_LEFT, ID_ALIGN_CENTRE, ID_ALIGN_RIGHT};
    // The buttons act as a group: the one clicked is marked and the other two are cleared.
    for (int i = 0; i < 3; ++i)
        m_alignButtons[i]->SetSelected(ids[i] == event.GetId());
    if (event.GetId() == ID_ALIGN_LEFT)
        m_view->AlignTextLeft();
    else if (event.GetId() == ID_ALIGN_CENTRE)
        m_view->AlignTextCenter();
    else
        m_view->AlignTextRight();
}

// ---------------------------------------------------------------------------
// Saving

void VDFrameMaker::SaveFramedImage()
{
    // Writes the framed picture under a new number, records it in the library and sets m_savedItem
    // for sharing. Failures are told to the user here and nothing is returned, so PrepareShareList
    // looks at m_savedItem afterwards.
    if (!m_view->HasPhoto())
        return;
    const wxString folder = GetSaveFolder();
    if (!folder.empty() && !wxDir::Exists(folder))
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    wxConfigBase* config = wxConfigBase::Get();
    // The first save ever starts at 1. ReserveFramedName may move the number on.
    int index = static_cast<int>(config->ReadLong(INDEX_ENTRY, 1));
    wxString path;
    bool written = false;
    // An empty folder means there is no place to save, so no name is reserved and the save counts
    // as failed.
    if (!folder.empty() && ReserveFramedName(folder, index, path) == 0) {
        written = m_view->SaveToFile(path);
        // The name was reserved by creating an empty file, which would otherwise stay behind as a
        // broken picture and block its number.
        if (!written)
            wxRemoveFile(path);
    }
    // Stored even when writing failed. If 1 and 11 were taken, the picture became number 21 and
    // the next save starts at 22.
    config->Write(INDEX_ENTRY, static_cast<long>(index + 1));
    SaveSettings(this);
    if (!written) {
        // Without a frame there was nothing to write.
        if (m_view->HasFrame())
            ShowMessageBox(_("Error saving file"), _("Error"), wxOK | wxCENTRE, this);
        return;
    }
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    const wxString album = wxGetTranslation(ALBUM);
    if (library) {
        // The album is created and announced before the picture is recorded in it.
        library->CreatePhotoAlbum(album);
        NotifyPhotoAlbumChanged(library, album);
        m_savedItem = NodeDB::RecordPictureInAlbum(library, path, album);
    }
    // Covers a missing library, a picture that could not be recorded, and an item left from an
    // earlier save, whose path differs from the new one. After this m_savedItem stands for the
    // file just written.
    if (!m_savedItem || m_savedItem->GetPath() != path) {
        // Shared all the same; the tools borrow it, as they do library items.
        m_ownSavedItem = std::make_unique<CIPhoto>(path);
        m_savedItem = m_ownSavedItem.get();
    }
}

void VDFrameMaker::OnSave(wxCommandEvent& WXUNUSED(event))
{
    SaveFramedImage();
}

bool VDFrameMaker::ConfirmSaveIfModified()
{
    // True lets the caller go on, after an unchanged picture, Yes or No. Cancel, or closing the
    // box, gives false and the caller must leave things as they are.
    if (!m_view->IsModified())
        return true;
    switch (ShowMessageBox(_("The frame was modified. Save?"), _("Save"), wxYES_NO | wxCANCEL | wxICON_QUESTION,
                           this)) {
    case wxYES:
        SaveFramedImage();
        return true;
    case wxNO:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Sharing

bool VDFrameMaker::PrepareShareList()
{
    // Pending changes are saved first, so that the file being shared matches what the view shows.
    if (m_view->IsModified())
        SaveFramedImage();
    // Still null when nothing has been saved in this window, for instance because there is no
    // photo or the save failed.
    if (!m_savedItem) {
        ShowMessageBox(_("Please Save your project first"), _("Frame Maker"), wxOK | wxCENTRE);
        return false;
    }
    // The list is used again for each tool, so it is emptied to hold just the latest saved
    // picture.
    m_shareList.Clear();
    m_shareList.Add(m_savedItem, false);
    m_shareList.SetCurrent(0);
    return true;
}

void VDFrameMaker::OnPrint(wxCommandEvent& WXUNUSED(event))
{
    if (PrepareShareList())
        OpenPrintPhotos(&m_shareList, this);
}

void VDFrameMaker::OnEmail(wxCommandEvent& WXUNUSED(event))
{
    if (PrepareShareList())
        OpenEmailPhotoWizard(&m_shareList, this);
}

bool VDFrameMaker::OpenUploadDialog(unsigned kindMask, const wxString& logo, const wxString& serviceName)
{
    if (!PrepareShareList())
        return false;
    // One upload at a time: m_uploadDialog stays set until OnUploadFinished clears it, and until
    // then the running dialog is brought to the front instead.
    if (m_uploadDialog) {
        ShowMessageBox(_("Another upload dialog is running"), wxS("Message"), wxOK | wxCENTRE);
        m_uploadDialog->SetFocus();
        return false;
    }
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* node = registry ? registry->FindNodeByKind(kindMask) : nullptr;
    // A service the program has no node for ends here without a dialog.
    if (!node)
        return false;
    wxBusyCursor busy;
    const wxString title = wxGetTranslation(wxS("Upload to ")) + serviceName;
    // m_uploadDialog is still null while the dialog is being built, so the check above could not
    // stop a second click. Disabling the window keeps its buttons out of reach for that time.
    Disable();
    auto* dialog = new DlgUploadMedia(this, &m_shareList, node, logo, title, title, wxString());
    Enable();
    // A dialog that is not signed in was not shown and not stored, so it can be deleted on the
    // spot, and the next attempt starts afresh.
    if (!dialog->IsSignedIn()) {
        delete dialog;
        return false;
    }
    // Stored before the dialog is shown, so that an end reported from then on finds the pointer
    // set and clears it.
    m_uploadDialog = dialog;
    ShowOrDeleteFrame(dialog);
    return true;
}

void VDFrameMaker::OnUpload(wxCommandEvent& event)
{
    // An id in the bound range without a row in the table does nothing.
    for (const UploadService& service : kUploadServices) {
        if (service.id == event.GetId()) {
            OpenUploadDialog(service.kindMask, service.logo, wxGetTranslation(wxString(service.name)));
            return;
        }
    }
}

void VDFrameMaker::OnUploadFinished(wxCommandEvent& event)
{
    // Cleared whatever the outcome, so that another upload can start and Retranslate does not use
    // a dialog that has finished.
    m_uploadDialog = nullptr;
    // Only a result other than 0 is passed on to the parent. A clone is queued because
    // wxQueueEvent takes ownership, while the original belongs to the code that sent it.
    if (event.GetInt() != 0 && GetParent())
        wxQueueEvent(GetParent()->GetEventHandler(), event.Clone());
}

// ---------------------------------------------------------------------------
// Window

void VDFrameMaker::OnTab(wxCommandEvent& event)
{
    // The buttons' ids double as the names of the tabs.
    ShowTab(event.GetId());
}

void VDFrameMaker::OnStripSelection(wxCommandEvent& WXUNUSED(event))
{
    // Asked before the view gets the new photo, as that would replace the changed one. On Cancel
    // the strip has already moved, so it is set back to m_currentIndex, the photo still being
    // worked on.
    if (ConfirmSaveIfModified())
        ShowCurrentPhoto();
    else
        m_strip->SetSelection(m_currentIndex);
}

void VDFrameMaker::OnViewModified(wxCommandEvent& event)
{
    // The event carries 0 when the picture has no unsaved changes, which brings up the saved
    // notice; the next change hides it. The row is laid out again because a hidden label takes no
    // room.
    m_savedStatusText->Show(event.GetInt() == 0);
    m_savedStatusText->GetContainingSizer()->Layout();
}

void VDFrameMaker::OnCloseButton(wxCommandEvent& WXUNUSED(event))
{
    // False means not forced, so OnClose may still stop it when the user cancels.
    Close(false);
}

void VDFrameMaker::OnClose(wxCloseEvent& event)
{
    if (!ConfirmSaveIfModified()) {
        // Cancel keeps the window only when the close can be refused. Otherwise, as when the
        // system is shutting down, it goes on to close.
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    // Passes the event on to the default handling, which destroys the window; without it the
    // window would stay open.
    event.Skip();
}

void VDFrameMaker::Retranslate()
{
    PhotoWizardBase::Retranslate();
    // Only the labels change. The client data still holds the folder names, so they can be
    // translated again and LoadFrameCategory goes on finding the folders.
    for (unsigned i = 0; i < m_categoryChoice->GetCount(); ++i) {
        const auto* key = static_cast<wxStringClientData*>(m_categoryChoice->GetClientObject(i));
        m_categoryChoice->SetString(i, wxGetTranslation(key->GetData()));
    }
    if (m_uploadDialog)
        m_uploadDialog->Retranslate();
}

void VDFrameMaker::OnContentListUpdated(wxCommandEvent& event)
{
    PhotoWizardBase::OnContentListUpdated(event);
    // For a window opened with an empty list: the first photos to arrive are shown at once. When a
    // photo is already in the view it is left alone, with the changes made to it.
    if (!m_view->HasPhoto() && m_items && m_items->GetCount() > 0) {
        m_strip->SetSelection(0);
        ShowCurrentPhoto();
    }
}

bool OpenFrameMaker(ContentList* items, wxWindow* parent)
{
    // The frame floats above its parent, a style for which wxWidgets needs a parent, so that must
    // not be null. The title given here is not used, as the constructor takes its own from the
    // skin. ShowOrDeleteFrame takes charge of the new window and its result is passed back.
    return ShowOrDeleteFrame(new VDFrameMaker(parent, items, VDFrameMaker::ID_WINDOW, wxS("Frame Maker"), wxString(),
                                              wxDefaultPosition, wxSize(800, 600),
                                              wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                              wxS("Frame Maker")));
}
