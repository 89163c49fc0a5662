/*
 * Fills and saves the left-hand tag column of a panel that edits one or several songs as working
 * copies. SetItems takes the songs, rereads their tags from the files and passes them through the
 * GetCommon methods into the fields, where a translated placeholder marks values that differ. On
 * saving, SaveTags runs ApplyFieldsToItem on a copy, writes it to its file, and calls the base
 * class once the loop is done. The cover travels beside the fields: SetCoverImage records the
 * picture and whether it changed, and ApplyFieldsToItem stores it under the album name.
 * CreateControls has to run before SetItems.
 */
#include "properties/SingleFingerprintManager.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/ProgressCallback.h"
#include "core/TextEncoding.h"
#include "core/TextUtils.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "devices/disk/NodeDisk.h"
#include "metadata/AudioMetaData.h"
#include "phototools/PhotoProperties.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <memory>

#include "ui/VDAnimateCtl.h"
#include "ui/XMLCombo.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

namespace {

const int kCoverSize = 100;

// Serves both as display text and as the marker that a field must not be saved. A real tag with
// exactly these words would be taken for the marker too.
wxString MultipleValues()
{
    return _("(multiple values)");
}

wxImage LoadGraphic(const wxString& name)
{
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    if (!folder)
        return wxImage();
    const wxString path = folder->FindGraphicsFile(name);
    wxImage image;
    if (!path.empty())
        LoadPicture(image, path, false);
    return image;
}

// These getters share the signature CommonText expects, so the loop over the songs is written once
// and the tag is picked by a function pointer.
wxString SongTitle(const CISong& song) { return song.GetTitle(); }
wxString SongArtist(const CISong& song) { return song.GetArtist(); }
wxString SongAlbum(const CISong& song) { return song.GetAlbum(); }
wxString SongAlbumArtist(const CISong& song) { return song.GetAlbumArtist(); }
wxString SongComposer(const CISong& song) { return song.GetComposer(); }
wxString SongGenre(const CISong& song) { return song.GetGenre(); }
wxString SongYear(const CISong& song) { return song.GetYear(); }
// ApplyFieldsToItem compares the field with this same form; showing the raw comment would make an
// untouched field look edited.
wxString SongComment(const CISong& song) { return song.GetCommentWithoutMarker(); }
wxString SongPath(const CISong& song) { return song.GetPath(); }

// Turns 0 and below into an empty field: 7 gives "7", 0 gives "". ApplyFieldsToItem reverses this
// by reading an empty field as 0.
wxString TrackText(int track)
{
    return track < 1 ? wxString() : wxString::Format(wxS("%d"), track);
}

} // namespace

SingleFingerprintManager::SingleFingerprintManager(wxWindow* parent, ContentList* items, bool cleanMode,
                                                   ProgressCallback* progress)
    : PropertiesManagerBase(parent, items, progress, false), m_ownedProgress(progress)
{
    SingleFingerprintManager::Reset();
    SetCleanMode(cleanMode);
}

// Runs before the base class destructor, which therefore must not use the progress object it was
// given.
SingleFingerprintManager::~SingleFingerprintManager()
{
    delete m_ownedProgress;
}

void SingleFingerprintManager::Reset()
{
    m_chosenAlbum = 0;
    m_currentSong = nullptr;
    m_chosenResult = nullptr;
    m_blankAlbum = LoadGraphic(wxS("blank_dlg_album.png"));
    m_blankServiceAlbum = LoadGraphic(wxS("blank_amg_album.png"));
}

void SingleFingerprintManager::SetItems(ContentList* items, bool reloadDetails)
{
    wxWindow* parent = GetParent();
    m_noResultsPanel->Hide();
    m_retrievingPanel->Show(IsCleanMode());
    if (IsCleanMode() && m_animation)
        m_animation->Play(500);
    m_resultsPanel->Hide();
    parent->Layout();
    GetPanel()->Layout();
    GetPanel()->Refresh();

    // A cover picked for the previous songs must not be stored for the new ones. ShowCurrentTags
    // clears the flag too, but returns early when there is no current song.
    m_coverChanged = false;
    parent->SetLabel(IsCleanMode() ? _("Clean single track") : _("Song properties"));
    PropertiesManagerBase::SetItems(items, reloadDetails);
    ContentList* edited = GetEditedItems();
    // The fields show the files' tags, not the library's older copy of them:
    // a file may have been replaced since it was read.
    for (int i = 0; edited && i < edited->GetCount(); ++i) {
        auto* song = dynamic_cast<CISong*>(edited->GetItem(i));
        if (song && song->IsEditable())
            NodeDisk::ReadSongTags(song);
    }
    // Points into the edited list without owning the song, so it is set again for each new list.
    // An empty list, or a first item that is not a song, leaves it null; CanSave then answers
    // false.
    m_currentSong = edited && edited->GetCount() > 0 ? dynamic_cast<CISong*>(edited->GetItem(0)) : nullptr;

    ShowCurrentTags();
    UpdateControls();
    parent->Layout();
    GetPanel()->Layout();
    GetPanel()->Refresh();
}

// Remembers the last value and stops at the first song that differs from it. An empty value is
// nothing to differ from: "" then "Rock" gives "Rock", while "Rock" then "" gives the placeholder.
// Items that are not songs count as empty.
wxString SingleFingerprintManager::CommonText(wxString (*value)(const CISong&)) const
{
    ContentList* edited = GetEditedItems();
    if (!edited || edited->GetCount() == 0)
        return wxString();
    if (edited->GetCount() == 1)
        return m_currentSong ? value(*m_currentSong) : wxString();
    wxString previous;
    for (int i = 0; i < edited->GetCount(); ++i) {
        const auto* song = dynamic_cast<const CISong*>(edited->GetItem(i));
        const wxString text = song ? value(*song) : wxString();
        if (!previous.empty() && previous != text)
            return MultipleValues();
        previous = text;
    }
    return previous;
}

wxString SingleFingerprintManager::GetCommonTitle() const { return CommonText(SongTitle); }
wxString SingleFingerprintManager::GetCommonArtist() const { return CommonText(SongArtist); }
wxString SingleFingerprintManager::GetCommonAlbum() const { return CommonText(SongAlbum); }
wxString SingleFingerprintManager::GetCommonAlbumArtist() const { return CommonText(SongAlbumArtist); }
wxString SingleFingerprintManager::GetCommonComposer() const { return CommonText(SongComposer); }
wxString SingleFingerprintManager::GetCommonGenre() const { return CommonText(SongGenre); }
wxString SingleFingerprintManager::GetCommonYear() const { return CommonText(SongYear); }
wxString SingleFingerprintManager::GetCommonComment() const { return CommonText(SongComment); }

// Compares numbers rather than text, so -1 can stand for no song seen yet while 0 counts as a
// value: tracks 0 and 5 give the placeholder, 5 and 5 give "5", 0 and 0 an empty field.
wxString SingleFingerprintManager::GetCommonTrack() const
{
    ContentList* edited = GetEditedItems();
    if (!edited || edited->GetCount() == 0)
        return wxString();
    if (edited->GetCount() == 1)
        return m_currentSong ? TrackText(m_currentSong->GetTrack()) : wxString();
    int previous = -1;
    for (int i = 0; i < edited->GetCount(); ++i) {
        const auto* song = dynamic_cast<const CISong*>(edited->GetItem(i));
        const int track = song ? song->GetTrack() : 0;
        if (previous != -1 && previous != track)
            return MultipleValues();
        previous = track;
    }
    return TrackText(previous);
}

wxString SingleFingerprintManager::GetCommonPath() const
{
    ContentList* edited = GetEditedItems();
    if (edited && edited->GetCount() > 1)
        return MultipleValues();
    return CommonText(SongPath);
}

// The genre box is a combo and the others are text controls, hence the two casts. A field given
// the placeholder is remembered, so that OnFieldFocusLost knows where to put it back.
void SingleFingerprintManager::SetField(wxWindow* field, const wxString& text)
{
    if (auto* box = dynamic_cast<wxTextCtrl*>(field))
        box->SetValue(text);
    else if (auto* combo = dynamic_cast<XMLCombo*>(field))
        combo->SetValue(text);
    if (text == MultipleValues())
        m_multipleValues.insert(field);
}

void SingleFingerprintManager::ShowCurrentTags()
{
    if (!m_currentSong)
        return;
    m_genreBox->Clear();
    if (m_currentSong->GetOwner()) {
        wxSortedArrayString genres;
        ZoltNode::GetGenreList(genres);
        for (const wxString& genre : genres)
            m_genreBox->Append(genre);
    }

    const int count = GetEditedItems()->GetCount();
    m_fileLink->Show(!m_currentSong->GetOwner() || m_currentSong->PhotoFileExists());
    // Several songs have no one folder to open, so the link is disabled and ShowFileDetails is not
    // run.
    m_fileLink->Enable(count == 1);
    if (count == 1)
        ShowFileDetails();

    wxString year = GetCommonYear();
    if (year == _("0000 00 00"))
        year.clear();
    SetField(m_yearField, year);
    SetField(m_pathField, GetCommonPath());
    SetField(m_albumArtistField, GetCommonAlbumArtist());
    SetField(m_commentField, GetCommonComment());
    SetField(m_titleField, GetCommonTitle());
    SetField(m_albumField, GetCommonAlbum());
    SetField(m_artistField, GetCommonArtist());
    SetField(m_composerField, GetCommonComposer());
    SetField(m_genreBox, GetCommonGenre());
    SetField(m_trackField, GetCommonTrack());

    SetCoverImage(wxString(), false);
    m_titleField->SetFocus();
    GetParent()->Layout();
}

// Needs a current song. The size, duration and minutes labels form one phrase, with the bracket
// opened in the first and closed in the last; without a file name both brackets are dropped.
void SingleFingerprintManager::ShowFileDetails()
{
    const wxFileName name(m_currentSong->GetPath());
    // The folder, not the path with the name's text cut out: a folder may be
    // named like the file.
    const wxString folder = name.GetPath();
    wxString target = folder;
    if (!folder.StartsWith(wxS("http")) && !folder.StartsWith(wxS("file")) && !folder.StartsWith(wxS("\\")))
        target = wxString::Format(wxS("file://%s"), folder);
    m_fileLink->SetURL(target);

    wxString label;
    if (!m_currentSong->GetOwner() || m_currentSong->PhotoFileExists()) {
        label = UrlDecodeWx(name.GetName());
        label = EllipsizeText(label, m_fileLink->GetSize(), ELLIPSIZE_END);
    }
    m_fileLink->SetLabel(label);
    m_fileLink->Show(!label.empty());

    wxString size = label.empty() ? wxString() : wxString(wxS("("));
    const std::int64_t bytes = m_currentSong->GetFileSize();
    if (bytes > 0)
        size += PhotoProperties::FormatFileSize(bytes) + wxS(", ");
    m_sizeLabel->SetLabel(size);
    m_durationLabel->SetLabel(wxString::Format(_("%s"), FormatDuration(m_currentSong->GetDuration())));
    m_minutesLabel->SetLabel(label.empty() ? _("minutes") : _("minutes)"));
    m_formatLabel->SetLabel(name.GetExt().Upper());
    m_bitRateLabel->SetLabel(m_currentSong->GetBitRate() > 0
                                 ? wxString::Format(_(" (%d kb/s)"), m_currentSong->GetBitRate())
                                 : wxString());
}

wxString SingleFingerprintManager::GetFileDetailsText() const
{
    wxString text;
    if (m_fileLink->IsShown())
        text = m_fileLink->GetLabel();
    return text + m_sizeLabel->GetLabel() + m_durationLabel->GetLabel() + m_minutesLabel->GetLabel();
}

wxString SingleFingerprintManager::GetFormatText() const
{
    return m_formatLabel->GetLabel() + m_bitRateLabel->GetLabel();
}

// The genre has no entry because its box is a combo, not a wxTextCtrl. A value outside the enum
// gives null.
wxTextCtrl* SingleFingerprintManager::GetField(Field field) const
{
    switch (field) {
    case FIELD_TITLE: return m_titleField;
    case FIELD_ARTIST: return m_artistField;
    case FIELD_ALBUM_ARTIST: return m_albumArtistField;
    case FIELD_COMPOSER: return m_composerField;
    case FIELD_ALBUM: return m_albumField;
    case FIELD_YEAR: return m_yearField;
    case FIELD_TRACK: return m_trackField;
    case FIELD_COMMENT: return m_commentField;
    case FIELD_PATH: return m_pathField;
    }
    return nullptr;
}

// ChangeValue, unlike SetValue, sends no text event in wxWidgets, so swapping the placeholder out
// is not taken for typing.
void SingleFingerprintManager::OnFieldFocus(wxWindow* field)
{
    auto* box = dynamic_cast<wxTextCtrl*>(field);
    if (box && box->GetValue() == MultipleValues())
        box->ChangeValue(wxString());
}

// Clicking into a title that differs between the songs and leaving it empty brings the marker
// back, so ApplyFieldsToItem then keeps each song's own title.
void SingleFingerprintManager::OnFieldFocusLost(wxWindow* field)
{
    auto* box = dynamic_cast<wxTextCtrl*>(field);
    if (box && m_multipleValues.count(field) && box->GetValue().empty())
        box->ChangeValue(MultipleValues());
}

// Looks at the current song alone, even when several are edited; CheckItem tests a given item.
// Without a local path the protection test is skipped here.
bool SingleFingerprintManager::CanSave()
{
    if (!PropertiesManagerBase::CanSave() || !m_currentSong)
        return false;
    const wxString local = m_currentSong->GetLocalPath();
    if (!local.empty() && AudioMetaData::IsProtected(local.wc_str()))
        return false;
    return m_currentSong->IsEditable() || m_currentSong->CanSaveTagsToNode();
}

void SingleFingerprintManager::UpdateControls()
{
    const bool editable = CanSave();
    for (wxTextCtrl* field : {static_cast<wxTextCtrl*>(m_titleField), static_cast<wxTextCtrl*>(m_albumField),
                              static_cast<wxTextCtrl*>(m_artistField), static_cast<wxTextCtrl*>(m_albumArtistField),
                              static_cast<wxTextCtrl*>(m_composerField), static_cast<wxTextCtrl*>(m_trackField),
                              static_cast<wxTextCtrl*>(m_yearField), static_cast<wxTextCtrl*>(m_commentField)})
        field->SetEditable(editable);
}

// The order decides what the user is told: first whether the item can be changed at all, then
// whether its file is protected. An item without a local path is refused without a message.
bool SingleFingerprintManager::CheckItem(ContentItem* item)
{
    if (!item->IsEditable() && !item->CanSaveTagsToNode()) {
        ShowMessageBox(_("The selected file cannot be modified."), _("Message"), wxOK | wxCENTRE, GetParent());
        return false;
    }
    const wxString local = item->GetLocalPath();
    if (local.empty())
        return false;
    if (AudioMetaData::IsProtected(local.wc_str())) {
        ShowMessageBox(_("The selected file cannot be modified. Reason: protected file"), _("Message"),
                       wxOK | wxCENTRE, GetParent());
        return false;
    }
    return true;
}

void SingleFingerprintManager::SetCoverImage(const wxString& path, bool changed)
{
    m_coverChanged = changed;
    wxImage picture;
    if (path.empty()) {
        if (m_currentSong)
            picture = m_currentSong->GetCoverImage();
    } else {
        LoadPicture(picture, path, false);
    }
    ShowCurrentCover(picture);
}

// Keeps the picture at full size for saving and shows a scaled copy. Proportions are not kept: 600
// by 300 is drawn as 100 by 100. An invalid picture clears m_currentHasCover, and the blank album
// is shown if it was loaded.
void SingleFingerprintManager::ShowCurrentCover(const wxImage& picture)
{
    if (picture.IsOk()) {
        m_coverPicture = picture;
        m_currentCover->SetBitmap(wxBitmap(picture.Scale(kCoverSize, kCoverSize, wxIMAGE_QUALITY_HIGH)));
        m_currentHasCover = true;
    } else {
        m_coverPicture = wxImage();
        m_currentHasCover = false;
        if (m_blankAlbum.IsOk())
            m_currentCover->SetBitmap(wxBitmap(m_blankAlbum.Scale(kCoverSize, kCoverSize)));
    }
}

// Covers are stored under the album name, so without one name there is no key to store them with.
bool SingleFingerprintManager::CheckAlbumNameForCover()
{
    // Several songs of different albums have no one album to take a cover.
    const wxString album = m_albumField->GetValue();
    if (album.empty() || album == MultipleValues()) {
        ShowMessageBox(
            _("Cover cannot be changed because the album name is not set. Please set an album name and try again"),
            _("Message"), wxOK | wxCENTRE, GetParent());
        return false;
    }
    return true;
}

// Compares each field with the song and stores only what differs. The order matters: the copy of
// the old state is taken before the first store, NoteEditsSince runs after the last one, and the
// cover follows because it is kept under the album name.
void SingleFingerprintManager::ApplyFieldsToItem(ContentItem* item)
{
    auto* song = dynamic_cast<CISong*>(item ? item : m_currentSong);
    if (!song)
        return;
    const std::unique_ptr<ContentItem> before(song->Clone());
    const wxString placeholder = MultipleValues();
    auto apply = [&](wxWindow* field, const wxString& current, auto store) {
        wxString text;
        if (auto* box = dynamic_cast<wxTextCtrl*>(field))
            text = box->GetValue();
        else if (auto* combo = dynamic_cast<XMLCombo*>(field))
            text = combo->GetValue();
        // A change of letter case alone is a change too.
        if (text == placeholder || text == current)
            return;
        store(text);
        song->SetChecked(true);
    };
    apply(m_albumField, song->GetAlbum(), [&](const wxString& t) { song->SetAlbum(t.wc_str()); });
    apply(m_artistField, song->GetArtist(), [&](const wxString& t) { song->SetArtist(t.wc_str()); });
    apply(m_composerField, song->GetComposer(), [&](const wxString& t) { song->SetComposer(t.wc_str()); });
    apply(m_genreBox, song->GetGenre(), [&](const wxString& t) { song->SetGenre(t.wc_str()); });
    apply(m_titleField, song->GetTitle(), [&](const wxString& t) { song->SetTitle(t); });

    const wxString track = m_trackField->GetValue();
    if (track != placeholder) {
        long number = 0;
        // ToLong may leave part of a number behind when it fails, so the value is set back to 0.
        // An empty field thus means 0, which changes nothing on a song whose track is 0.
        if (!track.ToLong(&number))
            number = 0;
        if (number != song->GetTrack()) {
            song->SetTrack(static_cast<int>(number));
            song->SetChecked(true);
        }
    }
    // IsModified is the panel's state, not the song's. SaveTags takes the mark back if the write
    // fails.
    if (IsModified())
        song->SetTagsCleaned(true);

    apply(m_commentField, song->GetCommentWithoutMarker(), [&](const wxString& t) { song->SetComment(t); });
    apply(m_yearField, song->GetYear(), [&](const wxString& t) { song->SetYear(t.wc_str()); });
    apply(m_albumArtistField, song->GetAlbumArtist(), [&](const wxString& t) { song->SetAlbumArtist(t.wc_str()); });
    song->NoteEditsSince(static_cast<const CISong&>(*before));

    const wxString key = m_albumField->GetValue();
    if (!m_coverChanged || key.empty() || key == placeholder || !song->GetOwner())
        return;
    song->SetChecked(true);
    ZoltNode* node = song->GetOwner();
    if (m_currentHasCover && m_coverPicture.IsOk())
        node->SetAlbumCover(key, m_coverPicture);
    else
        node->DeleteAlbumCover(key);
    wxString coverPath;
    // Asked after the store or delete, so the song takes the file now kept for the album. With
    // none found, the song is still flagged as changed.
    if (ZoltNode::GetAlbumCoverPath(key, coverPath))
        song->SetCoverFromFile(coverPath);
    song->SetCoverChanged(true);
}

// With apply the fields go into each song first; without it they are ignored, and only songs that
// ask for their details to be reloaded are written. A failure is reported and the loop goes on, so
// one bad file does not stop the others.
bool SingleFingerprintManager::SaveTags(bool apply)
{
    ContentList* edited = GetEditedItems();
    bool saved = true;
    for (int i = 0; edited && i < edited->GetCount(); ++i) {
        auto* song = dynamic_cast<CISong*>(edited->GetItem(i));
        if (!song)
            continue;
        if (apply)
            ApplyFieldsToItem(song);
        else if (!song->ShouldReloadDetails())
            continue;
        // The player keeps the playing flag on the caller's song, not on this
        // copy, which took it when the window opened.
        if (const ContentItem* source = GetSourceItems() ? GetSourceItems()->FindDuplicate(song) : nullptr)
            song->SetPlaying(source->IsPlaying());
        // Set up before the write and anew for each song, so that DescribeSaveFailure is given the
        // watch that covered this write.
        const WriteFailureWatch watch;
        if (song->SaveTags(apply)) {
            song->SetChecked(true);
            continue;
        }
        saved = false;
        if (IsModified())
            song->SetTagsCleaned(false);
        song->SetChecked(false);
        ShowMessageBox(wxString::Format(_("Failed to save new tags. Reason: %s."), DescribeSaveFailure(*song, watch)),
                       _("Message"), wxOK | wxCENTRE, GetParent());
    }
    // Called after the loop, when the check marks tell written songs from failed ones.
    PropertiesManagerBase::SaveTags(apply);
    return saved;
}
