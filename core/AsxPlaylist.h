#pragma once
// ASX playlists: each "Entry" of the "ASX" root becomes a song with the
// entry's reference as its path. The list returned does not own its songs;
// whoever takes them from it owns them (and deletes them).

#include <wx/string.h>

class CISong;
class ContentList;
class wxInputStream;
class wxXmlNode;

// Null when the file cannot be read or holds no usable entry.
ContentList* LoadAsxPlaylist(const wxString& path);
ContentList* ReadAsxPlaylist(wxInputStream& stream);
// A new song from one entry element; null when the entry has no reference.
CISong* ParseAsxEntry(wxXmlNode* entry);
