/*
 * Holds what photo and video items share: one owned copy of a library item, and the picture
 * settings. The accessors forward to that copy and answer false, null, -1 or an empty name while
 * none is attached. A derived class attaches one by cloning the library node's item, or by making
 * its own and giving it the library node as owner.
 */
#include "moviemaker/MMCILibraryItem.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/XmlFunctions.h"
#include "core/ZoltNode.h"

namespace {

ZoltNode* GetLibraryNode()
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? registry->GetLibraryNode() : nullptr;
}

} // namespace

MMCILibraryItem::MMCILibraryItem(int itemType, ContentItem* item) : MMContentItemBase(itemType), m_libraryItem(item)
{
}

MMCILibraryItem::~MMCILibraryItem() = default;

bool MMCILibraryItem::LoadThumbnail()
{
    return m_libraryItem && m_libraryItem->LoadThumbnail(320, 320);
}

const wxImage* MMCILibraryItem::GetThumbnail()
{
    return m_libraryItem ? m_libraryItem->GetThumbnail() : nullptr;
}

int MMCILibraryItem::GetUniqueItemID() const
{
    return m_libraryItem ? m_libraryItem->GetId() : -1;
}

wxString MMCILibraryItem::GetFileName() const
{
    return m_libraryItem ? m_libraryItem->GetPath() : wxString();
}

void MMCILibraryItem::SetLibraryItem(ContentItem* item)
{
    // The previous copy is deleted here, so pointers GetLibraryItem gave out earlier are no longer
    // valid.
    m_libraryItem.reset(item);
}

ContentItem* MMCILibraryItem::CloneLibraryNodeItem(int mediaType, int id)
{
    ZoltNode* library = GetLibraryNode();
    ContentList* list = library ? library->GetContentList(mediaType) : nullptr;
    ContentItem* item = list ? list->FindById(id) : nullptr;
    return item ? item->Clone() : nullptr;
}

void MMCILibraryItem::AdoptByLibraryNode(ContentItem& item)
{
    // An item with id -1 stands for no library row, so it gets no owner.
    if (item.GetId() != -1)
        item.SetOwner(GetLibraryNode());
}

void MMCILibraryItem::ReadPictureSettings(const wxXmlNode& root)
{
    ReadXmlAttrInt(&root, wxS("Effect"), m_effect);
    ReadXmlAttrInt(&root, wxS("Scale"), m_scale);
    int fit = 0;
    if (ReadXmlAttrInt(&root, wxS("ScaleToFit"), fit))
        m_scaleToFit = fit != 0;
}

void MMCILibraryItem::ResetPictureSettings()
{
    m_scale = 100;
    m_scaleToFit = true;
    m_effect = 0;
}
