/*
 * Keeps the fields that photos, videos and songs share and passes outside work to the owner node.
 * The thumbnail sits behind one atomic pointer: loaders may fill it only while it is null, whereas
 * replacing and freeing first swap the old image out and then delete it. The local path and the
 * file size are asked of the owner when first needed and then cached.
 */
#include "core/ContentItem.h"

#include "core/DLNAItemRef.h"
#include "core/ZoltNode.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>

namespace {

// Views touch items on the GUI thread only, so the counter needs no lock.
std::uint64_t g_useCounter = 0;

} // namespace

ContentItem::ContentItem() = default;

ContentItem::ContentItem(const wxString& path)
    : m_path(path)
{
}

// No loader thread may still be working on the item here. The owner is only pointed to and is not
// deleted.
ContentItem::~ContentItem()
{
    delete m_thumbnail.load();
    SetDlnaItemRef(nullptr);
}

void ContentItem::CopyTo(ContentItem* target) const
{
    target->m_id = m_id;
    target->m_path = m_path;
    target->m_owner = m_owner;
    target->m_mediaType = m_mediaType;
    // Going through SetRare lets an empty text clear the target's old one without making a block
    // in a target that has none.
    target->SetRare(&RareTexts::targetAlbum, GetTargetAlbum());
    target->m_outsideFile = m_outsideFile;
    target->SetRare(&RareTexts::thumbnailSource, GetThumbnailSource());
    target->m_fileSize = m_fileSize;
    target->m_playing = m_playing;
    target->m_rating = m_rating;
    target->m_loadPriority = m_loadPriority.load();
    target->m_useStamp = m_useStamp;
    target->m_title = m_title;
    target->SetRare(&RareTexts::localCopy, GetRare(&RareTexts::localCopy));
    target->m_description = m_description;
    target->m_keywords.SetFromString(m_keywords.Join(wxS(';')));
    // The reference is cloned because each item deletes its own. When this item has no reference
    // or no thumbnail, the target keeps what it had.
    if (m_dlnaRef)
        target->SetDlnaItemRef(m_dlnaRef->Clone());
    if (const wxImage* thumbnail = GetThumbnail())
        target->SetThumbnail(*thumbnail);
}

bool ContentItem::Matches(const wxString& upperSearch) const
{
    const wxString text = m_title + m_description + m_keywords.Join(wxS(';'));
    return text.Upper().Contains(upperSearch);
}

bool ContentItem::CanPlay()
{
    return false;
}

bool ContentItem::IsEditable()
{
    return !m_owner || !m_owner->IsReadOnly();
}

int ContentItem::GetMediaType() const
{
    return m_mediaType;
}

bool ContentItem::LoadDetails()
{
    return false;
}

bool ContentItem::SaveDetails()
{
    return false;
}

bool ContentItem::LoadThumbnail(int width, int height)
{
    if (HasThumbnail()) {
        m_loadPriority = PRIORITY_NORMAL;
        return true;
    }
    if (!m_owner)
        return false;

    const wxString thumbnailSource = GetThumbnailSource();
    const wxString source = thumbnailSource.empty() ? m_path : thumbnailSource;
    // Filled in place and published as is, so no other image shares its
    // pixels once the GUI thread can see it.
    std::unique_ptr<wxImage> image(new wxImage);
    // An owner that reports success but leaves an invalid image counts as a failure too.
    if (!m_owner->LoadThumbnail(*image, source, wxSize(width, height), this) || !image->IsOk()) {
        m_thumbnailFailed = true;
        return false;
    }
    // Runs before the thumbnail is published, so a photo's details have been asked for by the time
    // its new thumbnail can be seen. Its result does not affect the load.
    if (GetMediaType() == MEDIA_PHOTO)
        LoadDetails();
    // Ownership passes to the item only when publishing succeeds. If another thread was first, the
    // unique_ptr deletes this image, and the call still returns true because a thumbnail is held.
    if (PublishThumbnail(image.get()))
        image.release();
    m_loadPriority = PRIORITY_NORMAL;
    return true;
}

wxString ContentItem::GetDisplayName() const
{
    // A path ending in "beach.jpg" gives "beach" when there is no title.
    return m_title.empty() ? wxFileName(m_path).GetName() : m_title;
}

wxString ContentItem::GetExtraInfo() const
{
    return wxString();
}

void ContentItem::FreeFullImage()
{
}

void ContentItem::SetTagsCleaned(bool cleaned)
{
}

bool ContentItem::AreTagsCleaned() const
{
    return false;
}

void ContentItem::SetPath(const wxString& path, bool rememberOld)
{
    // Has to come before m_path is overwritten. The local copy stood for the old path, so it is
    // dropped in either case.
    if (rememberOld)
        SetRare(&RareTexts::previousPath, m_path);
    SetRare(&RareTexts::localCopy, wxString());
    m_path = path;
}

// An empty value makes no block, but it does overwrite a text in a block that exists.
void ContentItem::SetRare(wxString RareTexts::*text, const wxString& value)
{
    if (!m_rare) {
        if (value.empty())
            return;
        m_rare = std::make_unique<RareTexts>();
    }
    (*m_rare).*text = value;
}

wxString ContentItem::GetLocalPath()
{
    const wxString known = GetRare(&RareTexts::localCopy);
    if (!known.empty())
        return known;
    // This answer is not cached, so an owner set later is still asked.
    if (!m_owner)
        return m_path;
    const wxString local = m_owner->GetLocalFile(this);
    // An empty answer leaves the copy unknown, and the next call asks again.
    SetRare(&RareTexts::localCopy, local);
    return local;
}

void ContentItem::RemoveTempFile()
{
    // A node whose local file is the item's own file must not lose it.
    const wxString local = GetRare(&RareTexts::localCopy);
    if (m_owner && !local.empty() && local != m_path && wxFileExists(local))
        wxRemoveFile(local);
}

void ContentItem::SetThumbnail(const wxImage& image)
{
    // A held thumbnail is always one a view can draw.
    if (!image.IsOk()) {
        FreeThumbnail();
        return;
    }
    // wxImage copies share their pixels through a reference count, hence the explicit Copy. The
    // exchange returns the former image, or null, which delete accepts.
    delete m_thumbnail.exchange(new wxImage(image.Copy()), std::memory_order_acq_rel);
}

void ContentItem::SetThumbnailData(unsigned char* rgb, int width, int height)
{
    // Saves building an image that would be dropped. Another thread may still publish after this
    // test; then the unique_ptr below frees the image together with the buffer.
    if (HasThumbnail()) {
        std::free(rgb);
        return;
    }
    // The image takes the buffer and frees it with free().
    std::unique_ptr<wxImage> image(new wxImage(width, height, rgb));
    if (PublishThumbnail(image.get()))
        image.release();
}

bool ContentItem::PublishThumbnail(wxImage* image)
{
    // The swap happens only if the pointer is still null at that instant, so of several loaders
    // exactly one wins.
    wxImage* expected = nullptr;
    return m_thumbnail.compare_exchange_strong(expected, image, std::memory_order_acq_rel);
}

void ContentItem::FreeThumbnail()
{
    wxImage* held = m_thumbnail.exchange(nullptr, std::memory_order_acq_rel);
    // An item that holds no thumbnail keeps its failed flag, stamp and priority.
    if (!held)
        return;
    delete held;
    m_thumbnailFailed = false;
    m_useStamp = 0;
    m_loadPriority = PRIORITY_NORMAL;
}

void ContentItem::Touch()
{
    // Counting up first makes the first stamp 1, which leaves 0 for items not drawn since their
    // creation or since their thumbnail was freed.
    m_useStamp = ++g_useCounter;
}

std::int64_t ContentItem::GetFileSize()
{
    // Zero is a known size and is returned from the cache, while an owner's answer of -1 leads to
    // a new question next time.
    if (m_fileSize != -1)
        return m_fileSize;
    if (!m_owner)
        return -1;
    m_fileSize = m_owner->GetFileSize(m_path);
    return m_fileSize;
}

void ContentItem::SetDlnaItemRef(DLNAItemRef* ref)
{
    // The held object is deleted before ref is stored, so ref must not be that same object.
    if (m_dlnaRef) {
        m_dlnaRef->FreeObject();
        delete m_dlnaRef;
    }
    m_dlnaRef = ref;
}

bool ContentItem::NeedsDownload()
{
    return m_owner && m_owner->NeedsDownload(this);
}

bool ContentItem::PhotoFileExists()
{
    return m_owner && m_owner->PhotoFileExists(this);
}

bool ContentItem::CanSaveTagsToNode()
{
    return m_owner && m_owner->CanSaveTagsToNode(this);
}

bool ContentItem::ShouldReloadDetails()
{
    // The owner is tested first because IsEditable is true for an item without one.
    return m_owner && IsEditable() && m_owner->CanSaveTagsToNode(this) && m_owner->NeedsDetailsReload();
}
