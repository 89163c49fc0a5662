/*
 * Keeps two XML documents in memory, each beside a stamp of its file, and hands their elements to
 * callbacks. The calls that read or change elements take the lock, let Refresh compare the stamp
 * with the disk and read a changed file again, then run the callback on the tree; a change goes on
 * to Save, which writes the file and takes a new stamp. Entries are found through m_entries, a map
 * from location to child position, so it has to be brought up to date when positions or locations
 * change.
 */
#include "platform/RhythmboxLibrary.h"

#include "platform/PlayerGrant.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace platform {

namespace {

const char kEntry[] = "entry";
const char kLocation[] = "location";

} // namespace

// The inode counts because a file renamed into place can have the size and time of the one it
// replaced.
bool RhythmboxLibrary::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size && seconds == other.seconds &&
           nanoseconds == other.nanoseconds;
}

RhythmboxLibrary::RhythmboxLibrary(const wxString& folder)
{
    m_database.path = wxFileName(folder, wxS("rhythmdb.xml")).GetFullPath().utf8_string();
    m_database.rootName = "rhythmdb";
    m_playlists.path = wxFileName(folder, wxS("playlists.xml")).GetFullPath().utf8_string();
    m_playlists.rootName = "rhythmdb-playlists";
}

// Takes no lock, so Load can call it while holding m_lock; the path is set in the constructor and
// not changed afterwards.
wxString RhythmboxLibrary::GetDatabasePath() const
{
    return wxString::FromUTF8(m_database.path);
}

wxString RhythmboxLibrary::GetPlaylistsPath() const
{
    return wxString::FromUTF8(m_playlists.path);
}

// When stat fails, the stamp keeps its default size of -1, which ReadFile takes as the sign of a
// missing file.
RhythmboxLibrary::Stamp RhythmboxLibrary::StampOf(const std::string& path)
{
    Stamp stamp;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.seconds = info.st_mtim.tv_sec;
        stamp.nanoseconds = info.st_mtim.tv_nsec;
    }
    return stamp;
}

bool RhythmboxLibrary::ReadFile(File& file, bool mayBeMissing, std::string& error)
{
    // Taken before the content is read: if the file changes in between, the older stamp no longer
    // matches and the next Refresh reads again.
    const Stamp stamp = StampOf(file.path);
    if (stamp.size < 0 && mayBeMissing) {
        file.tree.Reset(file.rootName);
        file.stamp = stamp;
        return true;
    }
    // Read into a local tree, so a failure leaves the file's present tree and stamp as they were.
    XmlTree tree;
    if (!tree.Read(file.path, error))
        return false;
    if (tree.Root()->name != file.rootName) {
        error = "its root element is not <" + file.rootName + ">";
        return false;
    }
    file.tree = std::move(tree);
    file.stamp = stamp;
    return true;
}

bool RhythmboxLibrary::Load(wxString& error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string why;
    if (!ReadFile(m_database, false, why)) {
        error = wxString::Format(wxS("%s: %s"), GetDatabasePath(), wxString::FromUTF8(why));
        return false;
    }
    if (!ReadFile(m_playlists, true, why)) {
        error = wxString::Format(wxS("%s: %s"), GetPlaylistsPath(), wxString::FromUTF8(why));
        return false;
    }
    IndexEntries();
    return true;
}

bool RhythmboxLibrary::Refresh(File& file, bool mayBeMissing)
{
    if (StampOf(file.path) == file.stamp)
        return true;
    std::string error;
    if (!ReadFile(file, mayBeMissing, error)) {
        wxLogDebug("The music library file %s cannot be read again: %s", file.path, error);
        return false;
    }
    // The stored positions belong to the old tree and would point at the wrong children of the new
    // one.
    if (&file == &m_database)
        IndexEntries();
    return true;
}

int32_t RhythmboxLibrary::Save(File& file)
{
    std::string error;
    // The new stamp keeps the next Refresh from taking this save for a change made by another
    // program.
    if (file.tree.Write(file.path, error)) {
        file.stamp = StampOf(file.path);
        return 0;
    }
    wxLogDebug("The music library file %s cannot be written: %s", file.path, error);
    // Hold what the file holds, not a change that never reached it.
    file.stamp = Stamp();
    Refresh(file, &file == &m_playlists);
    return kPlayerObjectFail;
}

void RhythmboxLibrary::IndexEntries()
{
    m_entries.clear();
    // Positions count children of other names too, since they index the whole vector. emplace
    // keeps a key that is already there, so of two entries with the same location the first in the
    // file is found.
    const std::vector<XmlElement>& children = m_database.tree.Root()->children;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].name == kEntry)
            m_entries.emplace(children[i].ChildText(kLocation), i);
}

std::vector<std::string> RhythmboxLibrary::SelectEntries(const std::function<bool(const XmlElement&)>& match)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The result is not needed: after a failed read the tree read before is still held, and the
    // search runs on that.
    Refresh(m_database, false);
    std::vector<std::string> locations;
    for (const XmlElement& child : m_database.tree.Root()->children)
        if (child.name == kEntry && match(child))
            locations.push_back(child.ChildText(kLocation));
    return locations;
}

bool RhythmboxLibrary::ReadEntry(const std::string& location, const std::function<void(const XmlElement&)>& read)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Refresh(m_database, false);
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return false;
    read(m_database.tree.Root()->children[found->second]);
    return true;
}

int32_t RhythmboxLibrary::ChangeEntry(const std::string& location, const std::function<bool(XmlElement&)>& change)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Unlike a reading call, a change stops here, since saving the older tree would overwrite
    // newer content in the file.
    if (!Refresh(m_database, false))
        return kPlayerObjectFail;
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return kPlayerObjectNotFound;
    XmlElement& entry = m_database.tree.Root()->children[found->second];
    // A callback that answers false must leave the entry untouched: nothing is read again here, so
    // an alteration would stay in memory and go out with the next save.
    if (!change(entry))
        return kPlayerObjectNotFound;
    const std::string now = entry.ChildText(kLocation);
    // The entry keeps its position and only its key differs, so the index is mended without a full
    // rebuild.
    if (now != location) {
        m_entries.erase(location);
        m_entries[now] = found->second;
    }
    return Save(m_database);
}

int32_t RhythmboxLibrary::AddEntry(const std::function<void(XmlElement&)>& fill)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Refresh(m_database, false))
        return kPlayerObjectFail;
    // Filled apart from the tree, so an entry without a location or with a known one is dropped
    // with nothing to undo.
    XmlElement entry;
    entry.name = kEntry;
    fill(entry);
    const std::string location = entry.ChildText(kLocation);
    if (location.empty() || m_entries.count(location))
        return kPlayerObjectInvalidArgument;
    XmlElement& root = *m_database.tree.Root();
    XmlElement& added = root.AppendChild(kEntry);
    // AppendChild has set the tail that fits the file's indentation; the move below would replace
    // it with the tail of the filled entry.
    const std::string tail = added.tail;
    added = std::move(entry);
    added.tail = tail;
    m_entries[location] = root.children.size() - 1;
    return Save(m_database);
}

int32_t RhythmboxLibrary::RemoveEntry(const std::string& location)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Refresh(m_database, false))
        return kPlayerObjectFail;
    const auto found = m_entries.find(location);
    if (found == m_entries.end())
        return kPlayerObjectNotFound;
    m_database.tree.Root()->RemoveChild(found->second);
    // Entries behind the removed child move down by one: after removing child 3, the former child
    // 4 is found at 3.
    IndexEntries();
    return Save(m_database);
}

void RhythmboxLibrary::ReadPlaylists(const std::function<void(const XmlElement&)>& read)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Refresh(m_playlists, true);
    read(*m_playlists.tree.Root());
}

int32_t RhythmboxLibrary::ChangePlaylists(const std::function<bool(XmlElement&)>& change)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!Refresh(m_playlists, true))
        return kPlayerObjectFail;
    if (!change(*m_playlists.tree.Root()))
        return kPlayerObjectNotFound;
    return Save(m_playlists);
}

} // namespace platform
