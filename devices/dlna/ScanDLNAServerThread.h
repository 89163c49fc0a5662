#pragma once
// Fills the three lists of one DLNA server node from the server's
// ContentDirectory. A server has no fixed layout: some serve views of their
// media ("Music" > "All Music"), others their folders as they are on disk.
// So each kind is sought first in the usual place: the root's container of
// that kind ("Music", "Pictures", ... by the start of its title, letter case
// aside) and inside it the one holding all its items ("All Music", "All",
// ...). Where that place holds no item of the kind, the kind's container is
// walked with every container under it; a kind that has no container of its
// own is sought in the whole tree. Items are told apart by their upnp:class,
// else by their resource's MIME type; each object is taken once, and no
// container is browsed twice in one scan (a server may list a container
// inside itself). Pages hold 50 children; each new item reads its details
// from the server before it joins its list.
//
// The top window hears wxEVT_CONTENT_LIST_UPDATED (media type 0, the node)
// after every page of children and once at the end of a scan that was not
// stopped.
//
// A scan skips the objects the node already made items of: after a scan cut
// short (a request the server did not answer), the next one adds what that
// one missed, and a scan again adds what the server gained since.
//
// Each scan first reads the server's SystemUpdateID, which the server
// changes with its content (a file added, its indexing done): a scan asked
// for only when that changed ends at once when it did not. A scan asked for
// while one runs follows it in the same thread.
//
// A scan browses at most kMaxDlnaPagesPerScan pages: a server that claims a
// huge total, or pages on for ever, cannot keep it going without end.

#include "core/VDThread.h"

#include <cstdint>
#include <set>
#include <string>

struct DlnaObjectRecord;
class ContentList;
class NodeDLNA;
enum class DlnaScanEnd;

constexpr int kDlnaScanPageSize = 50;
// 200,000 children per scan.
constexpr int kMaxDlnaPagesPerScan = 4000;

// The first container of count records whose title begins with name, ASCII
// letters compared without regard to case; -1 when none does.
int FindChildByTitle(const DlnaObjectRecord* records, int count, const char* name);

// The scan's own classes of a MIME type: music 1 ("audio" or "ogg"), photo 2
// ("image"), video 3 ("video"), else 0.
enum
{
    DLNA_CLASS_NONE = 0,
    DLNA_CLASS_MUSIC = 1,
    DLNA_CLASS_PHOTO = 2,
    DLNA_CLASS_VIDEO = 3
};
int MediaTypeOfMime(const char* mimeType);
// The class of an object: by its upnp:class (an audio, image or video item),
// else by its MIME type; containers have none.
int MediaClassOfObject(const DlnaObjectRecord& record);

class ScanDLNAServerThread : public VDThread
{
public:
    // Neither the node nor its lists are owned. onlyWhenChanged: the scan
    // browses only when the server's SystemUpdateID differs from the one the
    // node's last scan began with; else it ends at once.
    ScanDLNAServerThread(NodeDLNA* node, ContentList* photos, ContentList* music, ContentList* videos,
                         bool onlyWhenChanged = false);

    bool IsUsingNode(const ZoltNode* node) const override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // One scan of the server; tell: the views are to hear of its end.
    DlnaScanEnd ScanOnce(bool& tell);
    // Scans the kinds the node shows, given the root's first page.
    void ScanKinds(const DlnaObjectRecord* rootPage, int rootCount);
    // The kind's items from its container: its "All ..." child, else the
    // whole container; wanted: the classes taken on the way (1 << class).
    void ScanKindContainer(const DlnaObjectRecord& container, const char* const* itemNames, int mediaClass,
                           int wanted);
    // Walks the container and every container under it, depth first, each
    // container's own items before those of its sub-containers, taking the
    // items of the wanted classes.
    void Walk(const char* containerId, int wanted);
    // Appends the item made from a record of that class, its details read.
    void AddItem(const DlnaObjectRecord& record, int mediaClass);
    ContentList* ListOfClass(int mediaClass) const;
    // The next page of the parent's (null: the root's) children into the
    // page buffer, as DlnaBrowseChildren answers; none once the scan has
    // browsed its most pages. A request the server did not answer cuts the
    // scan short.
    int32_t BrowsePage(DlnaObjectRecord* parent);
    bool IsOver();
    void PostContentListUpdated();

    // Keeps the server's SystemUpdateID with the node; whether the scan is
    // to browse.
    bool TakeUpdateId();

    NodeDLNA* m_node;
    bool m_onlyWhenChanged;
    ContentList* m_music;
    ContentList* m_photos;
    ContentList* m_videos;
    DlnaObjectRecord* m_page = nullptr;
    int m_pagesLeft = 0;
    bool m_cutShort = false;
    // The containers walked, or covered by their "All ..." child.
    std::set<std::string> m_walked;
    // Items met of each class, new or not.
    int m_met[4] = {0, 0, 0, 0};
};
