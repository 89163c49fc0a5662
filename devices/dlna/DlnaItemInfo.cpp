#include "devices/dlna/DlnaItemInfo.h"

#include "devices/dlna/DlnaRecords.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

long ToNumber(const wxString& text)
{
    long number = 0;
    return text.ToLong(&number) ? number : 0;
}

wxString Text(const char* value)
{
    return value ? wxString::FromUTF8(value) : wxString();
}

wxString Mime(const wxString& protocolInfo)
{
    return wxString::FromUTF8(MimeOfProtocolInfo(std::string(protocolInfo.utf8_str())));
}

} // namespace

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
    if (name == wxS("pv:modificationTime") && !date.IsValid()) {
        // Seconds since 1970 UTC; a fraction is dropped.
        double seconds = 0;
        if (value.BeforeFirst('.').ToDouble(&seconds))
            date = wxDateTime(time_t(seconds));
    } else if (name == wxS("dc:date") && !date.IsValid()) {
        wxDateTime parsed;
        wxString::const_iterator end;
        if (parsed.ParseISOCombined(value) || parsed.ParseISOCombined(value, ' ') || parsed.ParseISODate(value) ||
            parsed.ParseDateTime(value, &end))
            date = parsed;
    } else if (name == wxS("dc:title")) {
        title = value;
    }
}

void DlnaPhotoInfo::OnResource(const wxString& url, const wxString& name, const wxString& value)
{
    if (name == wxS("protocolInfo")) {
        mimeType = Mime(value);
    } else if (name == wxS("size")) {
        long number = -1;
        if (value.ToLong(&number) && number >= 0)
            size = int(number);
    } else if (name == wxS("resolution")) {
        const int separator = value.Find('x') != wxNOT_FOUND ? value.Find('x') : value.Find('X');
        if (separator == wxNOT_FOUND)
            return;
        const int width = int(ToNumber(value.Left(separator)));
        const int height = int(ToNumber(value.Mid(separator + 1)));
        if (thumbnailUrl.empty() || (width < thumbnailWidth && height < thumbnailHeight) ||
            (thumbnailWidth < 160 && width < 400)) {
            thumbnailUrl = url;
            thumbnailWidth = width;
            thumbnailHeight = height;
        }
        if (fullUrl.empty() || (width > fullWidth && height > fullHeight)) {
            fullUrl = url;
            fullWidth = width;
            fullHeight = height;
        }
    }
}

void DlnaPhotoInfo::Property(const char* name, const char* value, void* info)
{
    static_cast<DlnaPhotoInfo*>(info)->OnProperty(Text(name), Text(value));
}

void DlnaPhotoInfo::Resource(int32_t, const char* url, const char* name, const char* value, void* info)
{
    static_cast<DlnaPhotoInfo*>(info)->OnResource(Text(url), Text(name), Text(value));
}

// --- videos ---

void DlnaVideoInfo::OnProperty(const wxString& name, const wxString& value)
{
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

void DlnaVideoInfo::OnResource(const wxString& name, const wxString& value)
{
    if (name == wxS("protocolInfo")) {
        mimeType = Mime(value);
    } else if (name == wxS("size")) {
        long number = -1;
        if (value.ToLong(&number) && number >= 0)
            size = int(number);
    } else if (name == wxS("duration")) {
        int hours = 0, minutes = 0, seconds = 0;
        if (std::sscanf(value.utf8_str(), "%d:%d:%d", &hours, &minutes, &seconds) == 3)
            duration = hours * 3600 + minutes * 60 + seconds;
    }
}

void DlnaVideoInfo::Property(const char* name, const char* value, void* info)
{
    static_cast<DlnaVideoInfo*>(info)->OnProperty(Text(name), Text(value));
}

void DlnaVideoInfo::Resource(int32_t, const char*, const char* name, const char* value, void* info)
{
    static_cast<DlnaVideoInfo*>(info)->OnResource(Text(name), Text(value));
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
    if (name == wxS("upnp:class"))
        musicTrack = value == wxS("object.item.audioItem.musicTrack");
}

void DlnaSongInfo::OnResource(const wxString& name, const wxString& value)
{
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

void DlnaSongInfo::Resource(int32_t, const char*, const char* name, const char* value, void* info)
{
    static_cast<DlnaSongInfo*>(info)->OnResource(Text(name), Text(value));
}
