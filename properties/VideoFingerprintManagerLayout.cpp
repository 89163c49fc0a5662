// The video panel's window: the current tags and cover on the left; on the
// right the search, its progress, the result list and one result's details,
// at most one of them shown.

#include "properties/VideoFingerprintManager.h"

#include "core/GraphicsFolder.h"
#include "ui/ControlsDocument.h"
#include "ui/TakeTurns.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/xml/xml.h>

namespace {

// The labels made by Label() share this id, so a search by id cannot tell them apart. The ones
// that change later are reached through member pointers.
const int kLabelId = 5105;
const wxString kLeft = wxS("FingerprintLeft");
const wxString kRight = wxS("FingerprintRight");
const wxString kTitle = wxS("DialogsTitle");
const int kGroupTextWidth = 220;

// The key is passed twice: as it stands, and translated as the text to show. Callers therefore
// pass the untranslated English string, and the parent window owns the label.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container,
                         const wxSize& size = wxDefaultSize, long style = 0)
{
    return new wxTrnspStaticText(parent, kLabelId, key, wxGetTranslation(key), container, wxDefaultPosition, size,
                                 style, wxS("staticText"));
}

// An empty edit box in the left column's look. The style argument makes the multi-line form; the
// id matters just for boxes whose events are routed.
XMLTextCtrl* Box(wxWindow* parent, wxWindowID id = wxID_ANY, long style = 0)
{
    return new XMLTextCtrl(parent, id, wxString(), kLeft, wxDefaultPosition, wxDefaultSize, style,
                           wxDefaultValidator, wxS("text"));
}

// Without a graphics folder the bare name comes back unchanged, so callers get a usable argument
// either way and need no check of their own.
wxString Graphic(const wxString& name)
{
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    return folder ? folder->FindGraphicsFile(name) : name;
}

} // namespace

// The order matters. The outer sizer must be set, as it is used unchecked. The left column comes
// before the right, which measures the title and year boxes. The bitmap sizer handlers are pushed
// once both columns exist.
void VideoFingerprintManager::CreateControls()
{
    wxWindow* host = GetParent();
    auto* scrolled = new wxScrolledWindow(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                          wxS("panel"));
    // A horizontal rate of 0 turns sideways scrolling off; vertically the panel moves in steps of
    // 5 pixels.
    scrolled->SetScrollRate(0, 5);
    SetPanel(scrolled);
    m_outerSizer->Add(scrolled, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    scrolled->SetSizer(row);
    BuildLeftColumn(scrolled, row);
    BuildRightPanes(scrolled, row);
    PushBitmapSizerHandlers(scrolled);
    m_outerSizer->Layout();
    RefreshPanel();
}

// Stacks the cover with its two buttons, a grid of one-line fields and a grid of expandable
// fields. Fills the box members and m_fields, which the rest of the panel reads and writes.
void VideoFingerprintManager::BuildLeftColumn(wxScrolledWindow* scrolled, wxBoxSizer* row)
{
    auto* left = new VDBitmapSizer(wxVERTICAL, scrolled, kLeft);
    left->Add(Label(scrolled, wxS("Current video tags"), kTitle), 0, wxLEFT, 105);
    left->AddSpacer(10);

    auto* coverFrame = new VDBitmapSizer(wxVERTICAL, scrolled, wxS("VideoFingerprintCover"));
    m_currentCover = new wxStaticBitmap(scrolled, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                        wxSize(kCoverWidth, kCoverHeight), 0, wxS("staticBitmap"));
    // There is no bitmap yet, so the minimum size holds the 92 by 120 box open in the layout.
    m_currentCover->SetMinSize(wxSize(kCoverWidth, kCoverHeight));
    m_currentCover->SetBackgroundColour(coverFrame->GetBackgroundColour());
    coverFrame->Add(m_currentCover, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 10);
    auto* coverButtons = new wxBoxSizer(wxHORIZONTAL);
    // Both cover buttons use the same graphic; they differ in caption and in id, and the id
    // decides what a click does.
    coverButtons->Add(new XMLBitmapButton(scrolled, ID_SELECT_COVER, wxS("btn_changecover_small.png"), wxS("Select"),
                                          _("Select"), kLeft));
    coverButtons->Add(new XMLBitmapButton(scrolled, ID_DELETE_COVER, wxS("btn_changecover_small.png"), wxS("Delete"),
                                          _("Delete"), kLeft),
                      0, wxLEFT, 3);
    coverFrame->Add(coverButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 3);
    left->Add(coverFrame, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);

    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    // Two columns, 2 pixels between rows and 10 between columns. With the label column at its
    // minimum of 100, the boxes start at 110. The second column takes the spare width.
    auto* grid = new wxFlexGridSizer(2, 2, 10);
    grid->AddGrowableCol(1);
    auto addRow = [&](wxFlexGridSizer* to, const wxString& label, wxSizer* cell, wxWindow* box, bool first) {
        wxTrnspStaticText* text = Label(scrolled, label, kLeft);
        // A flex grid column is as wide as its widest item, so a minimum on one label sets the
        // width for the whole column. A longer translated label can still widen it.
        if (first)
            text->SetMinSize(wxSize(100, -1));
        to->Add(text, 0, labelFlags);
        if (box)
            to->Add(box, 1, wxEXPAND);
        else
            to->Add(cell, 1, wxEXPAND);
    };
    // The boxes are created in the order they are shown, because the Tab key follows the order of
    // creation among siblings.
    m_titleBox = Box(scrolled, ID_TITLE);
    m_yearBox = Box(scrolled);
    m_ratingBox = Box(scrolled);
    // Rating and duration are shown but cannot be typed into; code can still set their text.
    m_ratingBox->Disable();
    m_durationBox = Box(scrolled);
    m_durationBox->Disable();
    m_genreBox = Box(scrolled);
    addRow(grid, wxS("Video title:"), nullptr, m_titleBox, true);
    addRow(grid, wxS("Year:"), nullptr, m_yearBox, false);
    addRow(grid, wxS("Rating (MPAA):"), nullptr, m_ratingBox, false);
    addRow(grid, wxS("Duration:"), nullptr, m_durationBox, false);
    addRow(grid, wxS("Genre:"), nullptr, m_genreBox, false);
    left->Add(grid, 0, wxEXPAND);

    // This grid sizes its columns apart from the one above, so its labels ask for the width of 100
    // again to keep the two sets of boxes in line.
    auto* fields = new wxFlexGridSizer(2, 2, 10);
    fields->AddGrowableCol(1);
    // Indexed by the FIELD_ enum, so the order must match it: labels[3], "Cast:", belongs to
    // FIELD_CAST. A new field needs its label at the same position.
    const wxString labels[FIELD_COUNT] = {wxS("Directors:"), wxS("Producers:"), wxS("Description:"), wxS("Cast:"),
                                          wxS("Chapters:")};
    for (int i = 0; i < FIELD_COUNT; ++i) {
        // The field's expandId must be set before this runs: the struct gives it no default, and
        // both button ids below are derived from it.
        ExpandableField& field = m_fields[i];
        // The short and the long form take turns in a holder.
        wxPanel* holder = CreateTurnHolder(scrolled, wxHORIZONTAL);
        // The holder is a window of its own and would otherwise show its own colour against the
        // column's background.
        holder->SetBackgroundColour(left->GetBackgroundColour());
        wxSizer* cell = holder->GetSizer();
        auto* boxes = new wxBoxSizer(wxVERTICAL);
        // Both forms sit in one sizer. A hidden window takes no room there, so the long form
        // replaces the short one in place. The field starts collapsed, with the long form and its
        // collapse button hidden.
        field.box = Box(holder);
        field.text = Box(holder, wxID_ANY, wxTE_MULTILINE);
        field.text->Hide();
        boxes->Add(field.box, 0, wxEXPAND);
        boxes->Add(field.text, 0, wxEXPAND);
        cell->Add(boxes, 1, wxEXPAND);
        field.expand = new XMLBitmapButton(holder, field.expandId, wxS("btn_extend_field.png"), wxDefaultPosition,
                                           wxS("TimeLine"));
        // The collapse id is the expand id plus one, for example 1012 and 1013 for the producers.
        // The id enum has to keep these pairs adjacent, even before odd.
        field.collapse = new XMLBitmapButton(holder, field.expandId + 1, wxS("btn_collapse_field.png"),
                                             wxDefaultPosition, wxS("TimeLine"));
        field.collapse->Hide();
        cell->Add(field.expand, 0, wxALIGN_TOP | wxLEFT, 2);
        cell->Add(field.collapse, 0, wxALIGN_TOP | wxLEFT, 2);
        // Each of the four controls can be shown or hidden by a toggle, so each is registered. The
        // casts give the list one element type, which it could not deduce from text boxes and
        // buttons.
        for (wxWindow* turn : {static_cast<wxWindow*>(field.box), static_cast<wxWindow*>(field.text),
                               static_cast<wxWindow*>(field.expand), static_cast<wxWindow*>(field.collapse)})
            LayOutHolderOnShow(turn);
        // Aligned to the top, so the label stays beside the first line when the field grows; the 3
        // pixels bring it nearer the text's height.
        fields->Add(Label(scrolled, labels[i], kLeft, wxSize(100, -1)), 0, wxALIGN_RIGHT | wxALIGN_TOP | wxTOP, 3);
        fields->Add(holder, 1, wxEXPAND);
    }
    left->Add(fields, 0, wxEXPAND | wxTOP, 2);
    // Proportion 1 here against 0 for the right-hand holder: extra window width goes to the tag
    // boxes.
    row->Add(left, 1, wxEXPAND);
}

// Null without a skin as well as without the element, so callers have one case to test.
wxXmlNode* VideoFingerprintManager::SearchElement() const
{
    ControlsDocument* skin = GetControlsDocument();
    return skin ? skin->FindContainer(wxS("VideoFingerprint"), wxS("Search")) : nullptr;
}

// Here -1 means "not read yet". A result of 0 is kept too, so a skin without a margin is not
// searched again on the next call.
int VideoFingerprintManager::SearchMargin()
{
    // A skin without the attribute, or without the element, sets no margin.
    if (m_margin == -1) {
        long margin = 0;
        wxXmlNode* element = SearchElement();
        // ToLong succeeds only if the whole text is a number: "12" gives 12, while "12px" fails
        // and gives 0.
        m_margin = element && element->GetAttribute(wxS("Margin")).ToLong(&margin) ? static_cast<int>(margin) : 0;
    }
    return m_margin;
}

// Called for the results pane and for the search pane, so the search panel, field and button ids
// each exist twice in the window. Look them up from the pane, not from the window. Without the
// skin's search element the pane gets no row and no hint.
void VideoFingerprintManager::CreateSearchRow(wxWindow* parent, wxSizer* sizer, bool withHint)
{
    wxXmlNode* element = SearchElement();
    if (!element)
        return;
    auto* panel = new wxPanel(parent, ID_SEARCH_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    const int margin = SearchMargin();
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    // The document needs no null check here, since the element just found came from it. The skin
    // decides what goes into the panel.
    GetControlsDocument()->CreateSearchGroup(panel, element);
    searchRow->Add(panel, 1, wxEXPAND);
    searchRow->Add(new XMLBitmapButton(parent, ID_SEARCH, wxS("btn_search.png"), wxS("Search"), _("Search"), kRight),
                   0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    sizer->Add(searchRow, 0, wxEXPAND | wxLEFT, margin);
    sizer->Add(5, 20);
    if (withHint) {
        // Just one of the two calls asks for the hint, so the member refers to the search pane's
        // label and is not overwritten.
        m_searchHintLabel = Label(parent, wxS("Please enter the title of movie and hit the Search button"),
                                  wxS("Dialogs"), wxSize(-1, 40));
        sizer->Add(m_searchHintLabel, 0, wxEXPAND | wxLEFT, margin);
        sizer->Add(5, 5);
    }
    // The search starts at this pane, so it finds the field just created and not its twin in the
    // other pane. A skin that defines no such field leaves nothing to bind.
    if (wxWindow* field = parent->FindWindow(ID_SEARCH_FIELD)) {
        // Enter must reach the field's handler rather than the dialog's
        // default button.
        field->SetWindowStyleFlag((field->GetWindowStyleFlag() & ~(wxBORDER_MASK | wxVSCROLL)) | wxBORDER_NONE |
                                  wxWANTS_CHARS);
        // The handler captures the window and not the manager, so it does not touch the manager
        // when a key arrives.
        wxWindow* window = GetParent();
        field->Bind(wxEVT_CHAR, [window](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_RETURN) {
                // Skipping lets ordinary characters reach the field; without it nothing could be
                // typed.
                event.Skip();
                return;
            }
            // Enter becomes the same event a click on the search button sends, so both take one
            // path. It is posted, which copies the event and runs the search after this key
            // handler has returned.
            wxCommandEvent search(wxEVT_BUTTON, ID_SEARCH);
            wxPostEvent(window, search);
        });
    }
}

// Builds the four panes in one holder and leaves them hidden; a later call chooses which one
// shows. The left column must exist already, because the title and year boxes give the heights
// used here.
void VideoFingerprintManager::BuildRightPanes(wxScrolledWindow* scrolled, wxBoxSizer* row)
{
    // The panes take turns in a holder that stays shown.
    wxPanel* holder = CreateTurnHolder(scrolled, wxVERTICAL);
    wxSizer* turns = holder->GetSizer();
    auto makePane = [holder]() {
        auto* pane = new wxPanel(holder, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                 wxS("panel"));
        auto* frame = new VDBitmapSizer(wxVERTICAL, pane, kRight);
        // The pane takes ownership of its sizer; the pointer returned beside it is for filling it.
        pane->SetSizer(frame);
        return std::make_pair(pane, frame);
    };

    // The result list.
    auto [results, resultsFrame] = makePane();
    m_resultsPane = results;
    const int margin = SearchMargin();
    m_resultsTitleLabel = Label(results, wxS("Rovi search results"), wxS("FingerprintTtl"));
    resultsFrame->Add(m_resultsTitleLabel, 0, wxLEFT, margin);
    resultsFrame->AddSpacer(10);
    CreateSearchRow(results, resultsFrame, false);
    m_showAllCheck = new XMLCheckBox(results, ID_SHOW_ALL, wxS("Show all releases"), _("Show all releases"), kRight);
    resultsFrame->Add(m_showAllCheck, 0, wxLEFT, margin);
    resultsFrame->AddSpacer(5);
    m_resultsWindow = new wxScrolledWindow(results, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    m_resultsWindow->SetScrollRate(0, 5);
    // As wide as its groups, and as high as the column leaves it: it scrolls.
    m_resultsWindow->SetMinSize(wxSize(-1, 100));
    m_resultsWindow->SetBackgroundColour(resultsFrame->GetBackgroundColour());
    m_resultsSizer = new wxBoxSizer(wxVERTICAL);
    m_resultsWindow->SetSizer(m_resultsSizer);
    resultsFrame->Add(m_resultsWindow, 1, wxEXPAND | wxLEFT, margin);

    // One result's details.
    auto [details, detailsFrame] = makePane();
    m_detailsPane = details;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* graphics = skin ? skin->FindContainer(kRight, wxS("ButtonGraphics")) : nullptr;
    // The fallback name covers both a skin without the container and a container without the
    // attribute.
    const wxString copyGraphic =
        graphics ? graphics->GetAttribute(wxS("ApplyAll"), wxS("amg_fp_btn_applyall.png")) : wxS("amg_fp_btn_applyall.png");
    top->Add(new XMLBitmapButton(details, ID_COPY_TAGS, Graphic(copyGraphic), wxS("Copy tags"), _("Copy tags"),
                                 wxS("ApplyButtons")),
             0, wxLEFT, 20);
    top->Add(Label(details, wxS("Rovi video tags"), kTitle), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
    detailsFrame->Add(top, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    // Taken from the left column's title box, so the choice and the field labels here get the same
    // height as the boxes there.
    const int boxHeight = m_titleBox->GetBestSize().GetHeight();
    m_resultChoice = new XMLChoice(details, ID_RESULT_CHOICE, wxDefaultPosition, wxSize(210, boxHeight),
                                   wxArrayString(), kLeft, 0, wxDefaultValidator, wxS("choice"));
    column->Add(m_resultChoice);
    auto* coverFrame = new VDBitmapSizer(wxVERTICAL, details, wxS("VideoFingerprintCover"));
    m_detailsCover = new wxStaticBitmap(details, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                        wxSize(kCoverWidth, kCoverHeight), 0, wxS("staticBitmap"));
    m_detailsCover->SetMinSize(wxSize(kCoverWidth, kCoverHeight));
    m_detailsCover->SetBackgroundColour(coverFrame->GetBackgroundColour());
    coverFrame->Add(m_detailsCover, 0, wxLEFT | wxRIGHT, 10);
    auto* navigation = new wxBoxSizer(wxHORIZONTAL);
    m_previousButton = new XMLBitmapButton(details, ID_PREVIOUS_RESULT, wxS("amg_fp_btn_previous.png"),
                                           wxDefaultPosition, wxS("TimeLine"));
    m_positionLabel = Label(details, wxString(), kRight);
    m_nextButton = new XMLBitmapButton(details, ID_NEXT_RESULT, wxS("amg_fp_btn_next.png"), wxDefaultPosition,
                                       wxS("TimeLine"));
    navigation->Add(m_previousButton);
    navigation->Add(m_positionLabel, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    navigation->Add(m_nextButton);
    coverFrame->Add(navigation, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 10);
    column->Add(coverFrame);
    m_navigationSizer = navigation;
    m_detailsCoverSizer = coverFrame;
    const int yearHeight = m_yearBox->GetBestSize().GetHeight();
    // Creates the four labels from top to bottom and stores each through its member's address.
    // Without automatic resizing they keep their width of 210 when a text is set.
    for (wxTrnspStaticText** label : {&m_detailYear, &m_detailRating, &m_detailDuration, &m_detailGenre}) {
        *label = Label(details, wxString(), kRight, wxSize(210, yearHeight), wxST_NO_AUTORESIZE);
        column->Add(*label, 0, wxTOP, 2);
    }
    // The fields follow the order of m_fields. Each gets a label and a read-only text in
    // neighbouring places; the text starts hidden and takes no room until shown.
    for (ExpandableField& field : m_fields) {
        field.detailLabel = Label(details, wxString(), kRight, wxSize(220, boxHeight), wxST_NO_AUTORESIZE);
        field.detailText = new XMLTextCtrl(details, wxID_ANY, wxString(), kRight, wxDefaultPosition, wxDefaultSize,
                                           wxTE_MULTILINE | wxTE_READONLY | wxNO_BORDER, wxDefaultValidator,
                                           wxS("text"));
        field.detailText->Hide();
        column->Add(field.detailLabel);
        column->Add(field.detailText);
        column->AddSpacer(1);
    }
    detailsFrame->Add(column, 1, wxEXPAND | wxLEFT, 15);

    // The search's progress.
    auto [progress, progressFrame] = makePane();
    m_progressPane = progress;
    progressFrame->Add(Label(progress, wxS("Retrieving tags from Rovi..."), kTitle), 0, wxALIGN_CENTER_HORIZONTAL);
    // Created in two steps. When Create fails, no parent window owns the control, so it is deleted
    // by hand and the pointer cleared. Code that uses m_animation must allow for null.
    m_animation = new VDAnimateCtl;
    if (m_animation->Create(progress, wxID_ANY, Graphic(wxS("animation_progress_16.png")), 16)) {
        progressFrame->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 10);
    } else {
        delete m_animation;
        m_animation = nullptr;
    }

    // A search of the user's own.
    auto [search, searchFrame] = makePane();
    m_searchPane = search;
    m_searchTitleLabel = Label(search, wxS("Search Rovi"), kTitle);
    searchFrame->Add(m_searchTitleLabel, 0, wxLEFT, margin);
    CreateSearchRow(search, searchFrame, true);
    m_searchHintSizer = new wxBoxSizer(wxVERTICAL);
    // The pieces join into one string that is also the translation key, so any change to the
    // wording or line breaks needs the same change in the catalogs.
    const wxString hint = wxS("Please carefully check the spelling of the movie / video title.\nAlso make sure you "
                              "remove all needless words such as\ncodecs (ie DIVX), quality (720, 1080, HD, BluRay), "
                              "etc.");
    m_searchHintSizer->Add(Label(search, hint, wxS("Dialogs")));
    searchFrame->Add(m_searchHintSizer, 0, wxLEFT, margin);

    // Each pane has proportion 1, so the one shown fills the holder's height. They are hidden
    // after being added, so none shows until asked for.
    for (wxPanel* pane : {m_resultsPane, m_detailsPane, m_progressPane, m_searchPane}) {
        turns->Add(pane, 1, wxEXPAND);
        LayOutHolderOnShow(pane);
        pane->Hide();
    }
    row->Add(holder, 0, wxEXPAND);
}

// Builds the controls of entry i with empty texts and the loading picture; it neither fills them
// nor lays out the list. Without an entry i nothing is added.
void VideoFingerprintManager::CreateResultGroup(int i)
{
    if (!ShownResult(i))
        return;
    const wxString container = wxS("VideoFingerprintGroup");
    auto* panel = new wxPanel(m_resultsWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxS("panel"));
    m_resultsSizer->Add(panel, 0, wxEXPAND);
    auto* frame = new VDBitmapSizer(wxHORIZONTAL, panel, container);
    panel->SetSizer(frame);
    panel->SetBackgroundColour(frame->GetBackgroundColour());

    ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* graphics = skin ? skin->FindContainer(container, wxS("ButtonGraphics")) : nullptr;
    // As for the copy button in the details pane, a missing container and a missing attribute both
    // lead to the default graphic.
    auto graphic = [graphics](const wxString& attribute, const wxString& fallback) {
        return Graphic(graphics ? graphics->GetAttribute(attribute, fallback) : fallback);
    };
    ResultGroup group;
    group.panel = panel;
    // The index is carried in the button's id: group 2 copies with 6901 and opens details with
    // 11901. Copy ids end where details ids begin, at 11899, so the ranges hold 5000 groups, i
    // from 0 to 4999.
    frame->Add(new XMLBitmapButton(panel, ID_GROUP_COPY + i, graphic(wxS("ApplyAll"), wxS("amg_fp_btn_apply.png")),
                                   wxS("Copy tags"), _("Copy tags"), wxS("ApplyButtons")),
               0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    // The picture matches the group's loading flag, which starts as true. The fixed 61 by 82 box
    // keeps the row's layout steady when another picture replaces it.
    group.cover = new wxStaticBitmap(panel, wxID_ANY, FitCover(m_groupLoadingImage, 61, 82), wxDefaultPosition,
                                     wxSize(61, 82), 0, wxS("staticBitmap"));
    group.cover->SetMinSize(wxSize(61, 82));
    frame->Add(group.cover, 0, wxALIGN_CENTER_VERTICAL);

    // Fixed: the title box's width follows the column this list shares the
    // window with.
    const int width = kGroupTextWidth;
    auto* column = new wxBoxSizer(wxVERTICAL);
    group.title = Label(panel, wxString(), kRight, wxSize(width, -1), wxST_NO_AUTORESIZE);
    group.genre = Label(panel, wxString(), kRight, wxSize(width, -1), wxST_NO_AUTORESIZE);
    column->Add(group.title);
    column->Add(group.genre);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Unlike title and genre, these two have no fixed width, so the duration follows directly
    // after the year's text.
    group.year = Label(panel, wxString(), kRight);
    group.duration = Label(panel, wxString(), kRight);
    row->Add(group.year);
    row->Add(group.duration);
    column->Add(row);
    column->AddSpacer(5);
    group.details = new XMLBitmapButton(panel, ID_GROUP_DETAILS + i, graphic(wxS("Details"), wxS("amg_fp_btn_details.png")),
                                        wxS("Details"), _("Details"), kRight);
    column->Add(group.details);
    frame->Add(column, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
    // Done for each group, because groups are built after CreateControls made its call for the
    // panel.
    PushBitmapSizerHandlers(panel);
    // Copied once its pointers are set; the windows stay owned by their parents. Groups are
    // appended, so they must be created in the order 0, 1, 2 for the position here to match the
    // index in the button ids.
    m_groups.push_back(group);
}
