// The batch panel's window: the two column headings and one row per album
// group.

#include "properties/MultiFingerprintManager.h"

#include "core/GraphicsFolder.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapSizer.h"
#include "ui/WheelRowScroll.h"
#include "ui/XMLBitmapButton.h"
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

// Shared by all labels and cover bitmaps, so a search by this id cannot single one out; the ones
// needed later are kept as pointers.
const int kLabelId = 5105;
const wxString kLeft = wxS("MultiFingerprintLeft");
const wxString kRight = wxS("MultiFingerprintRight");
const wxString kFieldsLeft = wxS("FingerprintLeft");
const wxString kFieldsRight = wxS("FingerprintRight");
const wxString kApply = wxS("ApplyButtons");

// Hands the control both the untranslated key and its translation. An empty key is not looked up,
// because gettext catalogues keep their header under the empty id.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container,
                         const wxSize& size = wxDefaultSize, long style = 0)
{
    return new wxTrnspStaticText(parent, kLabelId, key, key.empty() ? wxString() : wxGetTranslation(key), container,
                                 wxDefaultPosition, size, style, wxS("staticText"));
}

// The "ApplyAll" graphic of the container's "ButtonGraphics", or its default.
wxString ApplyAllGraphic(const wxString& container)
{
    const wxString fallback = wxS("amg_fp_btn_applyall.png");
    ControlsDocument* skin = GetControlsDocument();
    // A missing skin, container or attribute each leads to the default name, and without a
    // graphics folder the bare name is returned, so the caller gets a usable string in each case.
    wxXmlNode* element = skin ? skin->FindContainer(container, wxS("ButtonGraphics")) : nullptr;
    const wxString name = element ? element->GetAttribute(wxS("ApplyAll"), fallback) : fallback;
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    return folder ? folder->FindGraphicsFile(name) : name;
}

} // namespace

// Builds the parts that AddAlbumGroup relies on: the panel, the two columns and the wheel helper.
// It has to run once before the first row is added, and the parent window must already have its
// sizer, since the panel is added to it here.
void MultiFingerprintManager::CreateControls()
{
    wxWindow* host = GetParent();
    auto* scrolled = new wxScrolledWindow(host, wxID_ANY, wxDefaultPosition, wxSize(800, 600),
                                          wxVSCROLL | wxHSCROLL, wxS("panel"));
    // A horizontal rate of 0 turns sideways scrolling off in spite of wxHSCROLL; vertically one
    // scroll unit is 5 pixels.
    scrolled->SetScrollRate(0, 5);
    SetPanel(scrolled);
    // The wheel moves the album rows one a notch, over the panel and over
    // the rows' choices alike.
    m_rowWheel = new WheelRowScroll(scrolled, [scrolled] {
        // Every row is as tall as the first; its left half holds the choice.
        wxWindow* choice = scrolled->FindWindow(ID_TRACK_CHOICE);
        // The id without an offset is that of row 0. Before a row exists there is no such window,
        // and the height is 0.
        return choice ? choice->GetParent()->GetSize().GetHeight() : 0;
    });
    // The helper lives as long as the panel. Destroy events of child windows travel up to this
    // handler too, so without the check on the event's object the first child to go would delete
    // the helper early. The pointer is captured by value, which spares the handler from reading
    // the manager.
    scrolled->Bind(wxEVT_DESTROY, [scrolled, wheel = m_rowWheel](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == scrolled)
            delete wheel;
    });
    host->GetSizer()->Add(scrolled, 1, wxEXPAND);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    scrolled->SetSizer(columns);
    m_leftColumn = new VDBitmapSizer(wxVERTICAL, scrolled, kLeft);
    m_rightColumn = new VDBitmapSizer(wxVERTICAL, scrolled, kRight);
    // Only the left column has a proportion, so it takes the spare width while the right one keeps
    // the width its content needs.
    columns->Add(m_leftColumn, 1, wxEXPAND);
    columns->Add(m_rightColumn, 0, wxEXPAND);

    m_applyAllButton = new XMLBitmapButton(scrolled, ID_APPLY_ALL, ApplyAllGraphic(kFieldsRight), wxS("Apply all"),
                                           _("Apply all"), kApply);
    // Shown once a second album row exists.
    m_applyAllButton->Hide();

    wxTrnspStaticText* leftHeading = Label(scrolled, wxS("Current song tags"), wxS("DialogsTitle"));
    m_leftColumn->Add(leftHeading, 0, wxALL, 8);
    // Both columns' rows start at the same height.
    const int lower = m_applyAllButton->GetBestSize().GetHeight() - leftHeading->GetBestSize().GetHeight();
    // With a button 40 high and a heading 22 high, an 18 pixel spacer goes under the left heading.
    // Both have the same 8 pixel margins, so the best heights alone decide.
    if (lower > 0)
        m_leftColumn->Add(1, lower);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    heading->Add(10, 5);
    heading->Add(m_applyAllButton, 0, wxTOP | wxBOTTOM, 8);
    heading->Add(5, 5);
    heading->Add(Label(scrolled, wxS("Rovi song tags"), wxS("DialogsTitle")), 0, wxALL, 8);
    m_rightColumn->Add(heading, 0, wxEXPAND);
    m_headingRow = heading;
    PushBitmapSizerHandlers(scrolled);
}

// Adds both halves of one row. Each call must push exactly one entry into every per-row vector, on
// the unmatched path as well, because other methods index them all with the same row number. Rows
// therefore have to be added in order from 0, or the ids built from row no longer agree with the
// vector positions.
void MultiFingerprintManager::AddAlbumGroup(int row)
{
    wxWindow* scrolled = GetPanel();
    const AlbumGroup group = CopyGroup(row);
    m_noTagsRows.push_back(group.unmatched);

    auto* left = new wxPanel(scrolled, wxID_ANY, wxDefaultPosition, wxSize(m_leftColumn->GetMinSize().GetWidth(), -1),
                             wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    left->SetBackgroundColour(m_leftColumn->GetBackgroundColour());
    m_leftColumn->Add(left, 0, wxEXPAND);
    m_leftRows.push_back(left);
    auto* leftFrame = new VDBitmapSizer(wxHORIZONTAL, left, wxS("MultiFingerprintLeftGroup"));
    left->SetSizer(leftFrame);
    // Three columns, filled cell by cell from the left, with the third one growing. The 5 by 1
    // spacers hold the empty cells; dropping one would shift all later controls by a column.
    auto* grid = new wxFlexGridSizer(3, 5, 2);
    grid->AddGrowableCol(2);
    leftFrame->Add(grid, 1, wxEXPAND);
    const int rightLabel = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

    wxTrnspStaticText* count = Label(left, wxS("Songs"), kLeft);
    m_songCounts.push_back(count);
    grid->Add(5, 1);
    grid->Add(5, 1);
    grid->Add(count, 0, wxALIGN_CENTER_VERTICAL);

    // The row is carried in the control id: the review button of row 3 has ID_REVIEW + 3, and
    // MusicProperties subtracts the base again. Its event table covers ID_ROW_RANGE ids per kind,
    // so row has to stay below that.
    auto* review = new XMLBitmapButton(left, ID_REVIEW + row, wxS("btn_fp_expand.png"), wxDefaultPosition, kLeft);
    m_reviewButtons.push_back(review);
    auto* choice = new XMLChoice(left, ID_TRACK_CHOICE + row, kFieldsLeft, wxDefaultPosition, wxSize(160, -1), 0,
                                 nullptr, 0, wxDefaultValidator, wxS("choice"));
    m_trackChoices.push_back(choice);
    // The wheel over a closed choice scrolls the rows instead of changing
    // the choice under a user who only scrolls by (an open choice's list
    // takes the wheel itself).
    m_rowWheel->BindChild(choice);
    grid->Add(review);
    grid->Add(Label(left, wxS("Title:"), kLeft), 0, rightLabel);
    grid->Add(choice, 0, wxEXPAND);

    auto* album = new XMLTextCtrl(left, ID_ALBUM_FIELD + row, wxString(), kFieldsLeft, wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxS("text"));
    m_albumFields.push_back(album);
    grid->Add(5, 1);
    grid->Add(Label(left, wxS("Album:"), kLeft), 0, rightLabel);
    grid->Add(album, 0, wxEXPAND);

    auto* right = new wxPanel(scrolled, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    right->SetBackgroundColour(m_rightColumn->GetBackgroundColour());
    m_rightColumn->Add(right, 0, wxEXPAND);
    m_rightRows.push_back(right);
    auto* rightFrame = new VDBitmapSizer(wxHORIZONTAL, right, wxS("MultiFingerprintRightGroup"));
    right->SetSizer(rightFrame);
    auto* cover = new wxStaticBitmap(right, kLabelId, wxNullBitmap, wxDefaultPosition, wxSize(60, 60), 0,
                                     wxS("staticBitmap"));
    cover->SetMinSize(wxSize(60, 60));
    m_covers.push_back(cover);

    // An unmatched row shows only a message on the right. The cover was already pushed above and
    // is merely hidden, which keeps m_covers in step.
    if (group.unmatched) {
        rightFrame->AddStretchSpacer();
        // Songs too short were never asked about: the row says why.
        const wxString word = group.tooShort ? wxS("Too short to identify: under 20 seconds of music")
                                             : wxS("No Results");
        rightFrame->Add(Label(right, word, kFieldsRight), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
        rightFrame->AddStretchSpacer();
        cover->Hide();
        // Empty hidden labels take the places of the four values, so code that sets a row's values
        // finds a real control here too.
        for (auto* values : {&m_artistValues, &m_albumValues, &m_trackValues, &m_yearValues}) {
            wxTrnspStaticText* value = Label(right, wxString(), kFieldsRight);
            value->Hide();
            values->push_back(value);
        }
        // Keeps the index in step although there is no button; whoever reads m_copyButtons has to
        // expect null for unmatched rows.
        m_copyButtons.push_back(nullptr);
        PushBitmapSizerHandlers(left);
        PushBitmapSizerHandlers(right);
        return;
    }

    auto* box = new wxBoxSizer(wxHORIZONTAL);
    rightFrame->Add(box, 1, wxEXPAND);
    auto* copy = new XMLBitmapButton(right, ID_COPY_TAGS + row, ApplyAllGraphic(kRight), wxS("Copy tags"),
                                     _("Copy tags"), kApply);
    m_copyButtons.push_back(copy);
    box->Add(copy, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    box->Add(cover, 0, wxALIGN_CENTER_VERTICAL);
    auto* values = new wxFlexGridSizer(2, 3, 5);
    box->Add(values, 0, wxLEFT, 10);
    // The order here is the order on screen. A further value needs its vector in this table and in
    // the loop of the unmatched branch, or the rows drift apart.
    const std::pair<const wxChar*, std::vector<wxTrnspStaticText*>*> pairs[] = {
        {wxS("Artist:"), &m_artistValues},
        {wxS("Album:"), &m_albumValues},
        {wxS("Track:"), &m_trackValues},
        {wxS("Year:"), &m_yearValues}};
    for (const auto& [key, array] : pairs) {
        wxTrnspStaticText* label = Label(right, key, kFieldsRight);
        values->Add(label, 0, wxALIGN_RIGHT);
        // A fixed width of 150 with wxST_NO_AUTORESIZE keeps a long artist or album name from
        // widening the row when the text is set later. The height comes from the caption beside
        // it, so the two line up.
        wxTrnspStaticText* value =
            Label(right, wxString(), kFieldsRight, wxSize(150, label->GetBestSize().GetHeight()), wxST_NO_AUTORESIZE);
        values->Add(value);
        array->push_back(value);
    }
    PushBitmapSizerHandlers(left);
    PushBitmapSizerHandlers(right);
}
