#pragma once
// Fills the three lists of one DLNA server node from the server's
// ContentDirectory. A server has no fixed layout, so containers are found by
// their titles: the root's music, picture and video containers, inside each
// the one holding all its items ("All Music", "All Pictures", ..., else the
// second child), whose items are then paged through 50 at a time. Each new
// item reads its details from the server before it joins its list.
//
// The top window hears wxEVT_CONTENT_LIST_UPDATED (media type 0, the node)
// after every page and once at the end of a scan that was not stopped.
//
// A scan reads the root from its first child, and skips the objects the
// node already made items of: after a scan cut short (a browse or an item's
// details failed), the next one adds what that one missed.
//
// A scan browses at most kMaxDlnaPagesPerScan pages (root and containers
// together): a server that claims a huge total, or pages on for ever, cannot
// keep it going without end.

#include "core/VDThread.h"

#include <cstdint>

struct DlnaObjectRecord;
class ContentList;
class NodeDLNA;

// 50 children a page: 200,000 children per scan.
constexpr int kMaxDlnaPagesPerScan = 4000;

// The first of count records whose title begins with name, byte for byte;
// -1 when none does.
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

class ScanDLNAServerThread : public VDThread
{
public:
    // Neither the node nor its lists are owned.
    ScanDLNAServerThread(NodeDLNA* node, ContentList* photos, ContentList* music, ContentList* videos);

    bool IsUsingNode(const ZoltNode* node) const override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    void ScanKind(const DlnaObjectRecord* rootPage, int rootCount, const char* const* rootNames,
                  const char* const* itemNames, int mediaClass);
    void ScanMediaType(const DlnaObjectRecord& container, const char* const* names, int mediaClass);
    // Appends the item made from a record of that class, its details read.
    void AddItem(const DlnaObjectRecord& record, int mediaClass);
    ContentList* ListOfClass(int mediaClass) const;
    // The next page of the parent's (null: the root's) children into the
    // page buffer, as DlnaBrowseChildren answers; none once the scan has
    // browsed its most pages. A failure other than "none" cuts the scan
    // short.
    int32_t BrowsePage(DlnaObjectRecord* parent);
    void PostContentListUpdated();

    NodeDLNA* m_node;
    ContentList* m_music;
    ContentList* m_photos;
    ContentList* m_videos;
    DlnaObjectRecord* m_page = nullptr;
    int m_pagesLeft = 0;
    bool m_cutShort = false;
};
