/*
 * Keeps the choices of one import run and answers from them where a fetched file goes. It also
 * looks through files for the camera's share tag, records each hit as a share target, and gathers
 * the targets of one service into a content list. One table ties service codes to names and node
 * kinds for the two static lookups. Targets pile up until Reset or ClearShareTargets empties them,
 * which also ends the life of pointers got from FindShareTarget.
 */
#include "core/GetMediaData.h"

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ZoltNode.h"
#include "platform/FileTimes.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <cstring>
#include <vector>

namespace {

struct ShareService
{
    int code;
    const char* name;
    unsigned kind;
};

// The photo-sharing service of code 4 has no node of its own; its bit is
// reserved so that no node is ever found for it.
const unsigned kKindPhotoBucket = 1u << 6;

// The old Twitter codes have rows of their own, so the lookups answer for 2 and 3 as well,
// although targets are stored under 9.
const ShareService kShareServices[] = {
    {SHARE_FACEBOOK, "Facebook", ZoltNode::KIND_FACEBOOK},
    {SHARE_TWITTER_OLD, "Twitter", ZoltNode::KIND_TWITTER},
    {SHARE_TWITTER_OLDER, "Twitter", ZoltNode::KIND_TWITTER},
    {SHARE_PHOTOBUCKET, "PhotoBucket", kKindPhotoBucket},
    {SHARE_FLICKR, "Flickr", ZoltNode::KIND_FLICKR},
    {SHARE_MYSPACE, "MySpace", ZoltNode::KIND_MYSPACE},
    {SHARE_PICASA, "Picasa Albums", ZoltNode::KIND_PICASA},
    {SHARE_YOUTUBE, "YouTube", ZoltNode::KIND_YOUTUBE},
    {SHARE_TWITTER, "Twitter", ZoltNode::KIND_TWITTER},
};

const ShareService* FindService(int code)
{
    for (const ShareService& service : kShareServices) {
        if (service.code == code)
            return &service;
    }
    return nullptr;
}

const char kShareTag[] = "Sendrok";
// The literal's terminating NUL is not part of the tag, which leaves 7.
const size_t kShareTagLength = sizeof(kShareTag) - 1;
const size_t kScanBlockSize = 6144;

// The code byte of the first tag in the block whose byte is not negative;
// -1 when there is none.
int FindShareCode(const unsigned char* block, size_t size)
{
    // The strict bound keeps the code byte inside the block: of 8 bytes only position 0 is tried,
    // since 0 + 7 < 8.
    for (size_t i = 0; i + kShareTagLength < size; ++i) {
        if (std::memcmp(block + i, kShareTag, kShareTagLength) != 0)
            continue;
        const signed char code = static_cast<signed char>(block[i + kShareTagLength]);
        // Bytes from 0x80 up are negative here and the search goes on to a later tag. A zero byte
        // does end it, and ScanFileForShareTag then turns it away.
        if (code >= 0)
            return code;
    }
    return -1;
}

} // namespace

void GetMediaData::Reset()
{
    ProgressData::Reset();
    m_albumMode = ALBUM_NONE;
    m_photoAlbum.clear();
    m_videoAlbum.clear();
    m_folderMode = FOLDER_STANDARD;
    m_folder.clear();
    m_sourceNode = nullptr;
    m_programPath.clear();
    m_deleteAfterCopy = false;
    ClearShareTargets();
}

void GetMediaData::SetAlbums(int mode, const wxString& photoAlbum, const wxString& videoAlbum)
{
    m_albumMode = mode;
    m_photoAlbum = photoAlbum;
    m_videoAlbum = videoAlbum;
}

void GetMediaData::SetProgramPath(const wxString& path)
{
    m_programPath = path;
    m_programPath.Replace(wxS("%%ProgramFiles%%"), GetProgramFilesFolder());
}

wxString GetMediaData::GetStandardFolder(int mediaMask)
{
    // The mask is compared whole: photos and videos together, 1 + 2 = 3, match no case and give an
    // empty path.
    switch (mediaMask) {
    case ZoltNode::MASK_PHOTOS:
        return GetMyPicturesFolder();
    case ZoltNode::MASK_VIDEOS: {
        const wxString videos = GetMyVideosFolder();
        return videos.empty() ? GetMyPicturesFolder() : videos;
    }
    default:
        return wxString();
    }
}

wxString GetMediaData::GetImportFolder(int mediaMask, const wxString& filePath) const
{
    // Decided before the folder mode, because GetStandardFolder has no case for music.
    if (mediaMask == ZoltNode::MASK_MUSIC)
        return GetMyMusicFolder();
    switch (m_folderMode) {
    case FOLDER_CHOSEN:
        return m_folder;
    case FOLDER_STANDARD:
        return GetStandardFolder(mediaMask);
    case FOLDER_DATED: {
        const wxString base = GetStandardFolder(mediaMask);
        const wxDateTime created = platform::GetFileCreationTime(filePath);
        if (base.empty() || !created.IsValid())
            return base;
        // The day is the local one: a file made at 23:30 on the user's clock goes to that day's
        // folder even where UTC has reached the next.
        const wxString folder = JoinPath(base, created.Format(wxS("%Y-%m-%d"), wxDateTime::Local));
        if (!wxDirExists(folder))
            wxMkdir(folder, 0777);
        return folder;
    }
    default:
        return wxString();
    }
}

bool GetMediaData::ScanFileForShareTag(const wxString& path)
{
    wxFFile file(path, wxS("rb"));
    if (!file.IsOpened())
        return false;
    std::vector<unsigned char> block(kScanBlockSize);
    int code = -1;
    size_t read;
    // The loop ends with the first code found, so one scan records at most one target for a file.
    while (code < 0 && (read = file.Read(block.data(), kScanBlockSize)) > 0)
        code = FindShareCode(block.data(), read);
    file.Close();
    // The range 1 to 8 turns away the -1 of no tag, a zero byte, and 9, which serves here as the
    // stored form of codes 2 and 3.
    if (code < SHARE_FACEBOOK || code > SHARE_YOUTUBE)
        return false;
    AddShareTarget(path, code);
    return true;
}

void GetMediaData::AddShareTarget(const wxString& path, int code)
{
    auto target = std::make_unique<ShareTarget>();
    target->path = path;
    // Folding happens on storing, so counting or finding by 2 or 3 matches nothing; callers have
    // to ask for 9.
    target->code = (code == SHARE_TWITTER_OLD || code == SHARE_TWITTER_OLDER) ? SHARE_TWITTER : code;
    // Each target has its own allocation, so pointers from FindShareTarget stay valid when the
    // vector grows.
    m_shareTargets.push_back(std::move(target));
}

int GetMediaData::CountShareTargets(int code) const
{
    int count = 0;
    for (const auto& target : m_shareTargets) {
        if (target->code == code)
            ++count;
    }
    return count;
}

ShareTarget* GetMediaData::FindShareTarget(int code) const
{
    for (const auto& target : m_shareTargets) {
        if (target->code == code)
            return target.get();
    }
    return nullptr;
}

ContentList* GetMediaData::CreateShareList(int code) const
{
    // Checked before allocating, so a code without files makes no list. A list can still come out
    // empty when its files are neither photos nor videos.
    if (!FindShareTarget(code))
        return nullptr;
    NodeRegistry* registry = GetNodeRegistry();
    auto* list = new ContentList(registry ? registry->GetLibraryNode() : nullptr);
    for (const auto& target : m_shareTargets) {
        if (target->code != code)
            continue;
        ContentItem* item = nullptr;
        // The photo test comes first, so a path that both lookups accept becomes a photo.
        if (GetPhotoFileType(target->path) != -1)
            item = new CIPhoto(target->path);
        else if (GetVideoFileType(target->path) != -1)
            item = new CIVideo(target->path);
        // An item the list refuses is deleted here, as no one else would free it.
        if (item && !list->Add(item, true))
            delete item;
    }
    return list;
}

void GetMediaData::ClearShareTargets()
{
    m_shareTargets.clear();
}

bool GetMediaData::GetShareTargetName(int code, wxString& name)
{
    const ShareService* service = FindService(code);
    name = service ? wxString::FromAscii(service->name) : wxString();
    return !name.empty();
}

int GetMediaData::GetNodeKindForShareTarget(int code)
{
    const ShareService* service = FindService(code);
    // PhotoBucket gives its reserved bit, not 0, so 0 does mean an unknown code.
    return service ? int(service->kind) : 0;
}
