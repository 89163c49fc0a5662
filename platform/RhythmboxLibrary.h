#pragma once
// A music library in the files the desktop's music player keeps in its
// folder: "rhythmdb.xml" (root "rhythmdb", one <entry type="..."> per item,
// its fields as child elements, keyed by <location>, a URI) and
// "playlists.xml" (root "rhythmdb-playlists", one <playlist name=".."
// type=".."> each, a static playlist listing <location> children).
//
// Callers may rely on:
// - Load reads both files (a missing playlists file is an empty one); every
//   entry, element and attribute is kept, also those no caller uses, so a
//   file saved without change is canonically equal to the one read.
// - Each Change... call applies its change and saves the file at once,
//   through a temporary file renamed over it. When the file changed on disk
//   since it was read, it is read again first and the change applied to what
//   it holds now. A change that finds nothing to change saves nothing; a file
//   that cannot be read again or written keeps what it holds, and the
//   library then holds what the file holds.
// - Every reading call reads the files again first when they changed.
// - Any thread; one lock guards everything. The callbacks run under it and
//   must not call back into the library.

#include "platform/XmlTree.h"

#include <wx/string.h>

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace platform {

class RhythmboxLibrary
{
public:
    explicit RhythmboxLibrary(const wxString& folder);

    // False with a message when the library file cannot be read.
    bool Load(wxString& error);

    // The locations of the entries that match, in file order.
    std::vector<std::string> SelectEntries(const std::function<bool(const XmlElement& entry)>& match);
    // Runs read on the entry of that location; false when there is none.
    bool ReadEntry(const std::string& location, const std::function<void(const XmlElement& entry)>& read);
    // Runs change on the entry of that location and saves when it answers
    // true. 0, or kPlayerObjectNotFound (no entry, or nothing changed) or
    // kPlayerObjectFail (not saved).
    int32_t ChangeEntry(const std::string& location, const std::function<bool(XmlElement& entry)>& change);
    // Appends an entry (indented as the others) filled by fill; fails when
    // an entry of the location fill gave exists already.
    int32_t AddEntry(const std::function<void(XmlElement& entry)>& fill);
    int32_t RemoveEntry(const std::string& location);

    void ReadPlaylists(const std::function<void(const XmlElement& playlists)>& read);
    int32_t ChangePlaylists(const std::function<bool(XmlElement& playlists)>& change);

    wxString GetDatabasePath() const;
    wxString GetPlaylistsPath() const;

private:
    // What tells a file's version: device, inode, size and change time.
    struct Stamp
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long seconds = 0;
        long nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    struct File
    {
        std::string path;
        std::string rootName;
        XmlTree tree;
        Stamp stamp;
    };

    static Stamp StampOf(const std::string& path);
    bool ReadFile(File& file, bool mayBeMissing, std::string& error);
    // Reads a file again when it changed on disk; false when it cannot be read.
    bool Refresh(File& file, bool mayBeMissing);
    int32_t Save(File& file);
    void IndexEntries();

    std::mutex m_lock;
    File m_database;
    File m_playlists;
    // Location to the entry's index among the root's children.
    std::unordered_map<std::string, size_t> m_entries;
};

} // namespace platform
