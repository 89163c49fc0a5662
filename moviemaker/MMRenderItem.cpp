/*
 * Answers, on demand, which file and times a movie item contributes. The constructor sorts the
 * item into clip, photo or slide, and the getters branch on whichever pointer that set,
 * remembering what they worked out.
 */
#include "moviemaker/MMRenderItem.h"

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCIVideo.h"

namespace {

bool IsKnown(const wxTimeSpan& span)
{
    return !span.IsNegative();
}

} // namespace

MMRenderItem::MMRenderItem(MMContentItemBase* item) : m_item(item)
{
    // A null item or a failed cast leaves all the pointers null; the getters then give an empty
    // path and zero times.
    switch (item ? item->GetItemType() : 0) {
    case MMContentItemBase::TYPE_VIDEO:
        m_video = dynamic_cast<MMCIVideo*>(item);
        if (m_video)
            m_libraryVideo = dynamic_cast<CIVideo*>(m_video->GetLibraryItem());
        break;
    case MMContentItemBase::TYPE_PHOTO:
        m_photo = dynamic_cast<MMCIPhoto*>(item);
        if (m_photo)
            m_libraryPhoto = dynamic_cast<CIPhoto*>(m_photo->GetLibraryItem());
        break;
    case MMContentItemBase::TYPE_TEXT:
        m_text = dynamic_cast<MMCIText*>(item);
        break;
    default:
        break;
    }
}

wxString MMRenderItem::GetSourceFile()
{
    if (m_sourceKnown)
        return m_sourceFile;
    // Set before the lookup, so an empty result is not looked up again and a slide is written at
    // most once.
    m_sourceKnown = true;
    if (m_libraryVideo)
        m_sourceFile = m_libraryVideo->GetPath();
    else if (m_libraryPhoto)
        m_sourceFile = m_libraryPhoto->GetPath();
    else if (m_text) {
        if (m_text->IsFileOutOfDate())
            m_text->WriteImageFile();
        m_sourceFile = m_text->GetImageFile();
    }
    return m_sourceFile;
}

wxTimeSpan MMRenderItem::GetMediaStart()
{
    // Negative means unknown, so a negative in point would be read again at each call.
    if (!IsKnown(m_mediaStart))
        m_mediaStart = m_video ? m_video->GetInPoint() : wxTimeSpan();
    return m_mediaStart;
}

wxTimeSpan MMRenderItem::GetMediaStop()
{
    if (!IsKnown(m_mediaStop)) {
        if (m_video)
            m_mediaStop = m_video->GetOutPoint();
        else if (m_photo || m_text)
            m_mediaStop = GetDuration();
        else
            m_mediaStop = wxTimeSpan();
    }
    return m_mediaStop;
}

wxTimeSpan MMRenderItem::GetDuration()
{
    if (!IsKnown(m_duration)) {
        // The library's length of the whole clip, in seconds; the in and out points play no part.
        if (m_video)
            m_duration = wxTimeSpan::Seconds(m_libraryVideo ? m_libraryVideo->GetDuration() : 0);
        else if (m_photo || m_text)
            m_duration = wxTimeSpan::Seconds(m_item->GetDuration());
        else
            m_duration = wxTimeSpan();
    }
    return m_duration;
}
