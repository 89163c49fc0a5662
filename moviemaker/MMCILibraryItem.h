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

    // Zoom in percent, fitting to the frame and the index in the movie
    // maker's list of effects of the item's kind.
    int GetScale() const { return m_scale; }
    void SetScale(int percent) { m_scale = percent; }
    bool IsScaleToFit() const { return m_scaleToFit; }
    void SetScaleToFit(bool fit) { m_scaleToFit = fit; }
    int GetEffect() const { return m_effect; }
    void SetEffect(int effect) { m_effect = effect; }

protected:
    // Takes ownership of item (null for none yet).
    MMCILibraryItem(int itemType, ContentItem* item);
    void SetLibraryItem(ContentItem* item);
    // A clone of the library node's item of that media type and id, or null.
    static ContentItem* CloneLibraryNodeItem(int mediaType, int id);
    // The library node, which a row-made item loads its thumbnail through.
    static void AdoptByLibraryNode(ContentItem& item);
    // "Effect", "Scale" and "ScaleToFit", each when it holds a number.
    void ReadPictureSettings(const wxXmlNode& root);
    void ResetPictureSettings();

private:
    std::unique_ptr<ContentItem> m_libraryItem;
    int m_scale = 100;
    bool m_scaleToFit = true;
    int m_effect = 0;
};
