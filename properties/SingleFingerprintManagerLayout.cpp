// The single-song panel's window: the current tags on the left, and the
// recognised tags, the lookup's progress or its "No results" on the right.

#include "properties/SingleFingerprintManager.h"

#include "core/GraphicsFolder.h"
#include "core/UserInterface.h"
#include "ui/ControlsDocument.h"
#include "ui/TakeTurns.h"
#include "ui/VDAnimateCtl.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLChoice.h"
#include "ui/XMLCombo.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/xml/xml.h>

namespace {

// Shared by the labels built here, so a label is reached through its member pointer, not through
// its id.
const int kLabelId = 5105;
// Names of skin containers, passed to the controls and to FindContainer. They are lookup keys, not
// texts to translate.
const wxString kLeft = wxS("FingerprintLeft");
const wxString kRight = wxS("FingerprintRight");
const wxString kDialogs = wxS("Dialogs");
const wxString kTitle = wxS("DialogsTitle");
const wxString kApply = wxS("ApplyButtons");

// Takes the untranslated key and translates it itself, so callers pass wxS text rather than _().
// An empty key makes a blank label, such as the size or the bit rate, that is filled in later. The
// parent window owns the label.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container)
{
    return new wxTrnspStaticText(parent, kLabelId, key, wxGetTranslation(key), container, wxDefaultPosition,
                                 wxDefaultSize, 0, wxS("staticText"));
}

// The copy buttons' graphic named by the skin, or its default.
wxString ButtonGraphic(const wxString& attribute, const wxString& fallback)
{
    ControlsDocument* skin = GetControlsDocument();
    // Without a skin, without a ButtonGraphics element or without the attribute, the fallback name
    // is used. Without a graphics folder the bare name is returned instead of a path.
    wxXmlNode* element = skin ? skin->FindContainer(kRight, wxS("ButtonGraphics")) : nullptr;
    const wxString name = element ? element->GetAttribute(attribute, fallback) : fallback;
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    return folder ? folder->FindGraphicsFile(name) : name;
}

XMLTextCtrl* TextField(wxWindow* parent, wxWindowID id, const wxString& container, long style = 0,
                   const wxSize& size = wxDefaultSize)
{
    return new XMLTextCtrl(parent, id, wxString(), container, wxDefaultPosition, size, style, wxDefaultValidator,
                           wxS("text"));
}

} // namespace

// Builds the windows once, before SetItems, and needs the parent window to have a sizer already.
// Some steps lean on earlier ones: the comment box takes its height from the track field, the link
// from the "File:" label, and the results panel from the title field, so they cannot be moved
// freely.
void SingleFingerprintManager::CreateControls()
{
    wxWindow* host = GetParent();
    auto* scrolled = new wxScrolledWindow(host, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxHSCROLL, wxS("panel"));
    // A wxScrolledWindow does not scroll until it has a rate; here a step is 5 pixels each way.
    scrolled->SetScrollRate(5, 5);
    SetPanel(scrolled);
    host->GetSizer()->Add(scrolled, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    scrolled->SetSizer(row);

    auto* left = new VDBitmapSizer(wxVERTICAL, scrolled, kLeft);
    // Two columns, label and field, filled cell by cell. Each row must add exactly two items, or
    // the labels after it land in the field column; the 5 by 5 spacers stand in for a missing
    // label. Only the field column takes extra width.
    auto* grid = new wxFlexGridSizer(2, 2, 7);
    grid->AddGrowableCol(1);
    left->Add(grid, 1, wxEXPAND);
    const int rightLabel = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    const int topLabel = wxALIGN_RIGHT | wxALIGN_TOP;

    grid->Add(5, 5);
    grid->Add(Label(scrolled, wxS("Current song tags"), kTitle), 0, wxBOTTOM, 15);

    auto addRow = [&](const wxString& label, wxWindow* field, int labelFlags) {
        grid->Add(Label(scrolled, label, kLeft), 0, labelFlags);
        grid->Add(field, 0, wxEXPAND | wxLEFT, 3);
    };
    m_titleField = TextField(scrolled, ID_TITLE, kLeft, 0, wxSize(150, -1));
    addRow(wxS("Song title:"), m_titleField, rightLabel);
    m_artistField = TextField(scrolled, ID_ARTIST, kLeft);
    addRow(wxS("Artist:"), m_artistField, rightLabel);
    m_albumArtistField = TextField(scrolled, wxID_ANY, kLeft);
    addRow(wxS("Album artist:"), m_albumArtistField, rightLabel);
    m_composerField = TextField(scrolled, ID_COMPOSER, kLeft);
    addRow(wxS("Composer:"), m_composerField, rightLabel);
    m_genreBox = new XMLCombo(scrolled, ID_GENRE, wxString(), kLeft);
    addRow(wxS("Genre:"), m_genreBox, rightLabel);
    m_albumField = TextField(scrolled, ID_ALBUM, kLeft);
    addRow(wxS("Album:"), m_albumField, rightLabel);

    // The cover with the year and the track beside it.
    grid->Add(Label(scrolled, wxS("Cover:"), kLeft), 0, wxALIGN_RIGHT | wxLEFT, 3);
    auto* coverRow = new wxBoxSizer(wxHORIZONTAL);
    // Starts without a bitmap, so its size is fixed to the 100 pixels ShowCurrentCover scales to;
    // otherwise it could collapse until a cover is shown.
    m_currentCover = new wxStaticBitmap(scrolled, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(100, 100), 0,
                                        wxS("staticBitmap"));
    m_currentCover->SetMinSize(wxSize(100, 100));
    coverRow->Add(m_currentCover, 0, wxRIGHT, 5);
    auto* yearTrack = new wxFlexGridSizer(2, 5, 2);
    m_yearField = TextField(scrolled, wxID_ANY, kDialogs);
    m_trackField = new wxIntTextCtrl(scrolled, ID_TRACK, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                                     wxDefaultValidator, wxS("text"));
    // 0 is allowed because ApplyFieldsToItem reads an empty field as 0 and TrackText shows 0 as
    // empty.
    m_trackField->SetMin(0);
    m_trackField->SetMax(999);
    yearTrack->Add(Label(scrolled, wxS("Year:"), kLeft), 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 5);
    yearTrack->Add(m_yearField, 0, wxEXPAND);
    yearTrack->Add(Label(scrolled, wxS("Track:"), kLeft), 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 5);
    yearTrack->Add(m_trackField, 0);
    coverRow->Add(yearTrack, 1, wxALIGN_BOTTOM);
    grid->Add(coverRow, 0, wxEXPAND | wxLEFT, 3);

    grid->Add(5, 5);
    auto* coverButtons = new wxBoxSizer(wxHORIZONTAL);
    coverButtons->Add(new XMLBitmapButton(scrolled, ID_SELECT_COVER, wxS("btn_changecover_small.png"), wxS("Select"),
                                          _("Select"), kLeft),
                      0, wxALIGN_BOTTOM | wxRIGHT, 3);
    coverButtons->Add(new XMLBitmapButton(scrolled, ID_DELETE_COVER, wxS("btn_changecover_small.png"), wxS("Delete"),
                                          _("Delete"), kLeft),
                      0, wxALIGN_BOTTOM);
    grid->Add(coverButtons, 0, wxLEFT, 3);

    // Twice the track field's best height: 23 pixels there would give 46 here. The width is left
    // to the column.
    m_commentField = TextField(scrolled, ID_COMMENT, kLeft, wxTE_MULTILINE,
                           wxSize(-1, 2 * m_trackField->GetBestSize().GetHeight()));
    addRow(wxS("Comment:"), m_commentField, topLabel);
    // Has the same id as the comment box, so a handler bound by that id hears both.
    // ApplyFieldsToItem does not read this field.
    m_pathField = TextField(scrolled, ID_COMMENT, kDialogs, wxTE_READONLY);
    addRow(wxS("Path:"), m_pathField, topLabel);

    // "File:" the song's name as a link to its folder, its size and length.
    wxTrnspStaticText* fileLabel = Label(scrolled, wxS("File:"), kLeft);
    grid->Add(fileLabel, 0, topLabel);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_sizeLabel = Label(scrolled, wxString(), kDialogs);
    m_durationLabel = Label(scrolled, wxString(), kDialogs);
    m_minutesLabel = Label(scrolled, wxString(), kDialogs);
    // Starts with the text for several songs, because ShowFileDetails, which sets a name and a
    // URL, runs only for one. wxHyperlinkCtrl wants a text or a URL, so the two must not both be
    // empty. ShowFileDetails later shortens the name to this control's size.
    m_fileLink = new wxHyperlinkCtrl(scrolled, ID_FILE_LINK, _("(multiple values)"), wxString(), wxDefaultPosition,
                                     wxSize(170, fileLabel->GetBestSize().GetHeight()),
                                     wxHL_ALIGN_LEFT | wxNO_BORDER, wxS("hyperlink"));
    // Font and colour come from a label, so the link matches the text beside it. The visited
    // colour equals the normal one, so a click does not change its look.
    wxFont linkFont = m_sizeLabel->GetFont();
    linkFont.SetUnderlined(true);
    m_fileLink->SetFont(linkFont);
    m_fileLink->SetNormalColour(m_sizeLabel->GetForegroundColour());
    m_fileLink->SetVisitedColour(m_sizeLabel->GetForegroundColour());
    m_fileLink->SetBackgroundColour(left->GetBackgroundColour());
    // The desktop opens the folder; the toolkit's own launch is not used.
    m_fileLink->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) {
        const wxString url = event.GetURL();
        if (url.StartsWith(wxS("file://")))
            OpenFolder(url.Mid(7));
        else
            OpenLink(url);
    });
    fileRow->Add(m_fileLink, 0, wxALIGN_LEFT);
    fileRow->Add(4, 5);
    fileRow->Add(m_sizeLabel);
    fileRow->Add(m_durationLabel);
    fileRow->Add(m_minutesLabel, 0, wxLEFT, 3);
    grid->Add(fileRow, 0, wxLEFT | wxTOP, 3);

    grid->Add(Label(scrolled, wxS("Format:"), kLeft), 0, topLabel);
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    m_formatLabel = Label(scrolled, wxString(), kDialogs);
    m_bitRateLabel = Label(scrolled, wxString(), kDialogs);
    formatRow->Add(m_formatLabel);
    formatRow->Add(m_bitRateLabel);
    grid->Add(formatRow, 0, wxLEFT, 3);

    // Run once these fields exist, since ConnectFocus binds to the window directly. The casts give
    // the list one element type.
    for (wxWindow* field : {static_cast<wxWindow*>(m_titleField), static_cast<wxWindow*>(m_artistField),
                            static_cast<wxWindow*>(m_albumArtistField), static_cast<wxWindow*>(m_composerField),
                            static_cast<wxWindow*>(m_albumField), static_cast<wxWindow*>(m_trackField),
                            static_cast<wxWindow*>(m_commentField)})
        ConnectFocus(field);

    row->Add(left, 1, wxEXPAND);
    BuildResultsPanel(scrolled, row);
    // Comes last because it takes the window's minimum size from what the sizers hold at this
    // point.
    host->GetSizer()->SetSizeHints(host);
}

// The handlers keep the manager and the field as plain pointers, so the manager has to live as
// long as the field can send focus events. Skip passes the event on, which wxWidgets needs for the
// native control's own focus handling.
void SingleFingerprintManager::ConnectFocus(wxWindow* field)
{
    field->Bind(wxEVT_SET_FOCUS, [this, field](wxFocusEvent& event) {
        OnFieldFocus(field);
        event.Skip();
    });
    field->Bind(wxEVT_KILL_FOCUS, [this, field](wxFocusEvent& event) {
        OnFieldFocusLost(field);
        event.Skip();
    });
}

// Builds three panels for one place in the window: results, progress and no results. They start
// hidden; SetItems shows the progress panel in clean mode. Called after the left column because it
// measures m_titleField.
void SingleFingerprintManager::BuildResultsPanel(wxWindow* scrolled, wxBoxSizer* row)
{
    // The three panels take turns in a holder that stays shown.
    wxPanel* holder = CreateTurnHolder(scrolled, wxVERTICAL);
    wxSizer* turns = holder->GetSizer();
    // Gives a panel whose sizer is already set, so the callers only add contents to the frame.
    auto makePanel = [holder]() {
        auto* panel = new wxPanel(holder, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
        auto* frame = new VDBitmapSizer(wxVERTICAL, panel, kRight);
        panel->SetSizer(frame);
        return std::make_pair(panel, frame);
    };

    // The recognised tags, each with its copy button.
    auto [results, resultsFrame] = makePanel();
    m_resultsPanel = results;
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new XMLBitmapButton(results, ID_APPLY_ALL, ButtonGraphic(wxS("ApplyAll"), wxS("amg_fp_btn_applyall.png")),
                                    wxS("Apply all"), _("Apply all"), kApply),
                0, wxBOTTOM, 15);
    header->Add(Label(results, wxS("Rovi song tags"), kTitle), 0, wxLEFT, 10);
    resultsFrame->Add(header, 0, wxEXPAND);
    auto* grid = new wxFlexGridSizer(2, 2, 7);
    const wxString apply = ButtonGraphic(wxS("Apply"), wxS("amg_fp_btn_body.png"));
    auto copyButton = [&](int id, const wxString& caption) {
        return new XMLBitmapButton(results, id, apply, caption, wxGetTranslation(caption), kApply);
    };
    const int valueHeight = m_titleField->GetBestSize().GetHeight();
    // Fixed at 250 pixels and cut with an ellipsis, so a long recognised title cannot widen the
    // window. The height is that of the title field, which helps the rows keep step with the left
    // column.
    auto value = [&]() {
        auto* label = new wxTrnspStaticText(results, kLabelId, wxString(), wxString(), kRight, wxDefaultPosition,
                                            wxSize(250, valueHeight), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END,
                                            wxS("staticText"));
        label->SetMinSize(wxSize(250, valueHeight));
        return label;
    };
    // label is a reference to the member pointer, so the member is set here. The button takes the
    // left cell and the value the right one.
    auto addValue = [&](int id, const wxString& caption, wxTrnspStaticText*& label) {
        grid->Add(copyButton(id, caption));
        label = value();
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    };
    addValue(ID_COPY_TITLE, wxS("Title"), m_resultTitle);
    addValue(ID_COPY_ARTIST, wxS("Artist"), m_resultArtist);
    addValue(ID_COPY_ALBUM_ARTIST, wxS("Album artist"), m_resultAlbumArtist);
    addValue(ID_COPY_COMPOSER, wxS("Composer"), m_resultComposer);
    addValue(ID_COPY_GENRE, wxS("Genre"), m_resultGenre);

    grid->Add(copyButton(ID_COPY_ALBUM, wxS("Album")));
    auto* albumRow = new wxBoxSizer(wxHORIZONTAL);
    m_albumChoice = new XMLChoice(results, ID_ALBUM_CHOICE, wxDefaultPosition, wxDefaultSize, wxArrayString(), kLeft,
                                  0, wxDefaultValidator, wxS("choice"));
    albumRow->Add(m_albumChoice, 0, wxALIGN_CENTER_VERTICAL);
    m_albumPosition = Label(results, wxString(), kDialogs);
    albumRow->Add(m_albumPosition, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(albumRow);

    XMLBitmapButton* coverButton = copyButton(ID_COPY_COVER, wxS("Cover"));
    grid->Add(coverButton);
    // Starts hidden, yet its cell keeps the button's size, so the rows do not jump when it
    // appears. The new flag is added to the item's present ones; setting it alone would drop them.
    coverButton->Hide();
    grid->SetItemMinSize(coverButton, coverButton->GetBestSize());
    grid->GetItem(coverButton)->SetFlag(grid->GetItem(coverButton)->GetFlag() | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    m_resultCoverRow = new wxBoxSizer(wxHORIZONTAL);
    m_resultCover = new wxStaticBitmap(results, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(100, 100), 0,
                                       wxS("staticBitmap"));
    m_resultCover->SetMinSize(wxSize(100, 100));
    m_resultCoverRow->Add(m_resultCover, 0, wxRIGHT, 5);
    auto* yearTrack = new wxFlexGridSizer(2, 5, 2);
    m_resultYear = Label(results, wxString(), kRight);
    m_resultTrack = Label(results, wxString(), kRight);
    yearTrack->Add(Label(results, wxS("Year:"), kRight), 0, wxALIGN_RIGHT);
    yearTrack->Add(m_resultYear);
    yearTrack->Add(Label(results, wxS("Track:"), kRight), 0, wxALIGN_RIGHT);
    yearTrack->Add(m_resultTrack);
    m_resultCoverRow->Add(yearTrack, 1, wxALIGN_BOTTOM);
    grid->Add(m_resultCoverRow);
    grid->Add(5, 10);
    resultsFrame->Add(grid, 0, wxALIGN_RIGHT);

    auto [retrieving, retrievingFrame] = makePanel();
    m_retrievingPanel = retrieving;
    retrievingFrame->Add(Label(retrieving, wxS("Retrieving tags from Rovi..."), kTitle), 0, wxALIGN_CENTER_HORIZONTAL);
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    // Made in two steps: until Create succeeds it has no parent to delete it, so a failure has to
    // delete it here. The null left behind is what SetItems tests before it calls Play.
    m_animation = new VDAnimateCtl;
    // A skin without the strip shows the text alone.
    if (m_animation->Create(retrieving, wxID_ANY,
                            folder ? folder->FindGraphicsFile(wxS("animation_progress_16.png")) : wxString(), 16)) {
        retrievingFrame->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 10);
    } else {
        delete m_animation;
        m_animation = nullptr;
    }

    auto [noResults, noResultsFrame] = makePanel();
    m_noResultsPanel = noResults;
    m_noResultsLabel = Label(noResults, wxS("No results"), kTitle);
    noResultsFrame->Add(m_noResultsLabel, 0, wxALIGN_CENTER_HORIZONTAL);
    // In its place when the service could not be asked.
    m_serviceProblemLabel = Label(noResults, wxString(), kDialogs);
    noResultsFrame->Add(m_serviceProblemLabel, 0, wxALL, 10);
    m_serviceProblemLabel->Hide();

    // A wxWidgets sizer gives hidden windows no room, so the one panel that is shown gets the
    // whole holder.
    for (wxWindow* panel : {m_resultsPanel, m_retrievingPanel, m_noResultsPanel}) {
        turns->Add(panel, 1, wxEXPAND);
        LayOutHolderOnShow(panel);
    }
    row->Add(holder, 0, wxEXPAND);
    m_resultsPanel->Hide();
    m_retrievingPanel->Hide();
    m_noResultsPanel->Hide();
}
