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
    // From the scan thread, once it touches the node no more.
    void OnScanEnded(VDThread* thread) { m_scan.Release(thread); }

    // True while the scan runs.
    bool IsLoading() override;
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
    // Remove the file for good.
    bool DeletePhoto(const wxString& path) override;
    bool DeleteSong(const wxString& path) override;
    bool DeleteMediaFile(const wxString& path);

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
