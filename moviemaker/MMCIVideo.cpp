/*
 * Keeps a clip's in and out points with its sound and picture settings, and ties it to a library
 * video. A new clip spans the whole video. A stored one gets the defaults, then its saved
 * properties, then its library video; this order is needed because the points can be fitted only
 * when both they and the clip's length are known.
 */
#include "moviemaker/MMCIVideo.h"

#include "core/CIVideo.h"
#include "core/LibraryDatabase.h"
#include "core/XmlFunctions.h"
#include "core/ZoltNode.h"
#include "library/DBVideoTable.h"

#include <wx/xml/xml.h>

namespace {

int WholeSeconds(const wxTimeSpan& span)
{
    // Fractions are cut off, not rounded: 2900 ms gives 2.
    return static_cast<int>((span.GetMilliseconds() / 1000).GetValue());
}

} // namespace

MMCIVideo::MMCIVideo(CIVideo* item) : MMCILibraryItem(TYPE_VIDEO, item)
{
    SetDefaults();
    m_outPoint = wxTimeSpan::Seconds(GetClipLength());
}

MMCIVideo::MMCIVideo(const wxString& properties, int uniqueItemId) : MMCILibraryItem(TYPE_VIDEO, nullptr)
{
    SetDefaults();
    SetProperties(properties);
    AttachLibraryItem(uniqueItemId);
}

void MMCIVideo::SetDefaults()
{
    ResetPictureSettings();
    m_volume = 100;
    m_keepOriginal = true;
    // Both points at 0 make an empty clip until a constructor or the stored properties move the
    // out point.
    m_inPoint = wxTimeSpan();
    m_outPoint = wxTimeSpan();
}

int MMCIVideo::GetDuration() const
{
    return WholeSeconds(m_outPoint - m_inPoint);
}

wxString MMCIVideo::GetProperties() const
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("video"));
    AddXmlAttrInt(root, wxS("In"), WholeSeconds(m_inPoint));
    AddXmlAttrInt(root, wxS("Out"), WholeSeconds(m_outPoint));
    AddXmlAttrInt(root, wxS("Effect"), GetEffect());
    AddXmlAttrInt(root, wxS("Scale"), GetScale());
    AddXmlAttrInt(root, wxS("ScaleToFit"), IsScaleToFit() ? 1 : 0);
    AddXmlAttrInt(root, wxS("MVolume"), m_volume);
    AddXmlAttrInt(root, wxS("MKeepOriginal"), m_keepOriginal ? 1 : 0);
    return WriteProperties(root);
}

void MMCIVideo::ReadProperties(const wxXmlNode& root)
{
    int seconds = 0;
    if (ReadXmlAttrInt(&root, wxS("In"), seconds))
        m_inPoint = wxTimeSpan::Seconds(seconds);
    if (ReadXmlAttrInt(&root, wxS("Out"), seconds))
        m_outPoint = wxTimeSpan::Seconds(seconds);
    ReadPictureSettings(root);
    int volume = 0;
    // A stored volume outside 0 to 100 is ignored and the current one kept.
    if (ReadXmlAttrInt(&root, wxS("MVolume"), volume) && volume >= 0 && volume <= 100)
        m_volume = volume;
    int flag = 0;
    if (ReadXmlAttrInt(&root, wxS("MKeepOriginal"), flag))
        m_keepOriginal = flag != 0;
}

void MMCIVideo::AttachLibraryItem(int id)
{
    ContentItem* item = CloneLibraryNodeItem(ContentItem::MEDIA_VIDEO, id);
    if (!item) {
        auto* video = new CIVideo;
        DBVideoTable(GetLibraryDatabase()).GetVideoById(id, video, true);
        // The owner is what lets GetClipLength read a length the row does not hold, so adoption
        // comes before the points are fitted.
        AdoptByLibraryNode(*video);
        item = video;
    }
    SetLibraryItem(item);
    FitPointsToClip();
}

int MMCIVideo::GetClipLength() const
{
    // The cast also gives null when no item is attached, and the length is then 0.
    auto* video = dynamic_cast<CIVideo*>(GetLibraryItem());
    if (!video)
        return 0;
    // The library learns a clip's length with its details; a row stored
    // before they were read says 0.
    if (video->GetDuration() == 0 && video->GetOwner())
        video->GetOwner()->ReadVideoInfo(video);
    return video->GetDuration();
}

void MMCIVideo::FitPointsToClip()
{
    // For a 60 second video, stored points 20 to 90 become 20 to 60. Points 70 to 90 first become
    // 70 to 60, which is no valid range, so the clip falls back to the whole video, 0 to 60.
    const wxTimeSpan length = wxTimeSpan::Seconds(GetClipLength());
    if (m_outPoint > length)
        m_outPoint = length;
    if (m_inPoint > m_outPoint) {
        m_inPoint = wxTimeSpan();
        m_outPoint = length;
    }
}
