#pragma once
// What the library node keeps for every node: the album covers and the
// genre pictures live only in its database. The library node class
// implements this beside its node base; the shared operations of ZoltNode
// reach it through the registry's library node. The names are the library
// node's own.

#include <wx/arrstr.h>
#include <wx/string.h>

class LibraryServices
{
public:
    virtual ~LibraryServices() = default;

    // The image path recorded for the album key (path emptied first); false
    // for an empty key or when none is recorded.
    virtual bool GetAlbumCoverPath(const wxString& key, wxString& path) = 0;
    // Records imagePath as the key's cover.
    virtual bool AddAlbumCover(const wxString& key, const wxString& imagePath) = 0;
    // Forgets the key's cover record (the file is the caller's).
    virtual bool DeleteAlbumCover(const wxString& key) = 0;
    // Appends every distinct non-empty genre of the library's songs; false
    // when they cannot be read.
    virtual bool GetGenres(wxArrayString& genres) = 0;
    // The picture path recorded for the genre, or else the genre's picture
    // name (lower case, a valid file name).
    virtual wxString GetGenreImagePath(const wxString& genre) = 0;
};
