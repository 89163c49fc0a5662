/*
 * Holds a video's details and leaves checking, reading and writing the file to the owner node.
 * Unlike a song's, its cleaned state is a plain flag apart from the texts.
 */
#include "core/CIVideo.h"

#include "core/UserInterface.h"
#include "core/ZoltNode.h"

#include <wx/filename.h>

CIVideo::CIVideo()
    : CIVideo(wxString())
{
}

// The date added starts as the moment of construction; Clone then overwrites it with the
// original's through CopyTo.
CIVideo::CIVideo(const wxString& path)
    : ContentItem(path)
    , m_dateAdded(wxDateTime::Now())
{
    m_mediaType = MEDIA_VIDEO;
}

ContentItem* CIVideo::Clone() const
{
    CIVideo* copy = new CIVideo(GetPath());
    CopyTo(copy);
    return copy;
}

void CIVideo::CopyTo(ContentItem* target) const
{
    ContentItem::CopyTo(target);
    // For a target of another class the copy ends with the base fields.
    CIVideo* video = dynamic_cast<CIVideo*>(target);
    if (!video)
        return;
    video->m_dateAdded = m_dateAdded;
    video->m_frameRate = m_frameRate;
    video->m_duration = m_duration;
    video->m_bitRate = m_bitRate;
    video->m_width = m_width;
    video->m_height = m_height;
    video->m_videoCodec = m_videoCodec;
    video->m_audioCodec = m_audioCodec;
    video->m_directors = m_directors;
    video->m_producers = m_producers;
    video->m_genres = m_genres;
    video->m_cast = m_cast;
    video->m_chapters = m_chapters;
    video->m_date = m_date;
    video->m_tagsCleaned = m_tagsCleaned;
    video->m_mpaaRating = m_mpaaRating;
    video->m_numDiscs = m_numDiscs;
    video->m_detailsFromRow = m_detailsFromRow;
}

bool CIVideo::Matches(const wxString& upperSearch) const
{
    if (ContentItem::Matches(upperSearch))
        return true;
    // Each text is searched by itself, so a match cannot run from one field into the next.
    for (const wxString* text : {&m_directors, &m_producers, &m_genres, &m_cast, &m_chapters, &m_mpaaRating, &m_date}) {
        if (text->Upper().Contains(upperSearch))
            return true;
    }
    return wxFileName(GetPath()).GetFullName().Upper().Contains(upperSearch);
}

bool CIVideo::CanPlay()
{
    return GetOwner() && GetOwner()->VideoFileExists(this);
}

bool CIVideo::LoadDetails()
{
    // Tested before the owner, so a video with row details or a thumbnail succeeds even without
    // one.
    if (m_detailsFromRow || HasThumbnail())
        return true;
    return GetOwner() && GetOwner()->ReadVideoInfo(this);
}

bool CIVideo::SaveDetails()
{
    if (!GetOwner())
        return false;
    // Lives until the function returns and so spans the whole write; without an owner it is never
    // made.
    BusyScope busy;
    return GetOwner()->WriteVideoInfo(this);
}

void CIVideo::SetTagsCleaned(bool cleaned)
{
    m_tagsCleaned = cleaned;
}

bool CIVideo::AreTagsCleaned() const
{
    return m_tagsCleaned;
}
