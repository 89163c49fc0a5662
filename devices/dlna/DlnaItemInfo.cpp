/*
 * Collects what a server reports about one item, a name and a value at a time, into a photo, video
 * or song record. The static adapters turn the C strings into wxString and pass them to the record
 * given as context. A photo keeps all its resources, so ChooseResources has to run after the last
 * callback. Videos and songs store attributes as they arrive and let DlnaPlayedResource decide
 * which resource counts, so the played URL has to be set before the resources are reported.
 */
#include "devices/dlna/DlnaItemInfo.h"

#include "devices/dlna/DlnaRecords.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// The whole text must be a number: "12" gives 12, while "12a" and an empty text give 0.
long ToNumber(const wxString& text)
{
    long number = 0;
    return text.ToLong(&number) ? number : 0;
}

// A null pointer becomes an empty string, so the OnProperty and OnResource methods need no null
// checks.
wxString Text(const char* value)
{
    return value ? wxString::FromUTF8(value) : wxString();
}

wxString Mime(const wxString& protocolInfo)
{
    return wxString::FromUTF8(MimeOfProtocolInfo(std::string(protocolInfo.utf8_str())));
}

// No photo is older.
const int kFirstPhotoYear = 1800;
// The most a DLNA thumbnail profile allows either way.
const int kThumbnailProfileSide = 160;

bool IsThumbnailProfile(const wxString& protocolInfo)
{
    const wxString upper = protocolInfo.Upper();
    return upper.Contains(wxS("JPEG_TN")) || upper.Contains(wxS("PNG_TN"));
}

} // namespace

// Fields are taken from the left: "1:02:03.500" splits into 1, 02 and 03 and gives 3600 + 120 + 3
// = 3723. Missing fields on the right count as 0, so "1:30" is an hour and a half, 5400.
int ParseDlnaDuration(const wxString& text)
{
    const wxString hours = text.BeforeFirst(':');
    const wxString rest = text.AfterFirst(':');
    const wxString minutes = rest.BeforeFirst(':');
    const wxString seconds = rest.AfterFirst(':').BeforeFirst('.');
    return int(ToNumber(hours) * 3600 + ToNumber(minutes) * 60 + ToNumber(seconds));
}

// --- photos ---

void DlnaPhotoInfo::OnProperty(const wxString& name, const wxString& value)
{
    // Stays invalid unless a date property is parsed below, so other properties leave the date
    // alone.
    wxDateTime found;
    if (name == wxS("pv:modificationTime") && !date.IsValid()) {
        // Seconds since 1970 UTC; a fraction is dropped.
        double seconds = 0;
        if (value.BeforeFirst('.').ToDouble(&seconds))
            found = wxDateTime(time_t(seconds));
    } else if (name == wxS("dc:date") && !date.IsValid()) {
        // Tries the ISO forms first, with 'T', with a space and with the date alone, then
        // free-form text, where anything after the date is ignored. When all four fail, found is
        // reset so that the year check below rejects it.
        wxString::const_iterator end;
        if (!found.ParseISOCombined(value) && !found.ParseISOCombined(value, ' ') && !found.ParseISODate(value) &&
            !found.ParseDateTime(value, &end))
            found = wxDateTime();
    } else if (name == wxS("dc:title")) {
        title = value;
    } else if (name == wxS("upnp:albumArtURI")) {
        albumArtUri = value;
    }
    // Servers write 0001-01-01 (or Windows' 1601) for a photo without a date.
    if (found.IsValid() && found.GetYear() >= kFirstPhotoYear)
        date = found;
}

void DlnaPhotoInfo::OnResource(const wxString& url, const wxString& name, const wxString& value)
{
    // Called once per attribute. A URL equal to the last one continues that entry; any other
    // starts a new one. Attributes reported for A, A, B thus make two entries, but A, B, A would
    // make three, so those of one resource must come in a row.
    if (resources.empty() || resources.back().url != url) {
        resources.emplace_back();
        resources.back().url = url;
    }
    Rendition& resource = resources.back();
    if (name == wxS("protocolInfo")) {
        resource.protocolInfo = value;
    } else if (name == wxS("size")) {
        // A value that is no number, or is negative, leaves the size at -1, unknown.
        long number = -1;
        if (value.ToLong(&number) && number >= 0)
            resource.size = int(number);
    } else if (name == wxS("resolution")) {
        // "1920x1080" has its separator at 4, which gives 1920 to the left and 1080 from position
        // 5. A part that is no number becomes 0, which counts as a known size, unlike -1.
        const int separator = value.Find('x') != wxNOT_FOUND ? value.Find('x') : value.Find('X');
        if (separator == wxNOT_FOUND)
            return;
        resource.width = int(ToNumber(value.Left(separator)));
        resource.height = int(ToNumber(value.Mid(separator + 1)));
    }
}

void DlnaPhotoInfo::ChooseResources()
{
    const Rendition* full = nullptr;
    // When every resource is a thumbnail, the loop below may choose among them; otherwise they are
    // passed over.
    const auto original = std::find_if(resources.begin(), resources.end(),
                                       [](const Rendition& each) { return !IsThumbnailProfile(each.protocolInfo); });
    const bool allThumbnails = original == resources.end();
    if (!allThumbnails && original->width < 0) {
        full = &*original;
    } else {
        for (const Rendition& each : resources) {
            if (each.width < 0 || (!allThumbnails && IsThumbnailProfile(each.protocolInfo)))
                continue;
            // Both sides must be larger. After 1024x768, a 4000x3000 replaces it, but a following
            // 3000x4000 does not, being narrower.
            if (!full || (each.width > full->width && each.height > full->height))
                full = &each;
        }
    }
    // Reached with resources only when all are thumbnails and none reports a resolution.
    if (!full && !resources.empty())
        full = &resources.front();

    const Rendition* thumbnail = nullptr;
    int width = -1;
    int height = -1;
    for (const Rendition& each : resources) {
        int w = each.width;
        int h = each.height;
        // The assumed side serves the comparison only; the record still gets the reported -1.
        if (w < 0 && IsThumbnailProfile(each.protocolInfo))
            w = h = kThumbnailProfileSide;
        if (w < 0)
            continue;
        // The last condition lets a very small choice grow: 120x90 gives way to 320x240, which
        // then stays when 640x480 follows. A 160x160 is no longer under 160 and stays too.
        if (!thumbnail || (w < width && h < height) || (width < 160 && w < 400)) {
            thumbnail = &each;
            width = w;
            height = h;
        }
    }
    // Without any resource the full-size fields keep their defaults, and the thumbnail can come
    // only from the album art.
    if (full) {
        fullUrl = full->url;
        fullWidth = full->width;
        fullHeight = full->height;
        size = std::max(full->size, 0);
        mimeType = Mime(full->protocolInfo);
    }
    // Both pointers lead into resources, so equal ones mean the same entry. When album art is
    // taken instead, the thumbnail's width and height stay -1.
    if (thumbnail && !(thumbnail == full && !albumArtUri.empty())) {
        thumbnailUrl = thumbnail->url;
        thumbnailWidth = thumbnail->width;
        thumbnailHeight = thumbnail->height;
    } else if (!albumArtUri.empty()) {
        thumbnailUrl = albumArtUri;
    } else {
        thumbnailUrl = fullUrl;
    }
}

// The cast is unchecked: info must point to a DlnaPhotoInfo, as the other adapters need their own
// record type.
void DlnaPhotoInfo::Property(const char* name, const char* value, void* info)
{
    static_cast<DlnaPhotoInfo*>(info)->OnProperty(Text(name), Text(value));
}

// The index is dropped, since OnResource tells resources apart by URL.
void DlnaPhotoInfo::Resource(int32_t, const char* url, const char* name, const char* value, void* info)
{
    static_cast<DlnaPhotoInfo*>(info)->OnResource(Text(url), Text(name), Text(value));
}

// --- songs and clips ---

DlnaPlayedResource::Answer DlnaPlayedResource::Check(const wxString& url)
{
    // With B as the played URL, attributes arriving for A, A, B, B, C are answered TAKE, TAKE,
    // TAKE_ANEW, TAKE, SKIP.
    if (!m_played.empty() && url == m_played) {
        // Worked out before m_onPlayed is set, so only the first attribute of the played resource
        // can answer TAKE_ANEW, and only if another resource was taken before.
        const bool anew = !m_onPlayed && m_tookOther;
        m_onPlayed = true;
        return anew ? TAKE_ANEW : TAKE;
    }
    // Once the played resource has been seen, even the first one reported is refused.
    if (m_onPlayed)
        return SKIP;
    if (m_first.empty())
        m_first = url;
    if (url != m_first)
        return SKIP;
    m_tookOther = true;
    return TAKE;
}

// --- videos ---

void DlnaVideoInfo::OnProperty(const wxString& name, const wxString& value)
{
    // Maps property names to members. A property reported twice keeps its last value, and names
    // not listed are ignored.
    const std::pair<const wxChar*, wxString DlnaVideoInfo::*> fields[] = {
        {wxS("dc:date"), &DlnaVideoInfo::date},
        {wxS("upnp:genre"), &DlnaVideoInfo::genre},
        {wxS("upnp:longDescription"), &DlnaVideoInfo::description},
        {wxS("upnp:director"), &DlnaVideoInfo::director},
        {wxS("dc:title"), &DlnaVideoInfo::title},
        {wxS("upnp:albumArtURI"), &DlnaVideoInfo::albumArtUri},
    };
    for (const auto& field : fields) {
        if (name == field.first)
            this->*field.second = value;
    }
}

void DlnaVideoInfo::OnResource(const wxString& url, const wxString& name, const wxString& value)
{
    const DlnaPlayedResource::Answer answer = played.Check(url);
    if (answer == DlnaPlayedResource::SKIP)
        return;
    // Cleared before the new attribute is stored, so that a value the played resource does not
    // report is not left over from the first one.
    if (answer == DlnaPlayedResource::TAKE_ANEW) {
        size = 0;
        duration = 0;
        mimeType.clear();
    }
    if (name == wxS("protocolInfo")) {
        mimeType = Mime(value);
    } else if (name == wxS("size")) {
        long number = -1;
        if (value.ToLong(&number) && number >= 0)
            size = int(number);
    } else if (name == wxS("duration")) {
        int hours = 0, minutes = 0, seconds = 0;
        // "0:03:25.000" reads as 0, 3 and 25 and gives 205; the fraction is left unread. With
        // fewer than three numbers the duration stays as it was.
        if (std::sscanf(value.utf8_str(), "%d:%d:%d", &hours, &minutes, &seconds) == 3)
            duration = hours * 3600 + minutes * 60 + seconds;
    }
}

void DlnaVideoInfo::Property(const char* name, const char* value, void* info)
{
    static_cast<DlnaVideoInfo*>(info)->OnProperty(Text(name), Text(value));
}

void DlnaVideoInfo::Resource(int32_t, const char* url, const char* name, const char* value, void* info)
{
    static_cast<DlnaVideoInfo*>(info)->OnResource(Text(url), Text(name), Text(value));
}

// --- songs ---

void DlnaSongInfo::OnProperty(const wxString& name, const wxString& value)
{
    const std::pair<const wxChar*, wxString DlnaSongInfo::*> fields[] = {
        {wxS("upnp:genre"), &DlnaSongInfo::genre},
        {wxS("upnp:artist"), &DlnaSongInfo::artist},
        {wxS("upnp:album"), &DlnaSongInfo::album},
        {wxS("dc:title"), &DlnaSongInfo::title},
        {wxS("upnp:originalTrackNumber"), &DlnaSongInfo::track},
        {wxS("upnp:userAnnotation"), &DlnaSongInfo::annotation},
    };
    for (const auto& field : fields) {
        if (name == field.first)
            this->*field.second = value;
    }
    // Only the exact class counts; a broader one such as "object.item.audioItem" gives false.
    if (name == wxS("upnp:class"))
        musicTrack = value == wxS("object.item.audioItem.musicTrack");
}

void DlnaSongInfo::OnResource(const wxString& url, const wxString& name, const wxString& value)
{
    const DlnaPlayedResource::Answer answer = played.Check(url);
    if (answer == DlnaPlayedResource::SKIP)
        return;
    // The same reset as for videos, except that duration and size are kept here as the server's
    // text, so they become empty rather than 0.
    if (answer == DlnaPlayedResource::TAKE_ANEW) {
        duration.clear();
        size.clear();
        mimeType.clear();
    }
    if (name == wxS("duration"))
        duration = value;
    else if (name == wxS("size"))
        size = value;
    else if (name == wxS("protocolInfo"))
        mimeType = Mime(value);
}

void DlnaSongInfo::Property(const char* name, const char* value, void* info)
{
    static_cast<DlnaSongInfo*>(info)->OnProperty(Text(name), Text(value));
}

void DlnaSongInfo::Resource(int32_t, const char* url, const char* name, const char* value, void* info)
{
    static_cast<DlnaSongInfo*>(info)->OnResource(Text(url), Text(name), Text(value));
}
