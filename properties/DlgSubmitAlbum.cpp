/*
 * Shows a form with an audio CD's album and track tags and, on OK, carries the entries to the
 * library, the node, its songs and the lookup service. Init takes the disc id and track count from
 * the node; CreateControls then builds one row per track and fills the form from the node's album
 * info. Reset Info fetches the album by table of contents and refills the form through the same
 * ShowAlbumInfo. Each track's controls have ids made of a base plus the zero-based track number,
 * and the other methods find them by these ids.
 */
#include "properties/DlgSubmitAlbum.h"

#include "cd/CDAlbumInfo.h"
#include "cd/CDToc.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/DBCDUnknown.h"
#include "core/LibraryDatabase.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "properties/lookup/CDAlbumSubmission.h"
#include "properties/lookup/RoviClient.h"
#include "ui/AppState.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(DlgSubmitAlbum, VDFrameBase)
    EVT_PAINT(DlgSubmitAlbum::OnPaint)
    EVT_BUTTON(DlgSubmitAlbum::ID_OK, DlgSubmitAlbum::OnOK)
    EVT_BUTTON(DlgSubmitAlbum::ID_CANCEL, DlgSubmitAlbum::OnCancel)
    EVT_BUTTON(DlgSubmitAlbum::ID_RESET_INFO, DlgSubmitAlbum::OnResetInfo)
    EVT_TEXT(DlgSubmitAlbum::ID_ARTIST, DlgSubmitAlbum::OnAlbumArtistChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_LANGUAGE_CHANGED, DlgSubmitAlbum::OnLanguageChanged)
wxEND_EVENT_TABLE()

namespace {

const int kCoverSize = 200;

// The key is the untranslated text and text is what shows at first. Track labels pass the two
// separately because a number is formatted into each; the shorter overload below translates the
// key itself.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& text, const wxString& container,
                         wxWindowID id = 5105)
{
    return new wxTrnspStaticText(parent, id, key, text, container, wxDefaultPosition, wxDefaultSize, 0,
                                 wxS("staticText"));
}

wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container)
{
    return Label(parent, key, wxGetTranslation(key), container);
}

wxTextCtrl* Field(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize)
{
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, 0, wxDefaultValidator, wxS("text"));
}

} // namespace

DlgSubmitAlbum::DlgSubmitAlbum(wxWindow* parent, NodeAudioCD* node, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style)
    : m_node(node)
{
    // Init has to run before Create, because CreateControls already uses the track count, the disc
    // id and the album table.
    Init();
    Create(parent, id, title.empty() ? _("Audio CD Info") : title, position, size, style);
}

// Defined here, where DBCDUnknown and DBUnknownCDSongs are complete types, as the smart pointers
// need to delete them.
DlgSubmitAlbum::~DlgSubmitAlbum() = default;

// Keeps to one such window at a time: one that is already open gets the focus and is returned with
// the node it was opened for, and the node passed in is not used.
DlgSubmitAlbum* DlgSubmitAlbum::ShowForNode(wxWindow* parent, NodeAudioCD* node)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* open = dynamic_cast<DlgSubmitAlbum*>(window);
        // A closed frame stays in wxTopLevelWindows until its delayed deletion, so one being
        // deleted is passed over. The title is compared in the current language, which works
        // because OnLanguageChanged renews it.
        if (open && !open->IsBeingDeleted() && open->GetTitle() == _("Audio CD Info")) {
            open->SetFocus();
            return open;
        }
    }
    auto* window = new DlgSubmitAlbum(parent, node);
    window->Show();
    return window;
}

void DlgSubmitAlbum::Init()
{
    // Without a node the disc id is empty and the track count 0, so the form has album fields but
    // no track rows.
    m_discId = m_node ? m_node->GetDiscId() : wxString();
    ContentList* music = m_node ? m_node->GetContentList(ContentItem::MEDIA_MUSIC) : nullptr;
    // The count is taken once and stays fixed: the rows built from it and the later loops over the
    // track ids must agree.
    m_trackCount = music ? music->GetCount() : 0;
    m_library = GetLibraryDatabase();
    if (m_library)
        m_library->Open();
    m_albums = std::make_unique<DBCDUnknown>(m_library);
    m_tracks = std::make_unique<DBUnknownCDSongs>(m_library);
    m_albumRowExists = false;
}

bool DlgSubmitAlbum::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                            const wxSize& size, long style)
{
    if (!wxFrame::Create(parent, id, title, position, size, style, wxS("frame")))
        return false;
    // The initial size is also the smallest the user can shrink the window to.
    SetMinSize(size);
    CreateControls();
    PushBitmapSizerHandlers(this);
    Centre(wxBOTH);
    return true;
}

void DlgSubmitAlbum::CreateControls()
{
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("FingerprintDlg"));
    auto* form = new VDBitmapSizer(wxVERTICAL, this, wxS("FingerprintLeft"));
    frame->Add(form, 1, wxEXPAND | wxRIGHT, 10);

    form->Add(Label(this, wxS("Album tags"), wxS("DialogsTitle")), 0, wxBOTTOM, 10);
    auto* albumGrid = new wxFlexGridSizer(5, 2, 5, 7);
    albumGrid->AddGrowableCol(1);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    m_albumField = Field(this, ID_ALBUM);
    m_artistField = Field(this, ID_ARTIST);
    // Style 0 leaves the combo box editable, so a genre outside the list can be typed or set.
    m_genreField = new wxComboBox(this, ID_GENRE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                  wxDefaultValidator, wxS("comboBox"));
    wxSortedArrayString genres;
    ZoltNode::GetGenreList(genres);
    for (const wxString& genre : genres)
        m_genreField->Append(genre);
    m_yearField = Field(this, ID_YEAR);
    const std::pair<const wxChar*, wxWindow*> rows[] = {
        {wxS("Album"), m_albumField}, {wxS("Artist"), m_artistField}, {wxS("Genre"), m_genreField},
        {wxS("Year"), m_yearField}};
    for (const auto& row : rows) {
        albumGrid->Add(Label(this, row.first, wxS("Dialogs")), 0, labelFlags);
        albumGrid->Add(row.second, 0, wxEXPAND);
    }
    form->Add(albumGrid, 0, wxEXPAND | wxLEFT, 25);
    form->Add(Label(this, wxS("Tracks"), wxS("DialogsTitle")), 0, wxTOP, 10);

    m_trackList = new wxScrolledWindow(this, ID_TRACKS, wxDefaultPosition, wxDefaultSize, wxVSCROLL, wxS("panel"));
    m_trackList->SetBackgroundColour(frame->GetBackgroundColour());
    // A horizontal rate of 0 turns sideways scrolling off; vertically the list moves in steps of
    // one pixel.
    m_trackList->SetScrollRate(0, 1);
    auto* list = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < m_trackCount; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(5, 5, 1);
        row->Add(Label(m_trackList, wxString::Format(wxS("Track #%d"), i + 1),
                       wxString::Format(_("Track %d"), i + 1), wxS("Dialogs"), ID_TRACK_LABEL + i),
                 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        // Both buttons are created in every row, and ShowTrackDetails keeps just one of them
        // visible.
        auto* expand = new XMLBitmapButton(m_trackList, ID_EXPAND + i, wxS("btn_extend_field.png"),
                                           wxDefaultPosition, wxS("TimeLine"));
        auto* collapse = new XMLBitmapButton(m_trackList, ID_COLLAPSE + i, wxS("btn_collapse_field.png"),
                                             wxDefaultPosition, wxS("TimeLine"));
        row->Add(expand, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(collapse, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(Field(m_trackList, ID_TITLE + i, wxSize(240, -1)), 0, wxEXPAND | wxRIGHT, 10);
        // The ids depend on the track number, so these buttons are bound one by one here instead
        // of in the event table. The handlers subtract the base again to learn the track.
        expand->Bind(wxEVT_BUTTON, &DlgSubmitAlbum::OnExpandTrack, this);
        collapse->Bind(wxEVT_BUTTON, &DlgSubmitAlbum::OnCollapseTrack, this);
        list->Add(row, 0, wxEXPAND | wxTOP, 5);

        auto* details = new wxPanel(m_trackList, ID_DETAILS + i, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
        auto* detailRows = new wxBoxSizer(wxVERTICAL);
        // The numbers are the base ids of the two captions. They lie 100 apart, so captions do not
        // collide for the 99 tracks an audio CD can hold: track index 98 gets 10498 and 10598.
        const std::tuple<const wxChar*, int, int> people[] = {{wxS("Artist(s)"), 10400, ID_TRACK_ARTIST},
                                                              {wxS("Composer(s)"), 10500, ID_TRACK_COMPOSER}};
        for (const auto& person : people) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            line->Add(5, 5, 1);
            const wxString key = std::get<0>(person);
            line->Add(Label(details, key, wxGetTranslation(key), wxS("Dialogs"), std::get<1>(person) + i), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
            line->Add(Field(details, std::get<2>(person) + i, wxSize(240, -1)), 0, wxRIGHT, 10);
            detailRows->Add(line, 1, wxEXPAND | wxTOP, 5);
        }
        details->SetSizer(detailRows);
        list->Add(details, 0, wxEXPAND | wxBOTTOM, 5);
    }
    m_trackList->SetSizer(list);
    form->Add(m_trackList, 1, wxEXPAND | wxTOP, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new XMLBitmapButton(this, ID_RESET_INFO, wxS("dlg_btn_bottom.png"), wxS("Reset Info"),
                                     _("Reset Info"), wxS("Dialogs")),
                 0, wxALL, 5);
    buttons->Add(5, 5, 1);
    buttons->Add(CreateOkCancelRow(this, ID_OK, ID_CANCEL), 0, wxRIGHT, 5);
    frame->Add(buttons, 0, wxEXPAND | wxTOP, 20);
    SetSizer(frame);
    SetDefaultButtons(ID_OK, ID_CANCEL, true);

    // Each field is placed after the one before it, which makes Tab run through album, artist,
    // genre and year.
    m_artistField->MoveAfterInTabOrder(m_albumField);
    m_genreField->MoveAfterInTabOrder(m_artistField);
    m_yearField->MoveAfterInTabOrder(m_genreField);
    m_albumField->SetFocus();
    // Rows start collapsed. The focus argument is false so that the album field keeps the focus it
    // was just given.
    for (int i = 0; i < m_trackCount; ++i)
        ShowTrackDetails(i, false, false);
    // Asked once, when the form opens; OnOK uses the answer to choose between updating and
    // inserting the album row.
    m_albumRowExists = m_albums->HasAlbum(m_discId);
    if (m_node)
        ShowAlbumInfo(m_node->GetAlbumInfo());
    Layout();
}

// Swaps the two buttons of a row and shows or hides its artist and composer panel. Controls are
// looked up by id, and one that is missing is skipped.
void DlgSubmitAlbum::ShowTrackDetails(int track, bool show, bool focus)
{
    if (wxWindow* collapse = m_trackList->FindWindow(ID_COLLAPSE + track))
        collapse->Show(show);
    if (wxWindow* expand = m_trackList->FindWindow(ID_EXPAND + track))
        expand->Show(!show);
    if (wxWindow* details = m_trackList->FindWindow(ID_DETAILS + track))
        details->Show(show);
    // The button just pressed is now hidden, so the focus moves to the title field, which stays
    // visible in both states.
    if (focus) {
        if (wxWindow* title = m_trackList->FindWindow(ID_TITLE + track))
            title->SetFocus();
    }
    // Sizers give hidden windows no room, so a new layout closes or opens the gap. FitInside then
    // adapts the scrollable height to the rows, without which the scrollbar would keep the old
    // range.
    m_trackList->Layout();
    m_trackList->FitInside();
    m_trackList->Refresh(true);
}

void DlgSubmitAlbum::SetTrackField(int id, const wxString& text)
{
    // FindWindow searches nested children as well, so the artist and composer fields inside the
    // details panels are found from the scrolled list. An unknown id changes nothing.
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_trackList->FindWindow(id)))
        field->SetValue(text);
}

wxString DlgSubmitAlbum::GetTrackField(int id) const
{
    auto* field = dynamic_cast<wxTextCtrl*>(m_trackList->FindWindow(id));
    // A missing field reads as empty text.
    return field ? field->GetValue() : wxString();
}

void DlgSubmitAlbum::ShowAlbumInfo(const CDAlbumInfo& album)
{
    // Placeholders are compared in their translated form. A value that equals one is left out, so
    // the field keeps what it showed before instead of displaying the placeholder.
    const wxString unknown = _("unknown");
    if (album.albumTitle != unknown)
        m_albumField->SetValue(album.albumTitle);
    // Setting the artist fires the text event, and OnAlbumArtistChanged copies it to every track.
    // The track artists therefore have to be filled in after this, as the loop below does; the
    // other way round they would be overwritten.
    if (album.artist != unknown)
        m_artistField->SetValue(album.artist);
    if (album.year != _("0000 00 00"))
        m_yearField->SetValue(album.year);
    // The search ignores letter case, so "rock" selects an entry "Rock" and shows the list's
    // spelling. A genre the list lacks goes in as free text.
    const int entry = m_genreField->FindString(album.genre, false);
    if (entry != wxNOT_FOUND)
        m_genreField->SetSelection(entry);
    else
        m_genreField->SetValue(album.genre);
    const auto& tracks = album.GetTracks();
    // Tracks are matched by position, which makes sense only when the counts agree. If the album
    // has 12 tracks and the disc 13, the album fields are filled and the track fields stay as they
    // are.
    if (tracks.empty() || static_cast<int>(tracks.size()) != m_trackCount)
        return;
    for (int k = 0; k < m_trackCount; ++k) {
        const CDTrackInfo& track = *tracks[k];
        // Generated titles count from 1 with two digits, "Track01" for k = 0 and "Track10" for k =
        // 9, and are not shown as real titles.
        if (track.title != wxString::Format(wxS("Track%02d"), k + 1))
            SetTrackField(ID_TITLE + k, track.title);
        if (track.artist != unknown)
            SetTrackField(ID_TRACK_ARTIST + k, track.artist);
        if (track.composer != unknown)
            SetTrackField(ID_TRACK_COMPOSER + k, track.composer);
    }
}

void DlgSubmitAlbum::OnAlbumArtistChanged(wxCommandEvent&)
{
    // The track list is created after the artist field, so a text event during construction could
    // arrive before there are rows to fill.
    if (!m_artistField || !m_trackList)
        return;
    const wxString artist = m_artistField->GetValue();
    // Runs for typing as well as for SetValue and replaces every track's artist, including those
    // in collapsed rows. A differing track artist lasts only if it is entered afterwards.
    for (int i = 0; i < m_trackCount; ++i)
        SetTrackField(ID_TRACK_ARTIST + i, artist);
}

void DlgSubmitAlbum::OnLanguageChanged(wxCommandEvent& event)
{
    // ShowForNode recognises an open window by this translated title, so it has to follow the
    // language.
    SetTitle(_("Audio CD Info"));
    Refresh();
    // Skip lets further handlers of the language change run too.
    event.Skip();
}

void DlgSubmitAlbum::OnExpandTrack(wxCommandEvent& event)
{
    ShowTrackDetails(event.GetId() - ID_EXPAND, true, true);
}

void DlgSubmitAlbum::OnCollapseTrack(wxCommandEvent& event)
{
    ShowTrackDetails(event.GetId() - ID_COLLAPSE, false, true);
}

void DlgSubmitAlbum::OnCancel(wxCommandEvent&)
{
    // Field texts reach the node and the library only in OnOK, so closing is enough to drop them.
    Close(false);
}

void DlgSubmitAlbum::OnResetInfo(wxCommandEvent&)
{
    if (m_trackCount == 0 || !m_node)
        return;
    // The lookup runs on the calling thread and fills a local album, so the node's own album info
    // is not the one being filled; its values change when OK is pressed.
    RoviClient client;
    CDAlbumInfo album;
    bool found;
    {
        // The block ends the busy cursor before any message box opens. The window is disabled for
        // the lookup and enabled again on both outcomes.
        wxBusyCursor busy;
        Disable();
        AppState* state = GetAppState();
        found = client.LookupAlbumByToc(&album, m_node->GetToc(), state ? state->GetSearchLanguage() : 0, kCoverSize);
        Enable();
    }
    if (!found) {
        // Not a disc the service does not know when it could not be asked.
        const wxString problem = client.DescribeServiceState();
        if (problem.empty())
            ShowMessageBox(_("Audio CD information not found"), _("Not Found"), wxOK | wxICON_INFORMATION);
        else
            ShowMessageBox(problem, _("Message"), wxOK | wxICON_INFORMATION);
        return;
    }
    // Values the service does not know leave the present field texts standing.
    ShowAlbumInfo(album);
}

void DlgSubmitAlbum::OnOK(wxCommandEvent&)
{
    const wxString albumTitle = m_albumField->GetValue();
    // Tested before anything is hidden or written, so the user returns to the open form with the
    // entries intact.
    if (albumTitle.empty()) {
        ShowMessageBox(_("Please enter an album title or click cancel to close this dialog."),
                       wxS("Submit Album Data Error"), wxOK | wxCENTRE);
        return;
    }
    Hide();
    const wxString artist = m_artistField->GetValue();
    const wxString year = m_yearField->GetValue();
    const wxString genre = m_genreField->GetValue();
    // stored starts with the album's result and gathers the tracks' results in the loop, so one
    // message at the end covers them all.
    bool stored = m_albumRowExists ? m_albums->UpdateAlbum(m_discId, albumTitle, artist, wxString(), year, genre)
                                   : m_albums->InsertAlbum(m_discId, albumTitle, artist, wxString(), year, genre);
    m_node->SetName(albumTitle);

    CDAlbumSubmission submission;
    submission.albumTitle = albumTitle;
    submission.artist = artist;
    submission.genre = genre;
    CDToc* toc = m_node->GetToc();
    // The start of the first track and the leadout come from the table of contents; without tracks
    // in it they are not set, and the submission is not sent further down.
    if (toc && !toc->tracks.empty()) {
        submission.firstStart = toc->tracks.front()->start;
        submission.leadout = toc->leadout;
    }
    // A reference, so these assignments change the node's own album info and a form opened later
    // for the node starts from them.
    CDAlbumInfo& info = m_node->GetAlbumInfo();
    info.albumTitle = albumTitle;
    info.artist = artist;
    info.genre = genre;
    info.year = year;
    ContentList* music = m_node->GetContentList(ContentItem::MEDIA_MUSIC);
    for (int i = 0; i < m_trackCount; ++i) {
        const wxString title = GetTrackField(ID_TITLE + i);
        const wxString trackArtist = GetTrackField(ID_TRACK_ARTIST + i);
        const wxString composer = GetTrackField(ID_TRACK_COMPOSER + i);
        // The song stays null without a music list or when the item is not a CISong; the album
        // record and the library row are still written.
        auto* song = music ? dynamic_cast<CISong*>(music->GetItem(i)) : nullptr;
        if (song) {
            song->SetTitle(title);
            song->SetArtist(trackArtist.wc_str());
            song->SetComposer(composer.wc_str());
            song->SetAlbum(info.albumTitle.wc_str());
            song->SetGenre(info.genre.wc_str());
            song->SetYear(info.year.wc_str());
        }
        // A track the album does not list yet gets its record here.
        CDTrackInfo* record = info.FindTrack(i);
        if (!record) {
            // record keeps the plain pointer before the move: ownership passes to the album, while
            // the object stays where it is and is filled in below.
            auto added = std::make_unique<CDTrackInfo>();
            added->index = i;
            record = added.get();
            info.AddTrack(std::move(added));
        }
        record->title = title;
        record->artist = trackArtist;
        record->composer = composer;
        record->genre = info.genre;
        // A row missing under a stored album is added.
        wxString oldTitle, oldArtist, oldComposer;
        // For an album that was not stored, the left side is false and no query is made, so its
        // tracks are all inserted. The old values are read only to learn whether the row exists.
        const bool rowExists =
            m_albumRowExists && m_tracks->GetTrack(m_discId, i, oldTitle, oldArtist, oldComposer);
        // The library call stands to the left of && so that it runs even after an earlier failure.
        // With stored first, one failed track would keep all later ones from being written.
        stored = (rowExists ? m_tracks->UpdateTrack(m_discId, i, title, trackArtist, composer)
                            : m_tracks->InsertTrack(m_discId, i, title, trackArtist, composer)) &&
                 stored;
        // Takes the song's duration, or 0 without a song, so this list keeps one entry per track
        // in step with submission.tracks.
        submission.trackNumbers.push_back(song ? song->GetDuration() : 0);
        // The record is complete by now; changes made to it later would not show in the copy
        // stored here.
        submission.tracks.push_back(*record);
    }
    // A failure is reported but does not end the method: the node already holds the new values,
    // and the submission and the notice to the top window still follow.
    if (!stored) {
        ShowMessageBox(_("The album information could not be stored in the library."), _("Database Error"),
                       wxOK | wxICON_ERROR);
    }
    // Without a table of contents the service could not match the album.
    if (toc && !toc->tracks.empty()) {
        RoviClient client;
        client.SubmitAlbum(submission);
    }
    if (wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance())) {
        if (wxWindow* top = app->GetTopWindow()) {
            // QueueEvent takes ownership of the event and deletes it after handling, hence the
            // heap object. It carries the bare node pointer and is handled later, so the node must
            // still exist then.
            auto* changed = new wxCommandEvent(wxEVT_AUDIO_CD_INFO_CHANGED);
            changed->SetClientData(m_node);
            top->GetEventHandler()->QueueEvent(changed);
        }
    }
    Close(false);
}
