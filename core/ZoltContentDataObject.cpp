/*
 * Carries content items between a sender and a receiver as a URI list whose first entry tells how
 * to read the rest. The sender calls AddItem for each item or SetAlbum once; the receiver gets the
 * entries through SetData and turns them into a ContentList with GetContentList. Items and albums
 * travel as node ids and text, so the receiver looks them up again in the node registry. A list
 * without a known header is taken as plain file paths, for which new items are made under the
 * library node.
 */
#include "core/ZoltContentDataObject.h"

#include "core/AsxPlaylist.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/NodeRegistry.h"
#include "core/ZoltNode.h"
#include "platform/UriList.h"

#include <wx/tokenzr.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The headers stand where a plain list has its first path and are compared exactly, so writer and
// reader must use the same text.
const wxString kItemListHeader = wxS("<ContentList>");
const wxString kAlbumHeader = wxS("<Album>");
// The answer of GetAudioFileType for which ParsePlainFiles opens the file as a playlist instead of
// making one song of it.
const int kAudioTypePlaylist = 6;

// Adds item with the list's owner; an item the list refuses is deleted when
// it was made for the list, so nothing leaks.
void AddToList(ContentList* list, ContentItem* item, bool made)
{
    if (!list->Add(item, true) && made)
        delete item;
}

// Null without a registry or a matching node; text that is no number is looked up as id 0.
ZoltNode* FindNode(const wxString& idText)
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? registry->FindNodeById(wxAtoi(idText)) : nullptr;
}

} // namespace

ZoltContentDataObject::ZoltContentDataObject() = default;

// A list handed out by GetContentList ends with this object.
ZoltContentDataObject::~ZoltContentDataObject()
{
    delete m_contentList;
}

void ZoltContentDataObject::AddItem(const ContentItem* item)
{
    // Only the first item's owner is written, and the reader looks up every line in that one node,
    // so all items added must belong to the same node.
    if (m_firstItem) {
        const ZoltNode* owner = item->GetOwner();
        AddFile(kItemListHeader);
        AddFile(wxString::Format(wxS("%d"), owner ? owner->GetNodeId() : -1));
        m_firstItem = false;
    }
    AddFile(wxString::Format(wxS("%s|%d|%d|%s"), item->GetPath(), item->GetMediaType(), item->GetId(),
                             item->GetMimeType()));
}

void ZoltContentDataObject::SetAlbum(const ZoltNode* node, const wxString& albumName)
{
    // ParseAlbum reads by position: the header, the node id at 1, the name at 2. The node must not
    // be null.
    AddFile(kAlbumHeader);
    AddFile(wxString::Format(wxS("%d"), node->GetNodeId()));
    AddFile(albumName);
    m_album = true;
}

ContentList* ZoltContentDataObject::GetContentList(bool copies, bool acceptFiles)
{
    // Each call frees the list returned by the call before, so callers must not keep that pointer.
    // Null means no entries or plain files that were not accepted; a list can still be empty, for
    // example when its node is gone.
    delete m_contentList;
    m_contentList = nullptr;
    m_album = false;
    if (m_filenames.empty())
        return nullptr;

    m_contentList = new ContentList();
    const wxString& header = m_filenames[0];
    if (header == kItemListHeader) {
        ParseItemList(m_contentList, copies);
    } else if (header == kAlbumHeader) {
        ParseAlbum(m_contentList, copies);
    } else {
        // The empty list stays in m_contentList and is freed by the next call or the destructor.
        if (!acceptFiles)
            return nullptr;
        ParsePlainFiles(m_contentList);
    }
    return m_contentList;
}

void ZoltContentDataObject::ParseItemList(ContentList* list, bool copies) const
{
    ZoltNode* node = m_filenames.size() > 1 ? FindNode(m_filenames[1]) : nullptr;
    if (!node)
        return;
    list->SetOwner(node);
    // Clones belong to the list; without copies the items remain the node's and the list only
    // refers to them.
    list->SetOwnsItems(copies);
    for (size_t i = 2; i < m_filenames.size(); ++i) {
        ContentItem* item = FindLineItem(node, m_filenames[i], copies);
        if (!item)
            continue;
        // Clears a target album that an earlier ParseAlbum may have set on the same borrowed item.
        item->SetTargetAlbum(wxString());
        AddToList(list, item, copies);
    }
}

ContentItem* ZoltContentDataObject::FindLineItem(ZoltNode* node, const wxString& line, bool copies)
{
    wxString fields[4];
    // Empty fields are returned too, so a missing id does not move the MIME type into its place.
    wxStringTokenizer tokens(line, wxS("|"), wxTOKEN_RET_EMPTY_ALL);
    for (wxString& field : fields)
        field = tokens.GetNextToken();
    const wxString& path = fields[0];
    const int mediaType = wxAtoi(fields[1]);

    const ContentList* held = node->GetContentList(mediaType);
    ContentItem* found = held ? held->FindByPath(path) : nullptr;
    // Without copies nobody would own a new item, so only one the node holds can be returned.
    if (!copies)
        return found;
    if (found)
        return found->Clone();
    if (mediaType != ContentItem::MEDIA_PHOTO)
        return nullptr;
    // A photo the node no longer lists still stands for its file.
    auto* photo = new CIPhoto(path);
    photo->SetId(wxAtoi(fields[2]));
    photo->SetMimeType(fields[3]);
    return photo;
}

void ZoltContentDataObject::ParseAlbum(ContentList* list, bool copies)
{
    m_album = true;
    const wxString name = m_filenames.size() > 2 ? m_filenames[2] : wxString();
    // Flag and name are set before the node is looked up, so an album whose node is unknown still
    // arrives as a named, empty list.
    list->SetOwnsItems(copies);
    list->SetAlbumFlag(1);
    list->SetName(name);

    ZoltNode* node = m_filenames.size() > 1 ? FindNode(m_filenames[1]) : nullptr;
    if (!node)
        return;
    list->SetOwner(node);
    const ContentList* album = node->GetAlbumList();
    if (!album)
        return;
    for (int i = 0; i < album->GetCount(); ++i) {
        ContentItem* item = album->GetItem(i);
        if (!item)
            continue;
        if (copies)
            item = item->Clone();
        // Without copies this marks the node's own item, not a private one.
        item->SetTargetAlbum(name);
        AddToList(list, item, copies);
    }
}

void ZoltContentDataObject::ParsePlainFiles(ContentList* list) const
{
    NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    if (!library)
        return;
    // The items are new whether copies are wanted or not, so the list owns
    // them: the receiver clones what it keeps.
    list->SetOwner(library);
    for (const wxString& path : m_filenames) {
        std::vector<ContentItem*> made;
        if (GetPhotoFileType(path) != -1) {
            made.push_back(new CIPhoto(path));
        } else if (GetVideoFileType(path) != -1) {
            // The order of these tests matters: a playlist also has an audio type other than -1,
            // so the general audio test must come after it.
            made.push_back(new CIVideo(path));
        } else if (GetAudioFileType(path) == kAudioTypePlaylist) {
            // The playlist object is freed at the end of this branch while its items live on in
            // made, so it must not own them.
            std::unique_ptr<ContentList> playlist(LoadAsxPlaylist(path));
            for (int i = 0; playlist && i < playlist->GetCount(); ++i)
                made.push_back(playlist->GetItem(i));
        } else if (GetAudioFileType(path) != -1) {
            made.push_back(new CISong(path));
        }
        for (ContentItem* item : made) {
            item->SetOutsideFile(true);
            AddToList(list, item, true);
        }
    }
}

size_t ZoltContentDataObject::GetDataSize() const
{
    // The extra byte is the terminating NUL that GetDataHere copies too. Both encode the names
    // afresh, so the entries must not change between the two calls.
    return platform::EncodeUriList(m_filenames).size() + 1;
}

bool ZoltContentDataObject::GetDataHere(void* buffer) const
{
    const std::string list = platform::EncodeUriList(m_filenames);
    // The buffer must hold at least GetDataSize() bytes.
    std::memcpy(buffer, list.c_str(), list.size() + 1);
    return true;
}

bool ZoltContentDataObject::SetData(size_t size, const void* buffer)
{
    // Replaces all entries; a list built earlier stays as it was until GetContentList is called
    // again.
    m_filenames = platform::DecodeUriList(static_cast<const char*>(buffer), size);
    return true;
}
