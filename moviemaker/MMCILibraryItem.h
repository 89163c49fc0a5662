#pragma once
// The photo and video items: each wraps its own copy of a library item and is
// tied to the library by that item's row id.

#include "moviemaker/MMContentItemBase.h"

#include <memory>

class ContentItem;

class MMCILibraryItem : public MMContentItemBase
{
public:
    ~MMCILibraryItem() override;

    // The library item at 320 x 320.
    bool LoadThumbnail() override;
    const wxImage* GetThumbnail() override;
    int GetUniqueItemID() const override;
    wxString GetFileName() const override;

    // The item's own copy, or null before one is attached.
    ContentItem* GetLibraryItem() const { return m_libraryItem.get(); }

protected:
    // Takes ownership of item (null for none yet).
    MMCILibraryItem(int itemType, ContentItem* item);
    void SetLibraryItem(ContentItem* item);
    // A clone of the library node's item of that media type and id, or null.
    static ContentItem* CloneLibraryNodeItem(int mediaType, int id);
    // The library node, which a row-made item loads its thumbnail through.
    static void AdoptByLibraryNode(ContentItem& item);

private:
    std::unique_ptr<ContentItem> m_libraryItem;
};
