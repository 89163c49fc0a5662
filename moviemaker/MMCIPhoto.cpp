/*
 * Keeps a photo's settings as XML and ties the photo to its library item. A stored photo reads its
 * properties first, then attaches a clone from the library node or, failing that, a photo built
 * from its database row. GetProperties and the readers share the attribute names, so a renamed
 * attribute must change on both sides.
 */
#include "moviemaker/MMCIPhoto.h"

#include "core/CIPhoto.h"
#include "core/LibraryDatabase.h"
#include "core/XmlFunctions.h"
#include "library/DBPictureTable.h"
#include "library/NodeDB.h"

#include <wx/xml/xml.h>

MMCIPhoto::MMCIPhoto(ContentItem* item) : MMCILibraryItem(TYPE_PHOTO, item)
{
}

MMCIPhoto::MMCIPhoto(const wxString& properties, int uniqueItemId) : MMCILibraryItem(TYPE_PHOTO, nullptr)
{
    SetProperties(properties);
    AttachLibraryItem(uniqueItemId);
}

wxString MMCIPhoto::GetProperties() const
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("photo"));
    AddXmlAttrInt(root, wxS("Effect"), GetEffect());
    AddXmlAttrInt(root, wxS("Duration"), m_duration);
    AddXmlAttrInt(root, wxS("Scale"), GetScale());
    AddXmlAttrInt(root, wxS("ScaleToFit"), IsScaleToFit() ? 1 : 0);
    return WriteProperties(root);
}

void MMCIPhoto::ReadProperties(const wxXmlNode& root)
{
    ReadPictureSettings(root);
    ReadXmlAttrInt(&root, wxS("Duration"), m_duration);
}

void MMCIPhoto::AttachLibraryItem(int id)
{
    if (ContentItem* clone = CloneLibraryNodeItem(ContentItem::MEDIA_PHOTO, id)) {
        SetLibraryItem(clone);
        return;
    }
    PictureRecord record;
    DBPictureTable(GetLibraryDatabase()).GetPictureById(id, record);
    auto* photo = new CIPhoto;
    NodeDB::ApplyPictureRecord(*photo, record);
    photo->SetPath(record.path, false);
    // This must follow ApplyPictureRecord, because adoption depends on the id the photo has by
    // then.
    AdoptByLibraryNode(*photo);
    SetLibraryItem(photo);
}
