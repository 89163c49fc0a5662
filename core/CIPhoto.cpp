/*
 * Holds a photo's date, size, position and, while loaded, its full picture. Reading and writing go
 * through the owning node, so without an owner loading and saving fail. Rotating and editing need
 * the full picture loaded first; both build a replacement that SaveReplacement writes over the
 * photo's file, keeping the old picture if that fails.
 */
#include "core/CIPhoto.h"

#include "core/JPEGFile.h"
#include "core/LocalTime.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <cerrno>
#include <utility>

CIPhoto::CIPhoto()
    : CIPhoto(wxString())
{
}

CIPhoto::CIPhoto(const wxString& path)
    : ContentItem(path)
    , m_dateTaken(LocalTime::GetToday())
{
    m_mediaType = MEDIA_PHOTO;
}

CIPhoto::~CIPhoto() = default;

ContentItem* CIPhoto::Clone() const
{
    CIPhoto* copy = new CIPhoto(GetPath());
    CopyTo(copy);
    return copy;
}

void CIPhoto::CopyTo(ContentItem* target) const
{
    ContentItem::CopyTo(target);
    target->SetSelected(IsSelected());
    // The target may be another kind of item; it then gets only the common part. The full picture
    // is not copied, so a clone has to load its own.
    if (CIPhoto* photo = dynamic_cast<CIPhoto*>(target)) {
        photo->m_dateTaken = m_dateTaken;
        photo->m_width = m_width;
        photo->m_height = m_height;
        photo->m_longitude = m_longitude;
        photo->m_latitude = m_latitude;
    }
    target->SetMimeType(GetMimeType());
}

bool CIPhoto::LoadDetails()
{
    return GetOwner() && GetOwner()->ReadPhotoMetadata(this);
}

bool CIPhoto::SaveDetails()
{
    return GetOwner() && GetOwner()->WritePhotoMetadata(this);
}

void CIPhoto::FreeFullImage()
{
    m_fullImage.reset();
    SetFullImageLoaded(false);
}

bool CIPhoto::LoadFullImage()
{
    // A picture already held is kept, so changes to the file show only after FreeFullImage.
    if (m_fullImage)
        return true;
    SetFullImageLoaded(false);
    if (!GetOwner())
        return false;
    auto file = std::make_unique<JPEGFile>();
    if (!GetOwner()->LoadFullImage(file.get(), GetPath(), GetMimeType()))
        return false;
    SetFullImage(std::move(file));
    return m_fullImage != nullptr;
}

void CIPhoto::SetFullImage(std::unique_ptr<JPEGFile> file)
{
    // The old picture goes first, even if the new one is then refused; the width and height keep
    // their former values in that case.
    FreeFullImage();
    // A node that claims success without a picture has failed all the same.
    if (!file || !file->GetImage() || !file->GetImage()->IsOk())
        return;
    m_fullImage = std::move(file);
    m_width = GetFullImage()->GetWidth();
    m_height = GetFullImage()->GetHeight();
    SetFullImageLoaded(true);
}

bool CIPhoto::SaveFullImage()
{
    if (!GetOwner() || !m_fullImage || !GetOwner()->SaveImage(m_fullImage.get(), GetPath()))
        return false;
    // The file has a new size: asked of the owner when next wanted.
    SetFileSize(-1);
    // The thumbnail still shows the old picture, so it is made anew, but only if one was loaded.
    if (HasThumbnail()) {
        FreeThumbnail();
        LoadThumbnail(320, 320);
    }
    return true;
}

bool CIPhoto::RotateFullImage(bool clockwise)
{
    return m_fullImage && SaveReplacement(m_fullImage->MakeRotated(clockwise));
}

bool CIPhoto::SaveEditedImage(const wxImage& image, bool upright, bool swapSizes)
{
    return m_fullImage && SaveReplacement(m_fullImage->MakeEdited(image, upright, swapSizes));
}

bool CIPhoto::SaveReplacement(std::unique_ptr<JPEGFile> replacement)
{
    if (!replacement || !replacement->GetImage())
        return false;
    // It replaces the photo's file: one deleted meanwhile is not made again.
    if (!wxFileName::FileExists(GetPath())) {
        // Records "no such file" as the reason, since no write is attempted that could report one.
        NoteWriteFailure(ENOENT, GetPath());
        return false;
    }
    // SaveFullImage writes m_fullImage, so the new picture has to be in place before the call. The
    // old one waits in the parameter, and swapping again restores it when the write fails.
    m_fullImage.swap(replacement);
    if (!SaveFullImage()) {
        m_fullImage.swap(replacement);
        return false;
    }
    // The swap bypasses SetFullImage, so the size is updated here: a 640 by 480 photo turned by a
    // quarter becomes 480 by 640.
    m_width = GetFullImage()->GetWidth();
    m_height = GetFullImage()->GetHeight();
    return true;
}

// The picture stays owned by the photo; the pointer is invalid once the full picture is freed or
// replaced.
wxImage* CIPhoto::GetFullImage() const
{
    return m_fullImage ? m_fullImage->GetImage() : nullptr;
}
