#pragma once
// A folder tree as a source node: a removable drive, a memory card, a data
// CD, any folder, and (through NodeDB) the library. Its photos, videos and
// songs are found by one ScanDiskThread per node, which walks the tree once,
// on the first load operation, and fills the three lists together; later load
// operations hand out the lists.
//
// A known USB device may bring a DeviceProfile that names the node, gives its
// icon and the folders copies go into on the drive.
//
// Subclasses may rely on: the constructor sets kind bit 0x2 and the icon
// "icon_usb.png"; without a profile the default folders are "Photos",
// "Videos" and "Music" under the root; a subclass that loads its lists itself
// never starts a scan, and then IsLoading stays false; the destructor stops a
// running scan before anything of the node goes.

#include "core/ZoltNode.h"
#include "devices/disk/ScanThreadSlot.h"

#include <memory>

class CISong;
class DeviceProfile;
class VDThread;

class NodeDisk : public ZoltNode
{
public:
    NodeDisk();
    ~NodeDisk() override;

    // Loads the profile of the USB device with these ids (hexadecimal text,
    // such as 0781 and 5567). On success the node keeps it and takes its
    // device name, and its icon when it names one; on failure nothing changes.
    bool LoadDeviceProfile(const wxString& vendorId, const wxString& productId);
    const DeviceProfile* GetDeviceProfile() const { return m_profile.get(); }
    // The profile asks for the device to be offered for copying media to.
    bool IsImportMediaDevice() const;

    // Posts wxEVT_CONTENT_LIST_UPDATED (id 0, int mediaType, client data node)
    // to the application's top window, looked up on the GUI thread when the
    // notice gets there; nothing without one. Any thread; the node is only
    // passed on.
    static void PostListUpdated(ZoltNode* node, int mediaType);
    // The item streams of a local file, for every node whose items are files.
    static ItemStreamHandle OpenFileStream(const wxString& path);
    static int ReadFileStream(ItemStreamHandle handle, void* buffer, int size);
    static void CloseFileStream(ItemStreamHandle handle);
    // The song's edited tags (CISong::GetEditedTags) onto its file's tags as
    // they are now (with the library's cover of its album; the track number
    // only when set), saved in place; then the song takes the file's tags.
    static bool WriteSongTags(CISong* song);
    // The song takes its file's tags, duration and bit rate as they are now,
    // a tag the file lacks emptied, and asks its size again; false, the song
    // unchanged, when the file cannot be read.
    static bool ReadSongTags(CISong* song);
    // From the scan thread, once it touches the node no more.
    void OnScanEnded(VDThread* thread) { m_scan.Release(thread); }
    // The skin's "blank_video_thumb.png" as the video's thumbnail, unless it
    // holds one; safe while other threads see the item.
    static void GiveBlankVideoThumbnail(ContentItem* item);

    // True while the scan runs.
    bool IsLoading() override;
    // One scan fills all three lists.
    bool IsListFilling(int mediaType) override;
    bool IsReadOnly() override;
    bool SupportsVideoLookup() override;
    // Start the scan (once), then the list; null when the node has no root.
    // Photos and videos also (re)start their list's thumbnail loader for sink.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    // The profile's folder, else "Photos", "Videos" or "Music", under the
    // root; created when missing.
    wxString GetDefaultPhotoFolder() override;
    wxString GetDefaultVideoFolder() override;
    wxString GetDefaultMusicFolder() override;

    // The song's fields from its file's tags; an embedded picture becomes its
    // album's cover in the library unless the album has one. False (the song
    // unchanged) when the file cannot be read.
    bool ReadSongInfo(ContentItem* item) override;
    // The picture at path with, for JPEG files, its metadata segments.
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override;
    // Replaces the file at path whole (never half-written); a read-only node
    // refuses.
    bool SaveImage(JPEGFile* holder, const wxString& path) override;
    // Remove the file for good.
    bool DeletePhoto(const wxString& path) override;
    bool DeleteSong(const wxString& path) override;
    bool DeleteMediaFile(const wxString& path);

    // --- Single items (NodeDiskItems.cpp); every path is taken as it is,
    // inside the root or not ---

    // Length of the file in bytes; -1 when it cannot be measured.
    std::int64_t GetFileSize(const wxString& path) override;
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override;
    void CloseItemStream(ItemStreamHandle handle) override;
    // A regular file at the item's local path (and, for CanOpenItem, one
    // that is not copy-protected).
    bool PhotoFileExists(ContentItem* item) override;
    bool VideoFileExists(ContentItem* item) override;
    bool CanOpenItem(ContentItem* item) override;
    // Photos: the picture fitted into size, the photo's full pixel size noted;
    // a broken file fails quietly.
    // Videos: the details' thumbnail (side file or a frame), at most
    // 320 x 320 whatever size says. Songs: false.
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;
    // JPEG files only: position, date, title, description, rating, pixel size
    // and keywords; false (the photo unchanged) for any other file.
    bool ReadPhotoMetadata(ContentItem* item) override;
    // JPEG files only: title, description, keywords ("a; b"), rating and
    // position into the file.
    bool WritePhotoMetadata(ContentItem* item) override;
    // The song's fields into its file's tags (the flag is not looked at);
    // false, the file untouched, for a read-only node, a playing song or a
    // file whose tags cannot be written. The album's cover in the library
    // goes in; without one the file keeps its picture.
    bool WriteSongInfo(ContentItem* item, bool intoFile) override;
    // The side file (VideoSideFile) when there is one of ours, else the media.
    bool ReadVideoInfo(ContentItem* item) override;
    // The side file and thumbnail beside the video; false when nothing was
    // written or a user's file of those names stands in the way.
    bool WriteVideoInfo(ContentItem* item) override;
    // The video, then its side files when they are ours; the video's result.
    bool DeleteVideo(const wxString& path) override;
    // The video's fields and a thumbnail (320 x 320 at most) from the media;
    // false with the "blank_video_thumb.png" thumbnail when it cannot be
    // opened.
    bool ReadVideoFromMedia(ContentItem* item);

    // Where an item of another node lands: the media type's default folder;
    // songs go to "<artist>/<album>/<nn> <title>.<ext>" below the music
    // folder (folders created). Never a file that is there already, but an
    // existing target is returned as it is. Empty when the node has no
    // folder for the media type.
    wxString BuildTargetPath(ContentItem* item);
    wxString GetTargetPath(ContentItem* item) override;
    // Copies the item's file in and registers it; an identical file at the
    // target is registered without copying, a different one is left and the
    // copy takes the first free "<name><n>.<ext>". An item of this node made
    // from a dropped file is registered under its own path. False when the
    // item did not arrive.
    bool TransferItem(ContentItem* item) override;
    // Into the item's target album when it names one; true when it names none.
    bool AddItemToAlbum(ContentItem* item);

protected:
    // Marks the three lists loaded and starts the scan unless one of them was
    // loaded or a scan runs; false only without a root folder.
    bool StartScan();

private:
    ContentList* LoadScannedList(ContentList* list, wxEvtHandler* sink, bool thumbnails);
    wxString GetDeviceFolder(const wxString& (DeviceProfile::*profileFolder)() const, const wxString& fallback);

    std::unique_ptr<DeviceProfile> m_profile;
    ScanThreadSlot m_scan;
};
