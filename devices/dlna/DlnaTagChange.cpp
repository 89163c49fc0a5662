/*
 * Compares the tags a server reports with the values an item holds and writes the differences as
 * two parallel lists. The Collect callbacks get the list as their context and add an entry for a
 * tag they know, with the server's value and, where the program may change it, the item's.
 * AddMissing covers tags the server left out, so it has to come after the callbacks.
 * BuildArguments comes last and turns the changed entries into fragments.
 */
#include "devices/dlna/DlnaTagChange.h"

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "devices/dlna/DlnaItemInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

wxString Text(const char* value)
{
    return value ? wxString::FromUTF8(value) : wxString();
}

// A title of white space only keeps the server's.
void SetTitle(DlnaTagChange& change, const wxString& title)
{
    wxString trimmed = title;
    // Only the copy made for the test is trimmed; a title with text in it is kept with its spaces.
    trimmed.Trim();
    change.hasNew = true;
    change.newValue = trimmed.empty() ? change.current : title;
}

// A name with '@' becomes an attribute of an empty element, so res@duration with 0:03:05 gives
// <res duration="0:03:05"/>; other names become an element around the value. The value must be
// escaped already.
wxString Fragment(const wxString& name, const wxString& escaped)
{
    if (escaped.empty())
        return wxString();
    const int at = name.Find('@');
    if (at != wxNOT_FOUND)
        return wxString::Format(wxS("<%s %s=\"%s\"/>"), name.Left(at), name.Mid(at + 1), escaped);
    return wxString::Format(wxS("<%s>%s</%s>"), name, escaped, name);
}

} // namespace

DlnaTagChange* DlnaTagChangeList::Find(const wxString& name)
{
    for (DlnaTagChange& change : m_changes) {
        if (change.name == name)
            return &change;
    }
    return nullptr;
}

// The reference points into the vector, so it is good only until the next Add.
DlnaTagChange& DlnaTagChangeList::Add(const wxString& name, const wxString& current)
{
    m_changes.push_back(DlnaTagChange());
    m_changes.back().name = name;
    m_changes.back().current = current;
    return m_changes.back();
}

void DlnaTagChangeList::AddMissing(const wxString& name, const wxString& value)
{
    // A tag that is already listed is left alone, even if it has no new value.
    if (value.empty() || Find(name))
        return;
    DlnaTagChange& change = Add(name, wxString());
    change.hasNew = true;
    change.newValue = value;
}

bool DlnaTagChangeList::BuildArguments(std::string& current, std::string& newValues)
{
    wxString currentList;
    wxString newList;
    bool any = false;
    for (DlnaTagChange& change : m_changes) {
        if (!change.IsChanged())
            continue;
        change.escapedCurrent = EscapeTagValue(change.current);
        change.escapedNew = EscapeTagValue(change.newValue);
        // Both lists get the comma, even beside an empty fragment, so that entry n of one stays
        // matched to entry n of the other. A genre the server lacks followed by a changed title
        // gives a current list that begins with a comma.
        if (any) {
            currentList += wxS(",");
            newList += wxS(",");
        }
        currentList += Fragment(change.name, change.escapedCurrent);
        newList += Fragment(change.name, change.escapedNew);
        any = true;
    }
    current = std::string(currentList.utf8_str());
    newValues = std::string(newList.utf8_str());
    return any;
}

wxString EscapeTagValue(const wxString& value)
{
    wxString escaped;
    // Each character is replaced once, so nothing added here is escaped a second time: Rock, Pop &
    // Soul becomes Rock\, Pop &amp; Soul.
    for (wxUniChar c : value) {
        switch (c.GetValue()) {
        case '&': escaped += wxS("&amp;"); break;
        case '<': escaped += wxS("&lt;"); break;
        case '>': escaped += wxS("&gt;"); break;
        case '"': escaped += wxS("&quot;"); break;
        case '\'': escaped += wxS("&apos;"); break;
        case '\\': escaped += wxS("\\\\"); break;
        case ',': escaped += wxS("\\,"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

wxString FormatDlnaDuration(int seconds)
{
    // A negative length is written as 0:00:00; 3725 seconds give 1:02:05.
    seconds = seconds < 0 ? 0 : seconds;
    return wxString::Format(wxS("%d:%02d:%02d"), seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void CollectSongTag(const char* name, const char* value, void* context)
{
    auto* list = static_cast<DlnaTagChangeList*>(context);
    const auto* song = dynamic_cast<const CISong*>(list->GetItem());
    const wxString tag = Text(name);
    const wxString tags[] = {wxS("upnp:genre"), wxS("upnp:artist"), wxS("upnp:album"), wxS("dc:title"),
                             wxS("upnp:originalTrackNumber"), wxS("upnp:userAnnotation")};
    // Tags outside the table end here, which is why the chain below can finish with a plain else
    // for upnp:userAnnotation.
    if (!song || std::find(std::begin(tags), std::end(tags), tag) == std::end(tags))
        return;
    DlnaTagChange& change = list->Add(tag, Text(value));
    change.hasNew = true;
    if (tag == wxS("upnp:genre"))
        change.newValue = song->GetGenre();
    else if (tag == wxS("upnp:artist"))
        change.newValue = song->GetArtist();
    else if (tag == wxS("upnp:album"))
        change.newValue = song->GetAlbum();
    else if (tag == wxS("dc:title"))
        SetTitle(change, song->GetTitle());
    else if (tag == wxS("upnp:originalTrackNumber"))
        change.newValue = wxString::Format(wxS("%d"), song->GetTrack());
    else
        change.newValue = song->GetComment();
}

void CollectVideoTag(const char* name, const char* value, void* context)
{
    auto* list = static_cast<DlnaTagChangeList*>(context);
    const auto* video = dynamic_cast<const CIVideo*>(list->GetItem());
    const wxString tag = Text(name);
    const wxString tags[] = {wxS("upnp:genre"), wxS("upnp:producer"), wxS("upnp:director"), wxS("dc:title"),
                             wxS("upnp:actor"), wxS("upnp:actor@role"), wxS("upnp:longDescription")};
    if (!video || std::find(std::begin(tags), std::end(tags), tag) == std::end(tags))
        return;
    // The tag is entered even when no branch below gives it a new value. IsChanged is then false
    // and it is not sent, but Find sees it, so AddMissing does not take it for missing.
    DlnaTagChange& change = list->Add(tag, Text(value));
    // Producers and actors are the server's: no new value.
    if (tag == wxS("dc:title")) {
        SetTitle(change, video->GetTitle());
    } else if (tag == wxS("upnp:genre")) {
        change.hasNew = true;
        change.newValue = video->GetGenres();
    } else if (tag == wxS("upnp:longDescription")) {
        change.hasNew = true;
        change.newValue = video->GetDescription();
    } else if (tag == wxS("upnp:director")) {
        change.hasNew = true;
        change.newValue = video->GetDirectors();
    }
}

// Adds a single res@duration entry: other attributes, later resources and a second duration are
// passed over.
void CollectVideoDuration(int32_t index, const char*, const char* name, const char* value, void* context)
{
    auto* list = static_cast<DlnaTagChangeList*>(context);
    const auto* video = dynamic_cast<const CIVideo*>(list->GetItem());
    // The first resource is the video itself.
    if (!video || index != 0 || std::strcmp(name, "duration") != 0 || list->Find(wxS("res@duration")))
        return;
    DlnaTagChange& change = list->Add(wxS("res@duration"), Text(value));
    // When both lengths agree, the server's own text becomes the new value and IsChanged answers
    // false. Otherwise the item's length is written out, 185 seconds as 0:03:05.
    change.hasNew = true;
    // The same length written with its fraction is no change.
    change.newValue = ParseDlnaDuration(change.current) == video->GetDuration() ? change.current
                                                                                 : FormatDlnaDuration(video->GetDuration());
}
