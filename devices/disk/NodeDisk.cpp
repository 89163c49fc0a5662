/*
 * Serves a folder tree's photos, videos and songs from three lists that one background scan fills.
 * Each Load method goes through LoadScannedList to StartScan, which prepares the lists and hands
 * them to a ScanDiskThread; once they are prepared, later calls just return them. An optional
 * device profile supplies the name, the icon and the folders for incoming media. Song tags reach a
 * CISong through TakeSongTags, called by ReadSongInfo to fill in and by ReadSongTags to replace.
 */
#include "devices/disk/NodeDisk.h"

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/ProgramFolders.h"
#include "core/WriteFailure.h"
#include "devices/disk/DeviceProfile.h"
#include "devices/disk/ScanDiskThread.h"
#include "devices/disk/TargetFilePath.h"
#include "metadata/AudioMetaData.h"
#include "metadata/TagField.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

const int kThumbnailSide = 320;

wxString TextOrEmpty(const wchar_t* text)
{
    return text ? wxString(text) : wxString();
}

// Title and comment always; with keepAbsent the song keeps its other texts
// where the file has none (the setters ignore null).
void TakeSongTags(CISong& song, AudioMetaData& tags, bool keepAbsent)
{
    // Without keepAbsent a missing tag turns into an empty string, which the setters do accept, so
    // the old text goes.
    auto text = [keepAbsent](const wchar_t* value) -> const wchar_t* {
        return value || keepAbsent ? value : L"";
    };
    song.SetTitle(TextOrEmpty(tags.GetTitle()));
    song.SetComposer(text(tags.GetComposer()));
    song.SetAlbum(text(tags.GetAlbum()));
    song.SetGenre(text(tags.GetGenre()));
    song.SetYear(text(tags.GetYear()));
    song.SetTrack(tags.GetTrackNumber());
    song.SetComment(TextOrEmpty(tags.GetComment()));
    song.SetDuration(static_cast<int>(tags.GetDuration()));
    // Kept in thousands: 192000 becomes 192.
    song.SetBitRate(tags.GetBitrate() / 1000);
    song.SetArtist(text(tags.GetArtist()));
    song.SetAlbumArtist(text(tags.GetAlbumArtist()));
}

} // namespace

NodeDisk::NodeDisk()
{
    // A derived constructor runs after this one, so NodeDataCD adds its bit to this bit and
    // replaces the icon.
    AddKindBits(KIND_DISK);
    SetIconName(wxS("icon_usb.png"));
}

NodeDisk::~NodeDisk()
{
    // The scan fills this node's lists and calls its operations.
    m_scan.Stop();
}

bool NodeDisk::LoadDeviceProfile(const wxString& vendorId, const wxString& productId)
{
    // Loaded into a local first, so that a failed load leaves an earlier profile in place.
    auto profile = std::make_unique<DeviceProfile>();
    if (!profile->Load(vendorId, productId))
        return false;
    m_profile = std::move(profile);
    SetName(m_profile->GetDeviceName());
    if (!m_profile->GetIcon().empty())
        SetIconName(m_profile->GetIcon());
    return true;
}

bool NodeDisk::IsImportMediaDevice() const
{
    return m_profile && m_profile->GetImportMedia();
}

void NodeDisk::PostListUpdated(ZoltNode* node, int mediaType)
{
    auto* event = new wxCommandEvent(wxEVT_CONTENT_LIST_UPDATED, 0);
    event->SetInt(mediaType);
    // Client data is a bare pointer: the event does not keep the node alive.
    event->SetClientData(node);
    PostToTopWindow(event);
}

bool NodeDisk::IsLoading()
{
    return m_scan.IsRunning();
}

bool NodeDisk::IsListFilling(int)
{
    return m_scan.IsRunning();
}

bool NodeDisk::IsReadOnly()
{
    return false;
}

bool NodeDisk::SupportsVideoLookup()
{
    return true;
}

bool NodeDisk::StartScan()
{
    if (GetRootPath().empty())
        return false;
    const std::pair<ContentList**, int> lists[] = {
        {&m_photoList, ContentItem::MEDIA_PHOTO},
        {&m_videoList, ContentItem::MEDIA_VIDEO},
        {&m_musicList, ContentItem::MEDIA_MUSIC},
    };
    // A list that was loaded before ends the call with true, since the caller can still hand out
    // its list; false is kept for a missing root.
    for (const auto& list : lists) {
        if (!PrepareContentList(*list.first))
            return true;
        (*list.first)->SetMediaType(list.second);
    }
    // The thread gets this node and its lists as plain pointers, which is why the destructor has
    // to stop it.
    if (!m_scan.IsRunning())
        m_scan.Start(new ScanDiskThread(GetRootPath(), this, m_photoList, m_videoList, m_musicList));
    return true;
}

ContentList* NodeDisk::LoadScannedList(ContentList* list, wxEvtHandler* sink, bool thumbnails)
{
    if (!StartScan())
        return nullptr;
    // Done on every call, not just the one that starts the scan, so that a later caller's sink is
    // passed on too.
    if (thumbnails)
        list->StartLoader(kThumbnailSide, kThumbnailSide, sink);
    return list;
}

ContentList* NodeDisk::LoadPhotos(wxEvtHandler* sink)
{
    return LoadScannedList(m_photoList, sink, true);
}

ContentList* NodeDisk::LoadVideos(wxEvtHandler* sink)
{
    return LoadScannedList(m_videoList, sink, true);
}

ContentList* NodeDisk::LoadMusic(wxEvtHandler* sink)
{
    return LoadScannedList(m_musicList, sink, false);
}

wxString NodeDisk::GetDeviceFolder(const wxString& (DeviceProfile::*profileFolder)() const, const wxString& fallback)
{
    // An empty folder name in the profile counts as none. Without a profile, a root of /media/usb
    // gives /media/usb/Photos for photos.
    const wxString name = m_profile && !(m_profile.get()->*profileFolder)().empty()
                              ? (m_profile.get()->*profileFolder)()
                              : fallback;
    return BuildTargetFilePath(GetRootPath(), name);
}

wxString NodeDisk::GetDefaultPhotoFolder()
{
    return GetDeviceFolder(&DeviceProfile::GetPhotoFolder, wxS("Photos"));
}

wxString NodeDisk::GetDefaultVideoFolder()
{
    return GetDeviceFolder(&DeviceProfile::GetVideoFolder, wxS("Videos"));
}

wxString NodeDisk::GetDefaultMusicFolder()
{
    return GetDeviceFolder(&DeviceProfile::GetMusicFolder, wxS("Music"));
}

bool NodeDisk::ReadSongInfo(ContentItem* item)
{
    // The cast gives null for a null item as well as for a photo or video, so both end in false.
    CISong* song = dynamic_cast<CISong*>(item);
    if (!song)
        return false;
    const wxString path = song->GetPath();
    AudioMetaData tags(path.wc_str());
    if (!tags.Read(true))
        return false;

    // A file without an artist tag leaves the song's artist as it was, while a missing title or
    // comment is emptied even here.
    TakeSongTags(*song, tags, true);
    const wxString album = TextOrEmpty(tags.GetAlbum());

    // An album that has its cover decodes no further ones (nor one that
    // could never be found again under an empty name).
    const AlbumArt* art = tags.GetAlbumArt();
    wxString existing;
    if (art && !album.empty() && !GetAlbumCoverPath(album, existing)) {
        // The stream reads the picture's bytes in place without copying them, so they must outlive
        // it.
        wxMemoryInputStream bytes(art->data.Data(), art->ByteSize());
        wxImage picture;
        if (LoadPicture(picture, bytes, path, false))
            SaveAlbumCover(album, picture);
    }
    // Still true when the cover could not be decoded, because the song's fields have been taken.
    return true;
}

bool NodeDisk::ReadSongTags(CISong* song)
{
    AudioMetaData tags(song->GetPath().wc_str());
    // Checked before the first setter, so an unreadable file leaves the song as it was.
    if (!tags.Read(true))
        return false;
    // The file's comment alone: a cleaned song's label is the file's too.
    song->SetTagsCleaned(false);
    TakeSongTags(*song, tags, false);
    // The size known so far may be stale, as WriteSongTags calls this right after saving the file;
    // -1 has it measured again.
    song->SetFileSize(-1);
    return true;
}

bool NodeDisk::LoadFullImage(JPEGFile* holder, const wxString& path, const wxString&)
{
    return holder && holder->Load(path);
}

bool NodeDisk::SaveImage(JPEGFile* holder, const wxString& path)
{
    // A null holder or a read-only node such as NodeDataCD gives false before the file is touched.
    return holder && !IsReadOnly() && holder->Save(path);
}

// Shared by DeletePhoto, DeleteSong and DeleteVideo, so that a failed removal is noted the same
// way for each kind.
bool NodeDisk::DeleteMediaFile(const wxString& path)
{
    if (RemoveFile(path))
        return true;
    NoteRemovalFailure(path);
    return false;
}

bool NodeDisk::DeletePhoto(const wxString& path)
{
    return DeleteMediaFile(path);
}

bool NodeDisk::DeleteSong(const wxString& path)
{
    return DeleteMediaFile(path);
}
