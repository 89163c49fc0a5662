/*
 * Shows the tags, cover and file details of one video, the first of the edited list, and writes
 * them back on saving. SetItems picks the video, fills the boxes and, if searching is enabled,
 * starts a search as its last step. The long fields exist twice, as a box and as a taller text;
 * ToggleField swaps the two and carries the text across, so edits are current only in the visible
 * one. A newly picked cover waits in m_newCover, marked by m_coverChanged, until SaveTags stores
 * it.
 */
#include "properties/VideoFingerprintManager.h"

#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ProgressCallback.h"
#include "core/TextEncoding.h"
#include "core/TextUtils.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "properties/VideoFingerprintThread.h"
#include "properties/lookup/VideoSearchResults.h"
#include "ui/VDAnimateCtl.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

// Gives an invalid image when there is no graphics folder or the file is not found, so users of
// the result test IsOk first.
wxImage LoadGraphic(const wxString& name)
{
    GraphicsFolder* folder = GetGraphicsFolderInstance();
    const wxString path = folder ? folder->FindGraphicsFile(name) : wxString();
    wxImage image;
    if (!path.empty())
        LoadPicture(image, path, false);
    return image;
}

wxString HumanReadableSize(std::int64_t size)
{
    // A negative size would turn into a huge unsigned number, so it becomes 0, which wxWidgets
    // renders as the "Not available" text.
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(size > 0 ? size : 0)),
                                            _("Not available"), 1);
}

} // namespace

VideoFingerprintManager::VideoFingerprintManager(wxWindow* parent, ContentList* items, bool searchEnabled,
                                                 ProgressCallback* progress)
    : PropertiesManagerBase(parent, items, progress, false),
      m_searchEnabled(searchEnabled),
      m_client(std::make_unique<VideoLookupClient>())
{
    // Listed in the order of the field constants, since the position becomes the index into
    // m_fields. ToggleField takes the id after each of these as that field's collapse button, so
    // no two of them may be consecutive.
    const int expandIds[FIELD_COUNT] = {ID_DIRECTORS_EXPAND, ID_PRODUCERS_EXPAND, ID_DESCRIPTION_EXPAND,
                                        ID_CAST_EXPAND, ID_CHAPTERS_EXPAND};
    for (int i = 0; i < FIELD_COUNT; ++i)
        m_fields[i].expandId = expandIds[i];
    // Named with its class because a constructor does not reach an override in a derived class
    // anyway.
    VideoFingerprintManager::Reset();
}

VideoFingerprintManager::~VideoFingerprintManager()
{
    // The thread fills the results and uses the client: both stay until it
    // has ended.
    StopLookup();
}

void VideoFingerprintManager::Reset()
{
    m_currentVideo = nullptr;
    m_currentIndex = 0;
    m_shownCount = 0;
    m_duration = 0;
    m_showAllReleases = false;
    m_newCover = wxImage();
    m_margin = -1;
    m_noCoverImage = LoadGraphic(wxS("blank_dlg_cover.png"));
    m_resultNoCoverImage = LoadGraphic(wxS("blank_amg_cover.png"));
    m_groupNoCoverImage = LoadGraphic(wxS("blank_amg_cover_group.png"));
    m_groupLoadingImage = LoadGraphic(wxS("loading_amg_cover_group.png"));
}

void VideoFingerprintManager::UpdateWindowTitle()
{
    GetParent()->SetLabel(m_searchEnabled ? _("Clean video tags") : _("Video properties"));
}

void VideoFingerprintManager::RefreshPanel()
{
    if (wxWindow* panel = GetPanel()) {
        panel->Layout();
        panel->Refresh();
    }
}

// An empty or missing list leaves the present video on show. The steps depend on each other: the
// base class takes the list first, the video is then read from the edited items, and the tags are
// filled before a field is expanded or a search begins.
void VideoFingerprintManager::SetItems(ContentList* items, bool reloadDetails)
{
    if (!items || items->GetCount() == 0)
        return;
    UpdateWindowTitle();
    m_coverChanged = false;
    PropertiesManagerBase::SetItems(items, false);
    ContentList* edited = GetEditedItems();
    // Stays null when the first item is not a video; the methods that read its tags then return
    // early.
    m_currentVideo = edited && edited->GetCount() > 0 ? dynamic_cast<CIVideo*>(edited->GetItem(0)) : nullptr;

    // The tags are shown whether or not the skin gives the search rows their
    // field.
    if (m_currentVideo) {
        m_searchTitle = m_currentVideo->GetTitle();
        // A video without a title is searched by its file name without folder and extension:
        // "/films/Trip.mkv" gives "Trip".
        if (m_searchTitle.empty())
            m_searchTitle = wxFileName(m_currentVideo->GetPath()).GetName();
        // Both panes may carry a search field under the same id, so each is searched separately
        // and both show the same title.
        for (wxWindow* pane : {static_cast<wxWindow*>(m_searchPane), static_cast<wxWindow*>(m_resultsPane)})
            if (auto* field = dynamic_cast<XMLTextCtrl*>(pane->FindWindow(ID_SEARCH_FIELD)))
                field->ChangeValue(m_searchTitle);
    }

    if (m_searchHintSizer)
        m_searchHintSizer->ShowItems(false);
    m_progressPane->Hide();
    m_detailsPane->Hide();
    m_resultsPane->Hide();
    m_searchPane->Show(m_searchEnabled);
    GetParent()->Layout();
    RefreshPanel();

    ShowCurrentTags();
    // Expanding copies the box into the larger text, so this has to follow ShowCurrentTags.
    ToggleField(ID_DESCRIPTION_EXPAND);
    if (m_searchEnabled)
        Search();
}

// Writes both forms of a long field, so the value is right whichever of them is visible.
void VideoFingerprintManager::SetFieldValue(int field, const wxString& value)
{
    m_fields[field].box->SetValue(value);
    m_fields[field].text->SetValue(value);
}

void VideoFingerprintManager::ShowCurrentTags()
{
    m_titleBox->Disable();
    if (!m_currentVideo)
        return;
    m_yearBox->SetValue(m_currentVideo->GetDate());
    SetFieldValue(FIELD_DESCRIPTION, m_currentVideo->GetDescription());
    m_titleBox->SetValue(m_currentVideo->GetTitle());
    SetFieldValue(FIELD_DIRECTORS, m_currentVideo->GetDirectors());
    SetFieldValue(FIELD_PRODUCERS, m_currentVideo->GetProducers());
    m_genreBox->SetValue(m_currentVideo->GetGenres());
    SetFieldValue(FIELD_CAST, m_currentVideo->GetCast());
    SetFieldValue(FIELD_CHAPTERS, m_currentVideo->GetChapters());
    m_ratingBox->SetValue(m_currentVideo->GetMPAA());
    // SaveTags writes the modified state back as the cleaned mark. Starting from the stored mark
    // keeps a video that was cleaned earlier marked, even if nothing is copied this time.
    SetModified(m_currentVideo->AreTagsCleaned());

    m_duration = m_currentVideo->GetDuration();
    m_durationBox->SetValue(m_duration < 1 ? wxString() : FormatDuration(m_duration));
    SetCover(wxString(), false);

    ZoltNode* owner = m_currentVideo->GetOwner();
    // The title box was disabled at the top and is opened only for a video whose owner has the
    // disk bit set. For other videos the title can be read but not edited.
    if (owner && (owner->GetKindBits() & ZoltNode::KIND_DISK)) {
        m_titleBox->Enable();
        m_titleBox->SetFocus();
    }
    RefreshPanel();
}

// An empty path shows the video's own thumbnail, loading it if needed; otherwise the picture file
// is shown. Only fromFile marks the cover as changed, so a picture can also be displayed without
// being saved later.
void VideoFingerprintManager::SetCover(const wxString& path, bool fromFile)
{
    wxImage image;
    if (path.empty()) {
        if (m_currentVideo) {
            if (!m_currentVideo->HasThumbnail())
                m_currentVideo->LoadThumbnail(320, 320);
            // The assignment shares pixel data with the thumbnail, but the Rescale below gives
            // this image new data, so the video's thumbnail keeps its size.
            if (const wxImage* thumbnail = m_currentVideo->GetThumbnail())
                image = *thumbnail;
        }
    } else {
        LoadPicture(image, path, false);
    }
    // A chosen file that does not decode changes nothing: the video keeps
    // the cover it has.
    if (fromFile && !image.IsOk())
        return;
    m_coverChanged = fromFile;
    // Taken before the scaling below, so that SaveTags works from the full picture and not from
    // the small one on the panel.
    if (fromFile)
        m_newCover = image.Copy();

    if (image.IsOk()) {
        const wxSize fit = FitSizeToBox(image.GetWidth(), image.GetHeight(), kCoverWidth, kCoverHeight, true);
        if (fit != image.GetSize())
            image.Rescale(fit.GetWidth(), fit.GetHeight(), wxIMAGE_QUALITY_HIGH);
        m_currentCover->SetBitmap(wxBitmap(image));
    } else if (m_noCoverImage.IsOk()) {
        m_currentCover->SetBitmap(wxBitmap(m_noCoverImage));
    }
    m_currentCover->Refresh();
}

// Frees the thumbnail first, so that SetCover asks the video for one again and falls back to the
// blank cover if none loads. Dropping m_newCover also discards a picked picture that was not saved
// yet.
void VideoFingerprintManager::DeleteCover()
{
    if (m_currentVideo)
        m_currentVideo->FreeThumbnail();
    SetCover(wxString(), false);
    m_coverChanged = false;
    m_newCover = wxImage();
    RefreshPanel();
}

// Adds the same lines for every video; an unknown bitrate, codec or frame rate leaves just its
// label.
void VideoFingerprintManager::GetFileDetails(wxArrayString& lines) const
{
    if (!m_currentVideo)
        return;
    CIVideo& video = *m_currentVideo;
    lines.Add(_("Type: ") + wxFileName(video.GetPath()).GetExt().Upper());
    lines.Add(_("Size: ") + HumanReadableSize(video.GetFileSize()));
    // Borrows the size format and appends "PS": a rate of 1536 reads "1.5 KBPS".
    lines.Add(_("Bitrate: ") + (video.GetBitRate() > 0 ? HumanReadableSize(video.GetBitRate()) + wxS("PS") : wxString()));
    const wxString videoCodec = video.GetVideoCodec();
    const wxString audioCodec = video.GetAudioCodec();
    wxString codec;
    // Both codecs are joined in brackets, as in "(H264, AAC)"; a single one says which stream it
    // belongs to, as in "H264 (video)".
    if (!videoCodec.empty() && !audioCodec.empty())
        codec = wxString::Format(wxS("(%s, %s)"), videoCodec, audioCodec);
    else if (!videoCodec.empty())
        codec = videoCodec + _(" (video)");
    else if (!audioCodec.empty())
        codec = audioCodec + _(" (audio)");
    lines.Add(_("Codec: ") + codec);
    lines.Add(_("Frames per second (FPS): ") +
              (video.GetFrameRate() > 0 ? wxString::Format(wxS("%d"), video.GetFrameRate()) : wxString()));
    lines.Add(_("Path: ") + UrlDecodeWx(video.GetPath()));
}

wxTextCtrl* VideoFingerprintManager::GetDurationBox() const
{
    return m_durationBox;
}

// Expects the expand button's id, not the collapse button's, and returns null for an id that
// matches no field.
wxTextCtrl* VideoFingerprintManager::GetFieldBox(int expandId, bool multiLine) const
{
    for (const ExpandableField& field : m_fields)
        if (field.expandId == expandId)
            return multiLine ? field.text : field.box;
    return nullptr;
}

// A field's expand id opens it and the id one higher closes it; an id that matches neither only
// lays the panel out again. The text is copied from the form being hidden to the one being shown,
// so typing survives the switch.
void VideoFingerprintManager::ToggleField(int id)
{
    wxWindow* parent = GetParent();
    parent->Freeze();
    for (ExpandableField& field : m_fields) {
        if (id == field.expandId) {
            // The expanded height follows the title box: 20 pixels there give 80 here.
            const int height = 4 * m_titleBox->GetSize().GetHeight();
            field.text->SetInitialSize(wxSize(-1, height));
            field.text->ChangeValue(field.box->GetValue());
            field.detailText->SetInitialSize(wxSize(250, height));
            field.detailText->Show();
            field.text->Show();
            field.detailLabel->Hide();
            field.box->Hide();
            field.collapse->Show();
            field.expand->Hide();
        } else if (id == field.expandId + 1) {
            field.box->ChangeValue(field.text->GetValue());
            field.detailText->Hide();
            field.text->Hide();
            field.detailLabel->Show();
            field.box->Show();
            field.collapse->Hide();
            field.expand->Show();
        }
    }
    // The content height has changed, so the scroll range is worked out again. A panel that is not
    // a scrolled window skips this.
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(GetPanel()))
        scrolled->SetVirtualSize(scrolled->GetBestVirtualSize());
    m_detailsPane->Layout();
    parent->Layout();
    RefreshPanel();
    parent->Refresh();
    m_detailsPane->Refresh();
    parent->Thaw();
}

// Returns false without a video; otherwise the result is that of SaveDetails, which comes last so
// that it runs once all values are set.
bool VideoFingerprintManager::SaveTags(bool apply)
{
    if (!m_currentVideo)
        return false;
    // The values below are read from the boxes alone. Closing each expanded field first brings the
    // text typed in its larger form into the box; without this those edits would be lost.
    for (ExpandableField& field : m_fields)
        if (field.collapse->IsShown())
            ToggleField(field.expandId + 1);
    CIVideo& video = *m_currentVideo;
    video.SetDirectors(m_fields[FIELD_DIRECTORS].box->GetValue());
    video.SetProducers(m_fields[FIELD_PRODUCERS].box->GetValue());
    video.SetGenres(m_genreBox->GetValue());
    video.SetTitle(m_titleBox->GetValue());
    video.SetDescription(m_fields[FIELD_DESCRIPTION].box->GetValue());
    video.SetChapters(m_fields[FIELD_CHAPTERS].box->GetValue());
    video.SetCast(m_fields[FIELD_CAST].box->GetValue());
    video.SetDate(m_yearBox->GetValue());
    video.SetMPAA(m_ratingBox->GetValue());
    video.SetDuration(m_duration);
    // Any value copied from a search result makes the video a cleaned one.
    video.SetTagsCleaned(IsModified());
    // Stored at the size of the thumbnails the nodes make, not the picture's.
    if (m_coverChanged && m_newCover.IsOk()) {
        // Scaling this copy leaves m_newCover at its full size.
        wxImage cover = m_newCover;
        const wxSize fit = FitSizeToBox(cover.GetWidth(), cover.GetHeight(), 320, 320, true);
        if (fit != cover.GetSize())
            cover.Rescale(fit.GetWidth(), fit.GetHeight(), wxIMAGE_QUALITY_HIGH);
        video.SetThumbnail(cover);
    }
    video.SetChecked(true);
    PropertiesManagerBase::SaveTags(true);
    return video.SaveDetails();
}
