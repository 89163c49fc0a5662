/*
 * Presents the library's entries and playlists as media player objects. RhythmboxPlayer checks the
 * calling thread and hands out collections that share one RhythmboxLibrary; these produce media
 * and playlist objects, which keep a location, a list of locations or a playlist's name and
 * number, but no pointer into the XML tree, and so look their element up again inside a library
 * callback. Attribute names go through ReadAttribute and WriteAttribute, which map them to an
 * entry's child elements. Callbacks run under the library's lock, so they work on the given
 * element and local data and make no library call.
 */
#include "platform/RhythmboxPlayer.h"

#include "platform/UriList.h"

#include <wx/filename.h>


#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <sys/stat.h>

namespace platform {

namespace {

const char kLocation[] = "location";
const char kStatic[] = "static";

// Ties an attribute name to the child element holding its text. Names are compared exactly, with
// case. DisplayArtist, Artist and Author share one element, so writing one of them changes what
// the other two read.
struct AttributeField
{
    const char* attribute;
    const char* element;
    bool writable;
};

// Attributes stored as an element's text.
const AttributeField kFields[] = {
    {"Title", "title", true},          {"Genre", "genre", true},
    {"Description", "comment", true},  {"Album", "album", true},
    {"WM/Composer", "composer", true}, {"FileSize", "file-size", false},
    {"Bitrate", "bitrate", false},     {"WM/TrackNumber", "track-number", true},
    {"DisplayArtist", "artist", true}, {"Artist", "artist", true},
    {"Author", "artist", true},
};
// MediaType and WM/Year stand outside the table because their text is worked out from the entry
// instead of being copied from an element.
const char kMediaType[] = "MediaType";
const char kYear[] = "WM/Year";
const char kDate[] = "date";

const AttributeField* FieldOf(const std::string& attribute)
{
    for (const AttributeField& field : kFields)
        if (attribute == field.attribute)
            return &field;
    return nullptr;
}

// The day number of 1 January of the year, day 1 being 1 January of year 1.
long long FirstDayOfYear(long long year)
{
    // Counts the full years before this one and their leap days. For 2000 that is 365 * 1999 + 499
    // - 19 + 4 + 1 = 730120.
    const long long before = year - 1;
    return 365 * before + before / 4 - before / 100 + before / 400 + 1;
}

// Inverse of FirstDayOfYear for a day inside the year; expects a day of at least 1, which
// ReadAttribute checks first.
long long YearOfDay(long long day)
{
    // An estimate from the mean year, as 400 years have 146097 days. It can miss by one near a
    // year's end: day 1461, 31 December of year 4, gives 5, and since year 5 starts on day 1462
    // the first loop steps back to 4.
    long long year = day * 400 / 146097 + 1;
    while (year > 1 && FirstDayOfYear(year) > day)
        --year;
    while (FirstDayOfYear(year + 1) <= day)
        ++year;
    return year;
}

// False for empty text and for a sign or blank, so a caller that accepts empty text has to test
// for it separately.
bool IsDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry without a type attribute counts as "other", like one of a type that is not "song".
std::string MediaTypeOf(const XmlElement& entry)
{
    const std::string* type = entry.Attribute("type");
    return type && *type == "song" ? "audio" : "other";
}

// The attribute's text on the entry; unknown attributes read as empty text.
std::string ReadAttribute(const XmlElement& entry, const std::string& attribute)
{
    if (attribute == kMediaType)
        return MediaTypeOf(entry);
    if (attribute == kYear) {
        // atoll gives 0 for empty text or text that is no number, so such a date reads as no year,
        // as a stored 0 does.
        const long long day = std::atoll(entry.ChildText(kDate).c_str());
        return day > 0 ? std::to_string(YearOfDay(day)) : std::string();
    }
    const AttributeField* field = FieldOf(attribute);
    return field ? entry.ChildText(field->element) : std::string();
}

// False when the attribute cannot take the value.
bool WriteAttribute(XmlElement& entry, const std::string& attribute, const std::string& value)
{
    // Only the year survives a write: the date becomes 1 January, so "2000" is stored as 730120.
    // Empty text is stored as 0, which ReadAttribute gives back as empty.
    if (attribute == kYear) {
        if (value.empty()) {
            entry.SetChildText(kDate, "0");
            return true;
        }
        // Six digits at most keep the day number far inside the range of long long.
        if (!IsDigits(value) || value.size() > 6)
            return false;
        entry.SetChildText(kDate, std::to_string(FirstDayOfYear(std::atoll(value.c_str()))));
        return true;
    }
    // MediaType is not in the table, so writing it is refused here together with unknown names and
    // the read-only file size and bitrate.
    const AttributeField* field = FieldOf(attribute);
    if (!field || !field->writable)
        return false;
    // Empty text passes, which lets a caller clear the track number.
    if (std::string(field->element) == "track-number" && !value.empty() && !IsDigits(value))
        return false;
    entry.SetChildText(field->element, value);
    return true;
}

bool IsStaticPlaylist(const XmlElement& playlist)
{
    const std::string* type = playlist.Attribute("type");
    return type && *type == kStatic;
}

// The nth playlist element of that name, or null.
template <typename Element>
Element* FindPlaylist(Element& root, const std::string& name, size_t nth, size_t* index = nullptr)
{
    // Counts playlists of this name alone: the increment stands last in the condition and runs
    // only when the tests before it hold. In a file with Mix, Rock, Mix, the name Mix with nth 1
    // finds the third child.
    size_t seen = 0;
    for (size_t i = 0; i < root.children.size(); ++i) {
        Element& child = root.children[i];
        const std::string* childName = child.Attribute("name");
        if (child.name == "playlist" && childName && *childName == name && seen++ == nth) {
            if (index)
                *index = i;
            return &child;
        }
    }
    return nullptr;
}

// Goes by the extension in lower case and does not look into the file; an extension missing from
// the table gives the general binary type.
std::string MimeTypeOf(const wxString& path)
{
    static const std::pair<const char*, const char*> types[] = {
        {"mp3", "audio/mpeg"},   {"flac", "audio/x-flac"},      {"ogg", "audio/x-vorbis+ogg"},
        {"wma", "audio/x-ms-wma"}, {"m4a", "audio/x-m4a"},      {"m4p", "audio/x-m4a"},
        {"wav", "audio/x-wav"},
    };
    const wxString extension = wxFileName(path).GetExt().Lower();
    for (const auto& type : types)
        if (extension == type.first)
            return type.second;
    return "application/octet-stream";
}

std::string Text(const wxString& text)
{
    return text.utf8_string();
}

} // namespace

// ---------------------------------------------------------------------------

RhythmboxMedia::RhythmboxMedia(std::shared_ptr<RhythmboxLibrary> library, std::string location)
    : m_library(std::move(library)), m_location(std::move(location))
{
}

int32_t RhythmboxMedia::get_name(wxString& name) const
{
    return getItemInfo(wxS("Title"), name);
}

// Worked out from the location alone, so it answers the same after the entry has left the library.
int32_t RhythmboxMedia::get_sourceURL(wxString& url) const
{
    url = FileUriToPath(m_location);
    return 0;
}

// Stays 0 with a result of success when the entry is gone or has no duration.
int32_t RhythmboxMedia::get_duration(double& seconds) const
{
    seconds = 0;
    m_library->ReadEntry(m_location, [&](const XmlElement& entry) {
        seconds = std::strtod(entry.ChildText("duration").c_str(), nullptr);
    });
    return 0;
}

// Success with empty text covers an entry that is gone, an unknown attribute and an empty field
// alike; the caller cannot tell them apart here.
int32_t RhythmboxMedia::getItemInfo(const wxString& attribute, wxString& value) const
{
    value.clear();
    m_library->ReadEntry(m_location, [&](const XmlElement& entry) {
        value = wxString::FromUTF8(ReadAttribute(entry, Text(attribute)));
    });
    return 0;
}

int32_t RhythmboxMedia::setItemInfo(const wxString& attribute, const wxString& value)
{
    const std::string name = Text(attribute);
    const std::string text = Text(value);
    // ChangeEntry answers kPlayerObjectNotFound both for a missing entry and for a callback that
    // returned false. These flags separate the cases afterwards.
    bool exists = false;
    bool refused = false;
    bool changed = false;
    const int32_t result = m_library->ChangeEntry(m_location, [&](XmlElement& entry) {
        exists = true;
        // Equal text is left alone, which saves a write and also keeps the day within a year: a
        // date of 730200 reads as 2000, and setting 2000 again does not move it to 1 January.
        if (ReadAttribute(entry, name) == text)
            return false;
        refused = !WriteAttribute(entry, name, text);
        changed = !refused;
        return changed;
    });
    if (refused)
        return kPlayerObjectInvalidArgument;
    // An entry that already held the value counts as success. Otherwise the library's answer
    // stands: 0 when saved, not found without an entry, or a failure to read or save.
    return exists && !changed ? 0 : result;
}

// ---------------------------------------------------------------------------

RhythmboxPlaylist::RhythmboxPlaylist(std::shared_ptr<RhythmboxLibrary> library, std::vector<std::string> locations)
    : m_library(std::move(library)), m_stored(false), m_locations(std::move(locations))
{
}

// Keeps the name and its number among playlists of that name instead of an element, as the tree
// may be read anew between two calls.
RhythmboxPlaylist::RhythmboxPlaylist(std::shared_ptr<RhythmboxLibrary> library, const wxString& name, size_t nth)
    : m_library(std::move(library)), m_stored(true), m_name(Text(name)), m_nth(nth)
{
}

// A search result returns the list fixed when it was made. A stored playlist is read afresh, and
// one that is gone or not static gives an empty list.
std::vector<std::string> RhythmboxPlaylist::Locations() const
{
    if (!m_stored)
        return m_locations;
    std::vector<std::string> locations;
    m_library->ReadPlaylists([&](const XmlElement& root) {
        const XmlElement* playlist = FindPlaylist(root, m_name, m_nth);
        if (playlist && IsStaticPlaylist(*playlist))
            for (const XmlElement& child : playlist->children)
                if (child.name == kLocation)
                    locations.push_back(child.text);
    });
    return locations;
}

int32_t RhythmboxPlaylist::get_count(long& count) const
{
    count = long(Locations().size());
    return 0;
}

int32_t RhythmboxPlaylist::get_item(long index, RhythmboxMediaPtr& item) const
{
    // For a stored playlist the list is fetched again on each call, so an index taken from an
    // earlier get_count may be out of range by now and is checked against the present list.
    const std::vector<std::string> locations = Locations();
    if (index < 0 || size_t(index) >= locations.size())
        return kPlayerObjectInvalidArgument;
    item = std::make_shared<RhythmboxMedia>(m_library, locations[size_t(index)]);
    return 0;
}

int32_t RhythmboxPlaylist::get_name(wxString& name) const
{
    name = wxString::FromUTF8(m_name);
    return 0;
}

int32_t RhythmboxPlaylist::getItemInfo(const wxString& attribute, wxString& value) const
{
    value.clear();
    // Search results have no type, and other attributes are not known for playlists; both answer
    // empty text with success.
    if (!m_stored || attribute != wxS("PlaylistType"))
        return 0;
    bool found = false;
    m_library->ReadPlaylists([&](const XmlElement& root) {
        const XmlElement* playlist = FindPlaylist(root, m_name, m_nth);
        const std::string* type = playlist ? playlist->Attribute("type") : nullptr;
        // Kept apart from the type, so a playlist that exists without a type attribute gives empty
        // text and success instead of not found.
        found = playlist != nullptr;
        if (type)
            value = *type == kStatic ? wxString(wxS("wpl")) : wxString::FromUTF8(*type);
    });
    return found ? 0 : kPlayerObjectNotFound;
}

// The location goes to the end without a look for an equal one, so a song can stand in a playlist
// more than once. A playlist that is missing or not static answers kPlayerObjectNotFound.
int32_t RhythmboxPlaylist::appendItem(const RhythmboxMedia& item)
{
    if (!m_stored)
        return kPlayerObjectFail;
    return m_library->ChangePlaylists([&](XmlElement& root) {
        XmlElement* playlist = FindPlaylist(root, m_name, m_nth);
        if (!playlist || !IsStaticPlaylist(*playlist))
            return false;
        playlist->AppendChild(kLocation).text = item.GetLocation();
        return true;
    });
}

int32_t RhythmboxPlaylist::removeItem(const RhythmboxMedia& item)
{
    if (!m_stored)
        return kPlayerObjectFail;
    return m_library->ChangePlaylists([&](XmlElement& root) {
        XmlElement* playlist = FindPlaylist(root, m_name, m_nth);
        if (!playlist)
            return false;
        // Takes out the first match and stops: with A, B, A in the list, removing A leaves B, A.
        // Returning at once also matters because RemoveChild alters the vector being walked.
        for (size_t i = 0; i < playlist->children.size(); ++i)
            if (playlist->children[i].name == kLocation && playlist->children[i].text == item.GetLocation()) {
                playlist->RemoveChild(i);
                return true;
            }
        return false;
    });
}

// ---------------------------------------------------------------------------

int32_t RhythmboxStringCollection::get_count(long& count) const
{
    count = long(m_values.size());
    return 0;
}

int32_t RhythmboxStringCollection::item(long index, wxString& value) const
{
    if (index < 0 || size_t(index) >= m_values.size())
        return kPlayerObjectInvalidArgument;
    value = m_values[size_t(index)];
    return 0;
}

int32_t RhythmboxPlaylistArray::get_count(long& count) const
{
    count = long(m_playlists.size());
    return 0;
}

int32_t RhythmboxPlaylistArray::item(long index, RhythmboxPlaylistPtr& playlist) const
{
    if (index < 0 || size_t(index) >= m_playlists.size())
        return kPlayerObjectInvalidArgument;
    playlist = m_playlists[size_t(index)];
    return 0;
}

// ---------------------------------------------------------------------------

RhythmboxMediaCollection::RhythmboxMediaCollection(std::shared_ptr<RhythmboxLibrary> library, PlayerTagReader reader)
    : m_library(std::move(library)), m_reader(std::move(reader))
{
}

// Returns the existing entry when the path is already in the library, without reading the file or
// its tags. Otherwise the file must be a regular one that the tag reader accepts.
int32_t RhythmboxMediaCollection::add(const wxString& path, RhythmboxMediaPtr& item)
{
    const std::string location = PathToFileUri(path);
    if (location.empty())
        return kPlayerObjectInvalidArgument;
    if (m_library->ReadEntry(location, [](const XmlElement&) {})) {
        item = std::make_shared<RhythmboxMedia>(m_library, location);
        return 0;
    }
    PlayerSongTags tags;
    struct stat info;
    // The tags are read before AddEntry, so slow file access does not happen under the library's
    // lock. AddEntry tests the location again, as another thread may have added it since the check
    // above.
    if (!m_reader || stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode) || !m_reader(path, tags))
        return kPlayerObjectFail;
    const wxString title = tags.title.empty() ? wxFileName(path).GetName() : tags.title;
    const std::string now = std::to_string(std::time(nullptr));
    const int32_t added = m_library->AddEntry([&](XmlElement& entry) {
        entry.attributes.emplace_back("type", "song");
        // Text before the first child and tails after the children carry the line breaks and
        // indentation; the last tail is shortened at the end so that the closing tag lines up with
        // the entry.
        entry.text = "\n    ";
        auto field = [&](const char* name, const std::string& value) {
            XmlElement child;
            child.name = name;
            child.text = XmlTree::CleanText(value);
            child.tail = "\n    ";
            entry.children.push_back(std::move(child));
        };
        // Leaves the element out for 0, which in the tags stands for an unknown value, so no false
        // zero gets into the file.
        auto number = [&](const char* name, long long value) {
            if (value > 0)
                field(name, std::to_string(value));
        };
        field("title", Text(title));
        field("genre", Text(tags.genre));
        field("artist", Text(tags.artist));
        field("album", Text(tags.album));
        number("track-number", tags.track);
        number("duration", tags.seconds);
        field("file-size", std::to_string(info.st_size));
        field(kLocation, location);
        field("mtime", std::to_string(info.st_mtim.tv_sec));
        field("first-seen", now);
        field("last-seen", now);
        number("bitrate", tags.kilobitsPerSecond);
        // The tags give a year but no day, so 1 January is stored: 2001 becomes 730486. The test
        // keeps year 0 away from the formula.
        number(kDate, tags.year > 0 ? FirstDayOfYear(tags.year) : 0);
        field("media-type", MimeTypeOf(path));
        if (!tags.comment.empty())
            field("comment", Text(tags.comment));
        if (!tags.composer.empty())
            field("composer", Text(tags.composer));
        if (!tags.albumArtist.empty())
            field("album-artist", Text(tags.albumArtist));
        entry.children.back().tail = "\n  ";
    });
    if (added != 0)
        return added;
    item = std::make_shared<RhythmboxMedia>(m_library, location);
    return 0;
}

int32_t RhythmboxMediaCollection::remove(const RhythmboxMedia& item, bool deleteFile)
{
    const int32_t removed = m_library->RemoveEntry(item.GetLocation());
    // The file is deleted only once the entry is out of the saved library; if that fails, the song
    // stays on disk. The answer concerns the entry and not the deletion.
    if (removed == 0 && deleteFile)
        wxRemoveFile(FileUriToPath(item.GetLocation()));
    return removed;
}

int32_t RhythmboxMediaCollection::getAll(RhythmboxPlaylistPtr& list)
{
    // The locations are copied now, so songs added later do not show up in this list.
    list = std::make_shared<RhythmboxPlaylist>(m_library,
                                               m_library->SelectEntries([](const XmlElement&) { return true; }));
    return 0;
}

int32_t RhythmboxMediaCollection::getByName(const wxString& name, RhythmboxPlaylistPtr& list)
{
    return getByAttribute(wxS("Title"), name, list);
}

// Compares the whole text with case. An unknown attribute reads as empty, so it matches no entry
// unless the wanted value is empty too, and then it matches them all.
int32_t RhythmboxMediaCollection::getByAttribute(const wxString& attribute, const wxString& value,
                                                 RhythmboxPlaylistPtr& list)
{
    const std::string name = Text(attribute);
    const std::string wanted = Text(value);
    list = std::make_shared<RhythmboxPlaylist>(m_library, m_library->SelectEntries([&](const XmlElement& entry) {
        return ReadAttribute(entry, name) == wanted;
    }));
    return 0;
}

int32_t RhythmboxMediaCollection::getByGenre(const wxString& genre, RhythmboxPlaylistPtr& list)
{
    return getByAttribute(wxS("Genre"), genre, list);
}

int32_t RhythmboxMediaCollection::getByAlbum(const wxString& album, RhythmboxPlaylistPtr& list)
{
    return getByAttribute(wxS("Album"), album, list);
}

int32_t RhythmboxMediaCollection::getByAuthor(const wxString& author, RhythmboxPlaylistPtr& list)
{
    return getByAttribute(wxS("Author"), author, list);
}

int32_t RhythmboxMediaCollection::getAttributeStringCollection(const wxString& attribute, const wxString& mediaType,
                                                               std::shared_ptr<RhythmboxStringCollection>& values)
{
    const std::string name = Text(attribute);
    // Lowered because MediaTypeOf answers in lower case, so Audio and audio select the same
    // entries.
    const std::string type = Text(mediaType.Lower());
    std::vector<wxString> found;
    // Tells whether a value has come up before, while found keeps the order of first appearance:
    // Rock, Jazz, Rock gives Rock, Jazz.
    std::set<std::string> seen;
    m_library->SelectEntries([&](const XmlElement& entry) {
        if (MediaTypeOf(entry) == type) {
            const std::string value = ReadAttribute(entry, name);
            if (seen.insert(value).second)
                found.push_back(wxString::FromUTF8(value));
        }
        // SelectEntries serves as a plain walk here; answering false keeps it from gathering
        // locations nobody uses.
        return false;
    });
    values = std::make_shared<RhythmboxStringCollection>(std::move(found));
    return 0;
}

// ---------------------------------------------------------------------------

RhythmboxPlaylistCollection::RhythmboxPlaylistCollection(std::shared_ptr<RhythmboxLibrary> library)
    : m_library(std::move(library))
{
}

int32_t RhythmboxPlaylistCollection::newPlaylist(const wxString& name, RhythmboxPlaylistPtr& playlist)
{
    const std::string text = Text(name);
    size_t nth = 0;
    const int32_t result = m_library->ChangePlaylists([&](XmlElement& root) {
        // Ends at the number of playlists that already have the name: with two of them nth becomes
        // 2, the place of the one appended below. Counting and appending share one callback, so no
        // other thread can get in between.
        while (FindPlaylist(root, text, nth))
            ++nth;
        XmlElement& added = root.AppendChild("playlist");
        added.attributes = {{"name", XmlTree::CleanText(text)},
                            {"show-browser", "false"},
                            {"browser-position", "180"},
                            {"search-type", "search-match"},
                            {"type", kStatic}};
        return true;
    });
    if (result == 0)
        playlist = std::make_shared<RhythmboxPlaylist>(m_library, name, nth);
    return result;
}

// Relies on getByName taking an empty name as a request for the whole list.
int32_t RhythmboxPlaylistCollection::getAll(std::shared_ptr<RhythmboxPlaylistArray>& playlists)
{
    return getByName(wxString(), playlists);
}

int32_t RhythmboxPlaylistCollection::getByName(const wxString& name,
                                               std::shared_ptr<RhythmboxPlaylistArray>& playlists)
{
    const std::string wanted = Text(name);
    std::vector<RhythmboxPlaylistPtr> found;
    m_library->ReadPlaylists([&](const XmlElement& root) {
        // Numbers the playlists of each name as FindPlaylist does, so a handle leads back to its
        // element: Mix, Rock, Mix get 0, 0 and 1. Children that are not playlists or have no name
        // must be skipped before counting in both places.
        std::map<std::string, size_t> seen;
        for (const XmlElement& child : root.children) {
            const std::string* childName = child.Attribute("name");
            if (child.name != "playlist" || !childName)
                continue;
            const size_t nth = seen[*childName]++;
            // Making the handle inside the callback is possible because its constructor just
            // stores its arguments and does not call the library.
            if (wanted.empty() || *childName == wanted)
                found.push_back(std::make_shared<RhythmboxPlaylist>(m_library, wxString::FromUTF8(*childName), nth));
        }
    });
    playlists = std::make_shared<RhythmboxPlaylistArray>(std::move(found));
    return 0;
}

int32_t RhythmboxPlaylistCollection::remove(const RhythmboxPlaylist& playlist)
{
    // A search result has no element in the playlists file, so there is nothing to remove.
    if (!playlist.IsStored())
        return kPlayerObjectInvalidArgument;
    return m_library->ChangePlaylists([&](XmlElement& root) {
        // RemoveChild works on a position, so FindPlaylist reports the index as well as the
        // element.
        size_t index = 0;
        if (!FindPlaylist(root, playlist.GetStoredName(), playlist.GetNth(), &index))
            return false;
        root.RemoveChild(index);
        return true;
    });
}

// ---------------------------------------------------------------------------

RhythmboxPlayer::RhythmboxPlayer(std::shared_ptr<RhythmboxLibrary> library, PlayerTagReader reader)
    : m_library(std::move(library)), m_reader(std::move(reader))
{
}

int32_t RhythmboxPlayer::get_mediaCollection(const PlayerGrant* grant,
                                             std::shared_ptr<RhythmboxMediaCollection>& collection)
{
    // The thread is checked here, at the point of handing out; the collections and what they
    // return make no such check. A refused caller gets the error and its pointer is left as it
    // was.
    const int32_t allowed = CheckCaller(grant);
    if (allowed == 0)
        collection = std::make_shared<RhythmboxMediaCollection>(m_library, m_reader);
    return allowed;
}

int32_t RhythmboxPlayer::get_playlistCollection(const PlayerGrant* grant,
                                                std::shared_ptr<RhythmboxPlaylistCollection>& collection)
{
    const int32_t allowed = CheckCaller(grant);
    if (allowed == 0)
        collection = std::make_shared<RhythmboxPlaylistCollection>(m_library);
    return allowed;
}

} // namespace platform
