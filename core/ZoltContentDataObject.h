#pragma once
// The drag-and-drop carrier of the program: content items, or a whole
// album, on their way from a view or the node tree to a drop target, and the
// plain files dropped from the desktop. It travels as the toolkit's file-list
// data object, so the payload is a list of strings whose first one says what
// follows:
//
//   "<ContentList>", the owner node's id, then "path|mediatype|id|mime" per item
//   "<Album>", the node's id, the album name
//   anything else: every string is a dropped file's path
//
// Paths never hold "|", so the item lines split unambiguously. The carrier is
// for drag and drop only, never the clipboard. GUI thread.

#include <wx/dataobj.h>

class ContentItem;
class ContentList;
class ZoltNode;

class ZoltContentDataObject : public wxFileDataObject
{
public:
    ZoltContentDataObject();
    ~ZoltContentDataObject() override;

    // Sending side. Every item of one drag belongs to the node of the first.
    void AddItem(const ContentItem* item);
    // A reference to one of the node's albums; on a fresh carrier.
    void SetAlbum(const ZoltNode* node, const wxString& albumName);

    // Receiving side: the payload as items. With copies the list owns clones
    // (or new items) of the node's items, else it borrows the node's own;
    // plain files become new items flagged as outside files, or give null
    // when not accepted. Null also for an empty payload. The list stays the
    // carrier's until the next call or the carrier's end; an unknown node or
    // vanished items give fewer items, possibly none.
    ContentList* GetContentList(bool copies, bool acceptFiles);
    // The last payload read was an album (or SetAlbum was called).
    bool IsAlbum() const { return m_album; }

    // The toolkit's transfer of the payload, in the desktop's uri-list form
    // that keeps the non-path strings intact.
    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t size, const void* buffer) override;
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buffer) const override { return GetDataHere(buffer); }
    bool SetData(const wxDataFormat&, size_t size, const void* buffer) override { return SetData(size, buffer); }

private:
    void ParseItemList(ContentList* list, bool copies) const;
    void ParseAlbum(ContentList* list, bool copies);
    void ParsePlainFiles(ContentList* list) const;
    // The item a line of the node stands for, or null.
    static ContentItem* FindLineItem(ZoltNode* node, const wxString& line, bool copies);

    ContentList* m_contentList = nullptr;
    bool m_firstItem = true;
    bool m_album = false;
};
