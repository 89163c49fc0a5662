#pragma once
// Pictures kept by name: album covers (MusicAlbumCovers, by album key) and
// genre pictures (MusicGenre, by genre). Names are compared in lower case.

#include "core/DBTable.h"

class DBMusicArt : public DBTable
{
public:
    DBMusicArt(LibraryDatabase* holder, const wxString& tableName);

    // The picture stored for name; false when there is none.
    bool FindImage(const wxString& name, wxString& imagePath);
    // The next picture of the current look-up; false at its end.
    bool GetNextImage(wxString& imagePath);
    // Stores a picture for a name that has none; an existing one is kept and
    // the answer is false.
    bool AddImage(const wxString& name, const wxString& imagePath);
    // Forgets the picture of name; false when there is none.
    bool DeleteImage(const wxString& name);
};

class DBMusicAlbumCovers : public DBMusicArt
{
public:
    explicit DBMusicAlbumCovers(LibraryDatabase* holder) : DBMusicArt(holder, wxS("MusicAlbumCovers")) {}
};

class DBMusicGenre : public DBMusicArt
{
public:
    explicit DBMusicGenre(LibraryDatabase* holder) : DBMusicArt(holder, wxS("MusicGenre")) {}
};
