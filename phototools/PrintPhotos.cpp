/*
 * Lets the user lay photos out on pages, look at the pages and print them. Two printouts share the
 * item list and are always given the same rows and columns: one draws the preview, the other goes
 * to the printer. Slider changes run through UpdateLayout, which goes back to the first page,
 * while paper and orientation changes run through FitPreview, which only reshapes the page. The
 * constructor needs its order: SetItems, Create, the printouts, the controls, and only then the
 * first layout.
 */
#include "phototools/PrintPhotos.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "phototools/PhotoPrintPreview.h"
#include "phototools/PhotoPrintout.h"
#include "ui/ControlsDocument.h"
#include "ui/PrintWithDialog.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

const wxString PAGE_CONTAINER = wxS("PrintBottomPanelPageRef");
const wxString SETTINGS_CONTAINER = wxS("PrintPhotos");
const wxString BUTTON_GRAPHIC = wxS("wiz_btn_bottom.png");

// A fixed label of the tool.
wxTrnspStaticText* Label(wxWindow* parent, const char* key, const wxString& container = wxS("Dialogs"))
{
    // The key is looked up at run time; one without a catalogue entry is shown as it stands.
    return new wxTrnspStaticText(parent, 5105, key, wxGetTranslation(key), container);
}

// wxEVENT_HANDLER_CAST needs a name for the handler's type. The event table uses it for the two
// slider entries, which are written out with wx__DECLARE_EVT1.
typedef void (wxEvtHandler::*VDSliderEventFunction)(VDSliderEvent&);

} // namespace

wxBEGIN_EVENT_TABLE(PrintPhotos, PhotoWizardBase)
    EVT_COMMAND(wxID_ANY, wxEVT_CONTENT_SELECTION_CHANGED, PrintPhotos::OnSelectionChanged)
    EVT_CHOICE(PrintPhotos::ID_PAPER, PrintPhotos::OnPaper)
    EVT_BUTTON(PrintPhotos::ID_PORTRAIT, PrintPhotos::OnPortrait)
    EVT_BUTTON(PrintPhotos::ID_LANDSCAPE, PrintPhotos::OnLandscape)
    EVT_BUTTON(PrintPhotos::ID_PREVIOUS_PAGE, PrintPhotos::OnPreviousPage)
    EVT_BUTTON(PrintPhotos::ID_NEXT_PAGE, PrintPhotos::OnNextPage)
    EVT_BUTTON(PrintPhotos::ID_PRINT_ALL, PrintPhotos::OnPrintAll)
    EVT_BUTTON(PrintPhotos::ID_PRINT, PrintPhotos::OnPrint)
    EVT_BUTTON(wxID_CANCEL, PrintPhotos::OnCloseButton)
    wx__DECLARE_EVT1(wxEVT_VDSLIDER_CHANGED, PrintPhotos::ID_ROWS,
                     wxEVENT_HANDLER_CAST(VDSliderEventFunction, PrintPhotos::OnRowsChanged))
    wx__DECLARE_EVT1(wxEVT_VDSLIDER_CHANGED, PrintPhotos::ID_COLUMNS,
                     wxEVENT_HANDLER_CAST(VDSliderEventFunction, PrintPhotos::OnColumnsChanged))
wxEND_EVENT_TABLE()

PrintPhotos::PrintPhotos(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                         const wxString& name)
{
    // Only the print data is set here; the orientation buttons don't exist yet and are latched at
    // the end of the constructor.
    m_printData.SetOrientation(wxLANDSCAPE);
    m_previousGraphic = wxS("btn_previous.png");
    m_nextGraphic = wxS("btn_next.png");
    // The two names above stay in force when there is no skin, no such container or no such
    // attribute.
    if (const ControlsDocument* skin = GetControlsDocument()) {
        if (const wxXmlNode* page = skin->FindContainer(PAGE_CONTAINER)) {
            m_previousGraphic = page->GetAttribute(wxS("page_btn_prev"), m_previousGraphic);
            m_nextGraphic = page->GetAttribute(wxS("page_btn_next"), m_nextGraphic);
        }
    }

    SetItems(items, 1, true);
    // When Create refuses, the printouts and controls stay null. Handlers that can run without
    // them test for that.
    if (!Create(parent, id, title, translatedTitle, position, size, style, name))
        return;
    EnableStripEditing();
    // Separate objects, so that limiting the printing one to a single page never touches what the
    // preview shows.
    m_printPrintout = std::make_unique<PhotoPrintout>();
    m_previewPrintout = std::make_unique<PhotoPrintout>();
    m_previewPrintout->SetPreview(true);

    // The printouts must exist by now, since the preview is built with a pointer to one of them.
    BuildWindow();
    // The page column, the settings and the bottom bar need more than the
    // size asked for: never less than they need.
    m_sizer->SetSizeHints(this);
    const wxSize fitted = GetSize();
    // Takes the larger value for each side: fitted 700 x 450 with 640 x 480 asked for gives 700 x
    // 480.
    SetSize(wxSize(std::max(fitted.x, size.x), std::max(fitted.y, size.y)));
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    SetFocus();
    ResetLayout();
    m_strip->SetContextMenuName(wxS("ContextPrint"));
    // Needed although the print data is landscape already: this latches the button, and FitPreview
    // goes by the buttons.
    SetOrientation(wxLANDSCAPE);
}

// Defined here because the header only declares PhotoPrintout, and the unique_ptr members need the
// full type to delete it.
PrintPhotos::~PrintPhotos() = default;

void PrintPhotos::BuildWindow()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    m_sizer->Add(outer, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(row, 1, wxEXPAND);
    m_previewColumn = new wxBoxSizer(wxVERTICAL);
    m_previewColumn->SetMinSize(350, 350);
    // The 1 x 1 size is only a start; the sizer and the ratio set in FitPreview decide the real
    // one. The preview borrows the printout, which the frame owns.
    m_preview = new PhotoPrintPreview(this, ID_PREVIEW, m_previewPrintout.get(), wxDefaultPosition, wxSize(1, 1),
                                      wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxS("control"));
    if (const ControlsDocument* skin = GetControlsDocument()) {
        const wxColour background = skin->GetColour(wxS("PrintPreview"), wxS("BackgroundColor"));
        if (background.IsOk())
            m_preview->SetBackgroundColour(background);
    }
    // Shaped: every layout keeps the page's proportions, as large as the
    // column allows, centred.
    m_previewColumn->Add(m_preview, 1, wxSHAPED | wxALIGN_CENTER);
    row->Add(m_previewColumn, 1, wxEXPAND);
    row->Add(BuildSettings(), 0, wxEXPAND);

    outer->Add(BuildBottomBar(), 0, wxEXPAND);
    SetDefaultButtons(0, wxID_CANCEL, true);
    Layout();
}

wxSizer* PrintPhotos::BuildSettings()
{
    auto* settings = new VDBitmapSizer(wxVERTICAL, this, wxS("PrintRightPanel"));
    settings->Add(new wxTrnspStaticText(this, 5105, wxS("Print settings"), _("Print settings"), wxS("DialogsTitle")),
                  0, wxTOP | wxLEFT | wxRIGHT, 10);

    const ControlsDocument* skin = GetControlsDocument();
    // Adds a caption with its value and, below it, the slider from the skin. The value label is
    // made in any case and handed back through the reference.
    const auto addSlider = [&](const char* label, wxWindowID valueId, const wxString& element,
                               wxTrnspStaticText*& value) -> VDSlider* {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(Label(this, label), 0, wxALIGN_CENTER_VERTICAL);
        value = new wxTrnspStaticText(this, valueId, wxS("1"), wxS("1"), wxS("Dialogs"));
        line->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        settings->Add(line, 0, wxTOP | wxLEFT | wxRIGHT, 10);
        // Null without a skin or when the skin yields no slider, so m_rows and m_columns must be
        // tested before use; UpdateLayout then counts 1.
        VDSlider* slider = skin ? skin->CreateSlider(SETTINGS_CONTAINER, element, this) : nullptr;
        if (slider)
            settings->Add(slider, 0, wxLEFT | wxRIGHT, 10);
        return slider;
    };
    m_rows = addSlider("Number of rows:", ID_ROWS_VALUE, wxS("NumRows"), m_rowsValue);
    m_columns = addSlider("Number of columns:", ID_COLUMNS_VALUE, wxS("NumCols"), m_columnsValue);

    wxBitmap separator;
    LoadSkinBitmap(separator, FindSkinGraphic(wxS("separator_edit.png")));
    // Without a loaded bitmap the separator is simply left out.
    if (separator.IsOk()) {
        settings->Add(new wxStaticBitmap(this, wxID_ANY, separator, wxDefaultPosition, wxDefaultSize, 0,
                                         wxS("staticBitmap")),
                      0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 10);
    }

    auto* grid = new wxFlexGridSizer(3, 2, 5, 5);
    grid->Add(Label(this, "Paper size:"), 0, wxALIGN_CENTER_VERTICAL);
    m_paper = new wxChoice(this, ID_PAPER, wxDefaultPosition, wxSize(150, -1), 0, nullptr, 0, wxDefaultValidator,
                           wxS("choice"));
    grid->Add(m_paper, 0, wxALIGN_CENTER_VERTICAL);
    FillPaperChoice();
    // Setting a selection from code sends no choice event, so OnPaper does not run and the print
    // data has to be set separately.
    SelectPaper(wxPAPER_A4);
    m_printData.SetPaperId(wxPAPER_A4);

    grid->Add(Label(this, "Orientation:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* orientation = new wxBoxSizer(wxHORIZONTAL);
    m_landscape = new XMLBitmapButton(this, ID_LANDSCAPE, wxS("btn_landscape.png"), wxDefaultPosition,
                                      wxS("TimeLine"));
    m_portrait = new XMLBitmapButton(this, ID_PORTRAIT, wxS("btn_portrait.png"), wxDefaultPosition, wxS("TimeLine"));
    m_landscape->SetToolTipKey(wxS("Landscape"));
    m_portrait->SetToolTipKey(wxS("Portrait"));
    orientation->Add(m_landscape, 0, wxRIGHT, 5);
    orientation->Add(m_portrait, 0);
    grid->Add(orientation, 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(grid, 0, wxALL, 10);
    return settings;
}

wxSizer* PrintPhotos::BuildBottomBar()
{
    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    auto* navigation = new VDBitmapSizer(wxHORIZONTAL, this, PAGE_CONTAINER);
    // Kept so that the page labels can be laid out again when their numbers change width.
    m_navigation = navigation;
    navigation->Add(new XMLBitmapButton(this, ID_PREVIOUS_PAGE, m_previousGraphic, wxDefaultPosition,
                                        wxS("TimeLine")),
                    0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    navigation->Add(Label(this, "Page", PAGE_CONTAINER), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_currentPage = new wxTrnspStaticText(this, ID_CURRENT_PAGE, wxS("0"), wxS("0"), PAGE_CONTAINER);
    navigation->Add(m_currentPage, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    navigation->Add(Label(this, "of", PAGE_CONTAINER), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_pageCount = new wxTrnspStaticText(this, ID_PAGE_COUNT, wxS("0"), wxS("0"), PAGE_CONTAINER);
    navigation->Add(m_pageCount, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    navigation->Add(new XMLBitmapButton(this, ID_NEXT_PAGE, m_nextGraphic, wxDefaultPosition, wxS("TimeLine")), 0,
                    wxALIGN_CENTER_VERTICAL);
    bar->Add(navigation, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    // Takes up the free width, which pushes the three buttons to the right edge.
    bar->AddStretchSpacer(1);

    const wxString dialogs = wxS("Dialogs");
    bar->Add(new XMLBitmapButton(this, ID_PRINT_ALL, BUTTON_GRAPHIC, wxS("Print all"), _("Print all"), dialogs), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bar->Add(new XMLBitmapButton(this, ID_PRINT, BUTTON_GRAPHIC, wxS("Print"), _("Print"), dialogs), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bar->Add(new XMLBitmapButton(this, wxID_CANCEL, BUTTON_GRAPHIC, wxS("Close"), _("Close"), dialogs), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return bar;
}

void PrintPhotos::FillPaperChoice()
{
    m_paper->Clear();
    // An entry's index in the control equals its index in the paper database. SelectPaper and
    // OnPaper depend on that, so the control must not be sorted or filtered. Clearing it has also
    // dropped the selection, which the caller has to set again.
    for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i)
        m_paper->Append(wxThePrintPaperDatabase->Item(i)->GetName());
    // At least its 150 pixels, and as wide as its longest name, which would
    // be cut otherwise.
    m_paper->InvalidateBestSize();
    m_paper->SetMinSize(wxSize(std::max(150, m_paper->GetBestSize().x), -1));
}

void PrintPhotos::SelectPaper(wxPaperSize paper)
{
    for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
        // A paper that isn't in the database leaves the selection as it was.
        if (wxThePrintPaperDatabase->Item(i)->GetId() == paper) {
            m_paper->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

void PrintPhotos::SetOrientation(wxPrintOrientation orientation)
{
    // The buttons come first because FitPreview, called last, reads the orientation from them and
    // not from the print data.
    m_landscape->SetSelected(orientation == wxLANDSCAPE);
    m_portrait->SetSelected(orientation == wxPORTRAIT);
    m_printData.SetOrientation(orientation);
    FitPreview();
}

void PrintPhotos::FitPreview()
{
    if (!m_preview || !m_previewColumn)
        return;
    const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(m_printData.GetPaperId());
    // Paper sizes are in tenths of a millimetre, so the fallback for an unknown paper is A4, 210 x
    // 297 mm.
    wxSize page = paper ? paper->GetSize() : wxSize(2100, 2970);
    // Turns the sheet when its long side disagrees with the latched button. A4 is 2100 x 2970;
    // with landscape latched it becomes 2970 x 2100, and with portrait it stays. A square sheet is
    // never turned.
    if ((page.x > page.y && m_portrait->IsSelected()) || (page.y > page.x && m_landscape->IsSelected()))
        page = wxSize(page.y, page.x);
    // The ratio has to be set before the Layout call below, which applies it to the shaped item.
    if (wxSizerItem* item = m_previewColumn->GetItem(m_preview))
        item->SetRatio(page.x, page.y);
    m_previewColumn->Layout();
    m_preview->Refresh();
}

void PrintPhotos::ResetLayout()
{
    // Back to one photo per page. This also runs after a list or language change, so the rows and
    // columns the user had chosen are lost then.
    if (m_rows)
        m_rows->SetValue(1);
    if (m_columns)
        m_columns->SetValue(1);
    m_rowsValue->SetLabel(wxS("1"));
    m_columnsValue->SetLabel(wxS("1"));
    // Both printouts get the list again, since it may have changed since the last call.
    m_printPrintout->SetItems(m_items);
    m_previewPrintout->SetItems(m_items);
    UpdateLayout();
}

void PrintPhotos::UpdateLayout()
{
    const int columns = m_columns ? m_columns->GetValue() : 1;
    const int rows = m_rows ? m_rows->GetValue() : 1;
    // Both must get the same grid, or the printed pages would differ from the preview.
    for (PhotoPrintout* printout : {m_printPrintout.get(), m_previewPrintout.get()}) {
        printout->SetColumns(columns);
        printout->SetRows(rows);
    }
    const bool hasPhotos = m_items && m_items->GetCount() > 0;
    // Without a valid first page, the preview keeps its page number and the label below shows 0 if
    // there are no photos.
    if (m_previewPrintout->IsPageValid(1))
        m_preview->SetPage(1);
    m_currentPage->SetLabel(hasPhotos ? wxS("1") : wxS("0"));
    m_pageCount->SetLabel(wxString::Format(wxS("%d"), m_previewPrintout->GetPageCount()));
    m_preview->Refresh();
    m_navigation->Layout();
}

void PrintPhotos::ShowCurrentPage()
{
    // The number is read back from the preview, so the label follows the page it really holds,
    // also when a step to another page was not taken.
    m_currentPage->SetLabel(wxString::Format(wxS("%d"), m_preview->GetCurrentPage()));
    m_navigation->Layout();
}

void PrintPhotos::ShowPageOfItem(int index)
{
    // Pages count from 1 and items from 0. With 2 rows and 3 columns a page holds 6: index 5 gives
    // (5 + 6) / 6 = 1, index 6 gives 12 / 6 = 2. The result depends on the preview printout having
    // the current rows and columns.
    const int perPage = m_previewPrintout->GetRows() * m_previewPrintout->GetColumns();
    m_preview->SetPage((index + perPage) / perPage);
    ShowCurrentPage();
}

void PrintPhotos::PrintPages(bool all)
{
    // Without photos there is no page: the printer would report a failure
    // or print a blank sheet.
    if (!m_items || m_items->GetCount() == 0)
        return;
    // The latched button decides, and the print data is brought into line with it before the
    // dialog opens.
    const wxPrintOrientation orientation = m_portrait->IsSelected() ? wxPORTRAIT : wxLANDSCAPE;
    m_printData.SetOrientation(orientation);
    // -1 stands for all pages. Each way out below this point sets it back to -1, so the limit
    // holds for one print run only; a new early return must do the same.
    m_printPrintout->SetSinglePage(all ? -1 : m_preview->GetCurrentPage());
    // The preview draws thumbnails held from before: a photo whose file is
    // gone or damaged since would print as a blank cell.
    wxString failure;
    if (!m_printPrintout->CanReadPhotos(failure)) {
        m_printPrintout->SetSinglePage(-1);
        ShowMessageBox(failure + wxS(" ") + _("Nothing was printed."), _("Print"), wxOK | wxICON_ERROR, this);
        return;
    }
    // The dialog works on a copy, so the tool keeps its own settings when nothing was printed.
    wxPrintData chosen = m_printData;
    const bool printed = SendToPrinter(*m_printPrintout, chosen);
    m_printPrintout->SetSinglePage(-1);
    if (!printed)
        return;
    // Stored before the two calls below, because SetOrientation refits the preview and FitPreview
    // takes the paper from m_printData.
    m_printData = chosen;
    SelectPaper(m_printData.GetPaperId());
    SetOrientation(m_printData.GetOrientation() == wxPORTRAIT ? wxPORTRAIT : wxLANDSCAPE);
}

bool PrintPhotos::SendToPrinter(PhotoPrintout& printout, wxPrintData& data)
{
    return PrintWithDialog(this, printout, data);
}

void PrintPhotos::Retranslate()
{
    PhotoWizardBase::Retranslate();
    // The base can call this for a language change while the settings have not been built.
    if (!m_paper)
        return;
    // The index stays good across the refill because the database keeps its order; only the names
    // are translated anew.
    const int selected = m_paper->GetSelection();
    FillPaperChoice();
    m_paper->SetSelection(selected);
    ResetLayout();
    Refresh();
}

void PrintPhotos::OnContentListUpdated(wxCommandEvent& event)
{
    PhotoWizardBase::OnContentListUpdated(event);
    // The event can arrive at a frame whose controls were not built.
    if (!m_preview)
        return;
    // This runs for every such event once the preview exists, also for those the base passes over
    // when it updates the title.
    ResetLayout();
    Refresh();
}

void PrintPhotos::OnSelectionChanged(wxCommandEvent& event)
{
    // The event's integer is the index of the item in the strip.
    ShowPageOfItem(event.GetInt());
}

void PrintPhotos::OnPaper(wxCommandEvent&)
{
    const int selected = m_paper->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // Works by index, relying on the order FillPaperChoice keeps.
    m_printData.SetPaperId(wxThePrintPaperDatabase->Item(static_cast<size_t>(selected))->GetId());
    FitPreview();
}

void PrintPhotos::OnPortrait(wxCommandEvent&)
{
    SetOrientation(wxPORTRAIT);
}

void PrintPhotos::OnLandscape(wxCommandEvent&)
{
    SetOrientation(wxLANDSCAPE);
}

void PrintPhotos::OnPreviousPage(wxCommandEvent&)
{
    m_preview->PreviousPage();
    ShowCurrentPage();
}

void PrintPhotos::OnNextPage(wxCommandEvent&)
{
    m_preview->NextPage();
    ShowCurrentPage();
}

void PrintPhotos::OnPrintAll(wxCommandEvent&)
{
    PrintPages(true);
}

void PrintPhotos::OnPrint(wxCommandEvent&)
{
    PrintPages(false);
}

void PrintPhotos::OnCloseButton(wxCommandEvent&)
{
    // A frame, unlike a dialog, does not close by itself on wxID_CANCEL. Close goes through the
    // base's OnClose, which gives the focus back to the parent.
    Close();
}

void PrintPhotos::OnRowsChanged(VDSliderEvent& event)
{
    // The label takes its number from the event, while UpdateLayout reads both sliders afresh and
    // shows the first page again.
    m_rowsValue->SetLabel(wxString::Format(wxS("%d"), event.GetValue()));
    UpdateLayout();
}

void PrintPhotos::OnColumnsChanged(VDSliderEvent& event)
{
    m_columnsValue->SetLabel(wxString::Format(wxS("%d"), event.GetValue()));
    UpdateLayout();
}
