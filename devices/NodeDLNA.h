#pragma once
// One DLNA media server on the home network as a node (kind bit 0x40000,
// icon "icon_dlna.png"). Its content comes from one scan thread over the
// server's ContentDirectory, which fills the three lists page by page; each
// item carries a DLNAItemRef to the server object it came from and reads its
// details from the server. Pictures are fetched over http(s) only.

#include "core/RescannableNode.h"
#include "core/ZoltNode.h"

#include <wx/object.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

struct DeviceInfo;
struct DlnaObjectRecord;
struct DlnaServerRecord;
class ScanThreadSlot;

// How the node's last scan ended.
enum class DlnaScanEnd
{
    Whole,
    // A request went unanswered: choosing the node again scans again.
    Unanswered,
    // The scan browsed its most pages: a scan again would end the same.
    PageCeiling
};

class NodeDLNA : public ZoltNode, public wxObject, public RescannableNode
{
public:
    // The default set's "DLNA" node: no server, no kind bit, no icon and no
    // default folder, so it loads nothing and stays empty.
    NodeDLNA();
    // The node of a server the DLNA manager reported; takes the device's
    // server record over (null: the server was gone, the node loads nothing).
    explicit NodeDLNA(const DeviceInfo& device);
    // Stops a running scan and waits for it, then frees the server record.
    ~NodeDLNA() override;

    // True exactly while the node's scan thread runs.
    bool IsLoading() override;
    bool IsListFilling(int mediaType) override;
    // The last scan was cut short (the server stopped answering, or the
    // scan reached its most pages). After a request went unanswered the
    // next load scans again, so the content counts as not loaded meanwhile.
    bool IsContentIncomplete() override;
    wxString GetIncompleteReason() override;
    bool IsContentLoaded(int mediaType) override;
    bool CanDeleteItems() override;
    // The server's friendly name without regard to case, then its id: the
    // servers' order stays the same whichever answers first.
    wxString GetOrderKey() const override;

    // The list, filling while the scan runs (started by the first load whose
    // list was never loaded, or by a load after a scan cut short); null
    // without a root path or server record.
    ContentList* LoadPhotos(wxEvtHandler* sink) override;
    ContentList* LoadVideos(wxEvtHandler* sink) override;
    ContentList* LoadMusic(wxEvtHandler* sink) override;
    // Starts the scan; false without a server record. onlyWhenChanged: the
    // scan first asks the server's SystemUpdateID and browses only when it
    // differs from the one the last scan began with. Asked while a scan
    // runs, which may have passed what changed, another follows it.
    bool StartScan(bool onlyWhenChanged = false);
    // F5 on the node (always), or the node chosen again: a scan that adds
    // what the server holds now. False without a server record.
    bool ScanAgain(bool always) override;

    // The picture at the URL, whatever its type; never scaled here. A server
    // that takes no connection is named in a logged error.
    bool LoadFullImage(JPEGFile* holder, const wxString& path, const wxString& mimeType) override;
    bool LoadThumbnail(wxImage& image, const wxString& path, const wxSize& size, ContentItem* item) override;

    // The item's details from the server (one BrowseMetadata each); false,
    // the item unchanged, when the server does not answer.
    bool ReadPhotoMetadata(ContentItem* item) override;
    bool ReadVideoInfo(ContentItem* item) override;
    bool ReadSongInfo(ContentItem* item) override;

    // The tags changed since the server's values into the server (one
    // UpdateObject; saves of the node go one after the other). False when
    // nothing changed or the server refused.
    bool WriteSongInfo(ContentItem* item, bool intoFile) override;
    bool WriteVideoInfo(ContentItem* item) override;

    // A private copy of the item in the user's cache folder (its extension
    // from the URL); empty when the server does not deliver it whole.
    wxString GetLocalFile(ContentItem* item) override;
    // The resource at an http(s) URL, read as the server sends it.
    ItemStreamHandle OpenItemStream(const wxString& path) override;
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override;
    void CloseItemStream(ItemStreamHandle handle) override;

    // The server's files are never deleted here, and there is no folder of
    // the node's own.
    bool DeleteSong(const wxString& path) override;
    wxString GetDefaultMusicFolder() override;
    bool NeedsDownload(ContentItem* item) override;
    bool CanSaveTagsToNode(ContentItem* item) override;

    DlnaServerRecord* GetServerRecord() const { return m_server; }
    // From the scan thread at the end of a scan: true when another was
    // asked for meanwhile and the thread is to go on with it (onlyWhenChanged
    // set as asked), unless it was stopped; else the thread lets go and
    // touches the node no more.
    bool OnScanEnded(VDThread* thread, DlnaScanEnd end, bool stopped, bool& onlyWhenChanged);
    DlnaScanEnd GetScanEnd() const { return m_scanEnd; }
    // From the scan thread: keeps the server's SystemUpdateID as the scan
    // began; true when it differs from the one kept before.
    bool TakeUpdateId(uint32_t id);
    // From the scan thread: true the first time the server object is seen
    // (by its id, and by its resource's URL, which the server's other views
    // of the same item share), so a scan again adds only what the one
    // before it missed.
    bool NoteScannedObject(const DlnaObjectRecord& record);

private:
    // Browses the item's tags into list with the collectors, adds those the
    // server lacks and sends the changes, under the save lock.
    bool SaveTags(ContentItem* item, bool video);
    // Marks the three lists loaded and starts the scan when one was not;
    // false when the node cannot load.
    bool PrepareScan();
    // The last scan missed what a scan again may bring.
    bool IsScanToRepeat();

    // Serialises the node's tag saves.
    std::mutex m_saveLock;
    DlnaServerRecord* m_server = nullptr;
    std::unique_ptr<ScanThreadSlot> m_scan;
    // A scan asked for while one ran, and whether only when the server
    // changed; guarded with the slot's start and release.
    std::mutex m_scanAskedLock;
    bool m_scanAsked = false;
    bool m_scanAskedWhenChanged = true;
    std::atomic<DlnaScanEnd> m_scanEnd{DlnaScanEnd::Whole};
    // The server's SystemUpdateID when the last scan began; -1 not known.
    std::atomic<int64_t> m_updateId{-1};
    // The objects made into items; the running scan's alone.
    std::set<std::string> m_scannedObjects;
    std::set<std::string> m_scannedUrls;
};
