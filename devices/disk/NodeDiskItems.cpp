// NodeDisk's operations on single items: file streams and sizes, thumbnails,
// the metadata, tags and details written into and read from the files, where
// incoming items land and how they arrive.

#include "devices/disk/NodeDisk.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/MediaFileTypes.h"
#include "core/PictureOrientation.h"
#include "core/ProgramFolders.h"
#include "core/TextUtils.h"
#include "core/WriteFailure.h"
#include "devices/disk/TargetFilePath.h"
#include "devices/disk/VideoSideFile.h"
#include "metadata/AudioMetaData.h"
#include "metadata/MediaDecoder.h"
#include "metadata/PhotoMetadata.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kVideoThumbnailSide = 320;
const int kCompareBlockSize = 65536;

bool IsRegularFile(const wxString& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Holds a copy of the image as the item's thumbnail unless it holds one; safe
// while other threads see the item (a scan lists videos as it reads them).
void GiveThumbnail(ContentItem* item, const wxImage& image)
{
    if (!image.IsOk())
        return;
    const size_t bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 3;
    auto* rgb = static_cast<unsigned char*>(std::malloc(bytes));
    if (!rgb)
        return;
    std::memcpy(rgb, image.GetData(), bytes);
    item->SetThumbnailData(rgb, image.GetWidth(), image.GetHeight());
}


// A frame at the decoder's default place, past dark ones, fitted into
// 320 x 320 without enlarging, becomes the item's thumbnail; its pixels are
// made where the item keeps them.
bool GiveVideoFrame(MediaDecoder& decoder, ContentItem* item)
{
    wxSize size;
    unsigned char* rgb = decoder.GetVideoThumbnail(wxSize(kVideoThumbnailSide, kVideoThumbnailSide), size);
    if (!rgb)
        return false;
    item->SetThumbnailData(rgb, size.x, size.y);
    return true;
}

// The source's bytes are those of the file at target: same length, same content.
bool HasSameBytes(ZoltNode* source, const wxString& sourcePath, std::int64_t sourceSize, const wxString& target)
{
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(target, wxFile::read))
        return false;
    if (sourceSize >= 0 && file.Length() != sourceSize)
        return false;
    ItemStreamHandle stream = source->OpenItemStream(sourcePath);
    if (!stream)
        return false;
    std::vector<char> theirs(kCompareBlockSize);
    std::vector<char> ours(kCompareBlockSize);
    bool same = true;
    while (same) {
        const int got = source->ReadItemStream(stream, theirs.data(), kCompareBlockSize);
        if (got < 0) {
            same = false;
            break;
        }
        // Read in full: the file must end exactly where the stream does.
        const ssize_t mine = got == 0 ? file.Read(ours.data(), 1) : file.Read(ours.data(), size_t(got));
        if (got == 0) {
            same = mine == 0;
            break;
        }
        same = mine == got && std::memcmp(theirs.data(), ours.data(), size_t(got)) == 0;
    }
    source->CloseItemStream(stream);
    return same;
}

// A name in folder that no file has, with the extension (none when empty).
wxString MakeFreeName(const wxString& folder, const wxString& extension)
{
    thread_local std::mt19937 random{std::random_device{}()};
    for (;;) {
        wxFileName name(folder, wxString::Format("zm%08x", static_cast<unsigned>(random())));
        if (!extension.empty())
            name.SetExt(extension);
        if (!wxFileName::Exists(name.GetFullPath()))
            return name.GetFullPath();
    }
}

} // namespace

void NodeDisk::GiveBlankVideoThumbnail(ContentItem* item)
{
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    if (!graphics)
        return;
    const wxString path = graphics->FindGraphicsFile(wxS("blank_video_thumb.png"));
    wxImage image;
    if (!path.empty() && LoadPicture(image, path, false))
        GiveThumbnail(item, image);
}

// --- Files ---

std::int64_t NodeDisk::GetFileSize(const wxString& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

ItemStreamHandle NodeDisk::OpenItemStream(const wxString& path)
{
    return OpenFileStream(path);
}

int NodeDisk::ReadItemStream(ItemStreamHandle handle, void* buffer, int size)
{
    return ReadFileStream(handle, buffer, size);
}

void NodeDisk::CloseItemStream(ItemStreamHandle handle)
{
    CloseFileStream(handle);
}

ItemStreamHandle NodeDisk::OpenFileStream(const wxString& path)
{
    wxLogNull quiet;
    auto file = std::make_unique<wxFile>();
    if (!file->Open(path, wxFile::read))
        return nullptr;
    return file.release();
}

int NodeDisk::ReadFileStream(ItemStreamHandle handle, void* buffer, int size)
{
    if (!handle || size < 0)
        return -1;
    const ssize_t got = static_cast<wxFile*>(handle)->Read(buffer, size_t(size));
    return got == wxInvalidOffset ? -1 : static_cast<int>(got);
}

void NodeDisk::CloseFileStream(ItemStreamHandle handle)
{
    delete static_cast<wxFile*>(handle);
}

bool NodeDisk::PhotoFileExists(ContentItem* item)
{
    return item && IsRegularFile(item->GetLocalPath());
}

bool NodeDisk::VideoFileExists(ContentItem* item)
{
    return item && IsRegularFile(item->GetLocalPath());
}

bool NodeDisk::CanOpenItem(ContentItem* item)
{
    return item && IsRegularFile(item->GetLocalPath()) && !AudioMetaData::IsProtected(item->GetPath().wc_str());
}

bool NodeDisk::DeleteVideo(const wxString& path)
{
    // Asked first: the side file is only known to be ours while it is read.
    const VideoSideFile sideFile(path);
    const bool ours = sideFile.IsOurs();
    // The details stay with a video that stays.
    if (!DeleteMediaFile(path))
        return false;
    if (ours)
        sideFile.Remove();
    return true;
}

// --- Thumbnails ---

bool NodeDisk::LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item)
{
    if (!item)
        return ZoltNode::LoadThumbnail(image, path, size, item);
    if (item->GetMediaType() == ContentItem::MEDIA_PHOTO) {
        wxSize wanted = size;
        wxSize full;
        // A broken photo shows as a failed thumbnail, not as a message box
        // per photo from the loader thread.
        wxLogNull quiet;
        if (!LoadImageThumbnail(image, path, wanted, full))
            return false;
        if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
            photo->SetWidth(full.x);
            photo->SetHeight(full.y);
        }
        return true;
    }
    if (GetVideoFileType(path) == -1)
        return false;
    // A private clone: nothing that other threads see changes on the way.
    // Read from the file even where its details are known.
    std::unique_ptr<ContentItem> clone(item->Clone());
    if (!ReadVideoInfo(clone.get()) || !clone->HasThumbnail())
        return false;
    image = clone->GetThumbnail()->Copy();
    return image.IsOk();
}

// --- Photo metadata ---

bool NodeDisk::ReadPhotoMetadata(ContentItem* item)
{
    auto* photo = dynamic_cast<CIPhoto*>(item);
    if (!photo || GetPhotoFileType(photo->GetPath()) != wxBITMAP_TYPE_JPEG || !IsRegularFile(photo->GetPath()))
        return false;
    PhotoMetadata metadata(photo->GetPath());
    if (!metadata.Read())
        return false;
    photo->SetLongitude(metadata.longitude);
    photo->SetLatitude(metadata.latitude);
    photo->SetDateTaken(metadata.dateTaken);
    photo->SetTitle(metadata.title);
    photo->SetDescription(metadata.description);
    photo->SetRating(metadata.rating);
    // The size as the photo is seen.
    const bool swapped = SwapsSides(metadata.orientation);
    photo->SetWidth(swapped ? metadata.height : metadata.width);
    photo->SetHeight(swapped ? metadata.width : metadata.height);
    photo->GetKeywords().SetFromString(metadata.keywords);
    return true;
}

bool NodeDisk::WritePhotoMetadata(ContentItem* item)
{
    auto* photo = dynamic_cast<CIPhoto*>(item);
    if (!photo || IsReadOnly() || GetPhotoFileType(photo->GetPath()) != wxBITMAP_TYPE_JPEG ||
        !IsRegularFile(photo->GetPath()))
        return false;
    PhotoMetadata metadata(photo->GetPath());
    metadata.latitude = photo->GetLatitude();
    metadata.longitude = photo->GetLongitude();
    metadata.title = photo->GetTitle();
    metadata.description = photo->GetDescription();
    metadata.keywords = photo->GetKeywords().Join(wxS(';'));
    metadata.rating = photo->GetRating();
    return metadata.Write();
}

// --- Song tags ---

bool NodeDisk::WriteSongInfo(ContentItem* item, bool)
{
    auto* song = dynamic_cast<CISong*>(item);
    if (!song || IsReadOnly() || song->IsPlaying() || !song->IsEditable())
        return false;
    return WriteSongTags(song);
}

bool NodeDisk::WriteSongTags(CISong* song)
{
    AudioMetaData tags(song->GetPath().wc_str());
    if (!tags.Read(true)) {
        if (!wxFileName::FileExists(song->GetPath()))
            NoteWriteFailure(ENOENT, song->GetPath());
        return false;
    }
    const int edited = song->GetEditedTags();
    auto put = [&](CISong::Tag tag, void (AudioMetaData::*set)(const wchar_t*), const wxString& value) {
        if (edited & tag)
            (tags.*set)(value.wc_str());
    };
    put(CISong::TAG_ALBUM, &AudioMetaData::SetAlbum, song->GetAlbum());
    // The file keeps its own picture unless the user changed the album's
    // cover; a file without one gets the library's cover of its album.
    wxString cover;
    const bool libraryCover = GetAlbumCoverPath(song->GetAlbum(), cover);
    if (song->IsCoverChanged())
        tags.SetAlbumArtFromFile(libraryCover ? cover.wc_str() : nullptr);
    else if (libraryCover && !tags.HasAlbumArt())
        tags.SetAlbumArtFromFile(cover.wc_str());
    put(CISong::TAG_ARTIST, &AudioMetaData::SetArtist, song->GetArtist());
    put(CISong::TAG_COMMENT, &AudioMetaData::SetComment, song->GetComment());
    put(CISong::TAG_COMPOSER, &AudioMetaData::SetComposer, song->GetComposer());
    put(CISong::TAG_YEAR, &AudioMetaData::SetYear, song->GetYear());
    put(CISong::TAG_GENRE, &AudioMetaData::SetGenre, song->GetGenre());
    put(CISong::TAG_TITLE, &AudioMetaData::SetTitle, song->GetTitle());
    put(CISong::TAG_ALBUM_ARTIST, &AudioMetaData::SetAlbumArtist, song->GetAlbumArtist());
    if ((edited & CISong::TAG_TRACK) && song->GetTrack() != 0)
        tags.SetTrackNumber(song->GetTrack());
    if (!tags.Save())
        return false;
    song->SetCoverChanged(false);
    song->ClearEditedTags();
    // The library keeps what the file now holds, not its older values of
    // the tags nobody edited.
    ReadSongTags(song);
    return true;
}

// --- Video details ---

bool NodeDisk::ReadVideoInfo(ContentItem* item)
{
    auto* video = dynamic_cast<CIVideo*>(item);
    if (!video)
        return false;
    const VideoSideFile sideFile(video->GetPath());
    if (!sideFile.Read(*video))
        return ReadVideoFromMedia(item);
    wxImage thumbnail;
    if (sideFile.LoadThumbnail(thumbnail)) {
        GiveThumbnail(video, thumbnail);
        return true;
    }
    MediaDecoder decoder;
    if (decoder.Open(video->GetPath()))
        GiveVideoFrame(decoder, video);
    return true;
}

bool NodeDisk::WriteVideoInfo(ContentItem* item)
{
    auto* video = dynamic_cast<CIVideo*>(item);
    return video && !IsReadOnly() && VideoSideFile(video->GetPath()).Write(*video);
}

bool NodeDisk::ReadVideoFromMedia(ContentItem* item)
{
    auto* video = dynamic_cast<CIVideo*>(item);
    if (!video)
        return false;
    MediaDecoder decoder;
    if (!decoder.Open(video->GetPath())) {
        GiveBlankVideoThumbnail(video);
        return false;
    }
    video->SetDuration(decoder.GetDuration());
    const wxSize size = decoder.GetVideoSize();
    video->SetWidth(size.x);
    video->SetHeight(size.y);
    video->SetFrameRate(decoder.GetFrameRate());
    video->SetBitRate(decoder.GetBitRate());
    const int year = decoder.GetYear();
    video->SetDate(year != 0 ? wxString::Format("%d", year) : wxString());
    video->SetFileSize(decoder.GetFileSize());
    video->SetTitle(decoder.GetTitle());
    video->SetCast(decoder.GetAuthor());
    video->SetGenres(decoder.GetGenre());
    video->SetVideoCodec(decoder.GetVideoCodecName());
    video->SetAudioCodec(decoder.GetAudioCodecName());
    if (!GiveVideoFrame(decoder, video))
        GiveBlankVideoThumbnail(video);
    return true;
}

// --- Items of other nodes ---

wxString NodeDisk::BuildTargetPath(ContentItem* item)
{
    const int mediaType = item->GetMediaType();
    const wxFileName source(item->GetPath());
    wxString folder = GetDefaultFolder(mediaType);
    // Without a folder the name would land wherever the program runs.
    if (folder.empty())
        return wxString();
    const wxString defaultFolder = folder;
    wxString stem = source.GetName();
    wxString extension = source.GetExt();

    if (auto* song = dynamic_cast<CISong*>(item)) {
        if (!song->GetTitle().empty()) {
            const wxString prefix = song->GetTrack() > 0 ? wxString::Format("%02d ", song->GetTrack()) : wxString();
            stem = prefix + MakeValidFileName(song->GetTitle());
        }
        const wxString albumArtist = wxString(song->GetAlbumArtist()).Trim();
        const wxString artist = wxString(song->GetArtist()).Trim();
        if (!albumArtist.empty())
            folder = BuildTargetFilePath(folder, albumArtist);
        else if (!artist.empty())
            folder = BuildTargetFilePath(folder, artist);
        if (!song->GetAlbum().empty())
            folder = BuildTargetFilePath(folder, song->GetAlbum());
        ZoltNode* owner = song->GetOwner();
        if (owner && (owner->GetKindBits() & KIND_AUDIO_CD))
            extension = wxS("mp3");
    } else if (mediaType == ContentItem::MEDIA_PHOTO && GetPhotoFileType(item->GetPath()) < 0) {
        // Web photos often have no picture extension.
        extension = item->GetMimeType().empty() ? wxString(wxS("jpg")) : GetExtensionFromMimeType(item->GetMimeType());
    }

    // Names come from tags and other nodes: made valid, kept inside the folder
    // and visible.
    extension = MakeValidFileName(extension);
    const wxString name = MakeTargetName(stem) + (extension.empty() ? wxString() : wxS(".") + extension);
    const wxString target = wxFileName(folder, name).GetFullPath();
    if (wxFileName::Exists(target))
        return target;

    // A name the drive refuses (too long, a character it does not take) makes
    // way for a made-up one in the default folder.
    wxLogNull quiet;
    wxFile probe;
    if (probe.Create(target, false, wxS_DEFAULT)) {
        probe.Close();
        RemoveFile(target);
        return target;
    }
    return MakeFreeName(defaultFolder, extension);
}

wxString NodeDisk::GetTargetPath(ContentItem* item)
{
    if (!item)
        return wxString();
    return wxFileName(BuildTargetPath(item)).GetFullPath();
}

bool NodeDisk::AddItemToAlbum(ContentItem* item)
{
    wxString album = item->GetTargetAlbum();
    if (album.empty())
        return true;
    return AddToAlbum(item->GetMediaType(), album, item->GetPath());
}

bool NodeDisk::TransferItem(ContentItem* item)
{
    ZoltNode* source = item ? item->GetOwner() : nullptr;
    if (!source)
        return false;
    if (source == this) {
        if (item->IsOutsideFile()) {
            item->SetOutsideFile(false);
            AddItemCopy(item, wxString());
        }
        return AddItemToAlbum(item);
    }

    wxString target = GetTargetPath(item);
    if (target.empty())
        return false;
    const std::int64_t size = item->GetFileSize();
    // A file already there is never overwritten: the same bytes are taken as
    // they are, other ones make the copy take a free name beside them.
    const bool present = wxFileName::FileExists(target) && HasSameBytes(source, item->GetPath(), size, target);
    if (!present && !CopyFromNode(source, item->GetPath(), size, target, true))
        return false;

    if (ContentItem* added = AddItemCopy(item, target)) {
        AddItemToAlbum(added);
        // Not SaveDetails: this runs on the transfer thread, away from the cursor.
        if (added->GetMediaType() == ContentItem::MEDIA_VIDEO && !added->GetTitle().empty())
            WriteVideoInfo(added);
    }
    return true;
}
