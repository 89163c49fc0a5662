/*
 * Turns the skin's import entry into scan settings. The lookup finds the item, the request for a
 * dialog is tested before data is touched, and then the media mask is stored with fixed values for
 * mode and albums.
 */
#include "app/StartupScan.h"

#include "core/MediaImportData.h"
#include "core/XmlFunctions.h"
#include "core/ZoltNode.h"

#include <wx/xml/xml.h>

namespace {

const long IMPORT_COMMAND_ITEM = 126;

// Null when importMedia is null or no item matches; an Id that is missing or not a whole number is
// passed over.
wxXmlNode* FindImportItem(wxXmlNode* importMedia)
{
    for (wxXmlNode* item = importMedia ? importMedia->GetChildren() : nullptr; item; item = item->GetNext()) {
        long id = 0;
        if (item->GetType() == wxXML_ELEMENT_NODE && item->GetName() == wxS("Item") &&
            item->GetAttribute(wxS("Id"), wxS("0")).ToLong(&id) && id == IMPORT_COMMAND_ITEM)
            return item;
    }
    return nullptr;
}

} // namespace

bool ReadStartupScan(wxXmlNode* importMedia, MediaImportData& data)
{
    wxXmlNode* item = FindImportItem(importMedia);
    if (item && FindXmlChild(item, wxS("StartupScanWithDlg")))
        return false;
    int mask = ZoltNode::MASK_PHOTOS | ZoltNode::MASK_VIDEOS | ZoltNode::MASK_MUSIC;
    // The element replaces the default of all three types: with only Photos and Music at "1" the
    // mask holds those two, and with none at "1" it is 0.
    if (wxXmlNode* types = item ? FindXmlChild(item, wxS("MediaTypes")) : nullptr) {
        mask = 0;
        if (types->GetAttribute(wxS("Photos"), wxS("0")) == wxS("1"))
            mask |= ZoltNode::MASK_PHOTOS;
        if (types->GetAttribute(wxS("Videos"), wxS("0")) == wxS("1"))
            mask |= ZoltNode::MASK_VIDEOS;
        if (types->GetAttribute(wxS("Music"), wxS("0")) == wxS("1"))
            mask |= ZoltNode::MASK_MUSIC;
    }
    data.m_mediaTypes = mask;
    data.m_scanMode = MediaImportData::SCAN_STANDARD_FOLDERS;
    data.m_albumPerFolder = 1;
    return true;
}
