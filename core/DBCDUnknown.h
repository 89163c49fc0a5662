#pragma once
// Album and track titles the user typed for audio CDs that the online lookup
// did not know (tables UnknownCD and UnknownCDSongs), keyed by the disc's
// identifier. Only the first matching row is read.

#include "core/DBTable.h"

class DBCDUnknown : public DBTable
{
public:
    explicit DBCDUnknown(LibraryDatabase* holder);

    bool HasAlbum(const wxString& cdId);
    // False when the disc has no row; NULL columns read as empty texts.
    bool GetAlbum(const wxString& cdId, wxString& album, wxString& artist, wxString& composer, wxString& year,
                  wxString& genre);
    bool InsertAlbum(const wxString& cdId, const wxString& album, const wxString& artist, const wxString& composer,
                     const wxString& year, const wxString& genre);
    bool UpdateAlbum(const wxString& cdId, const wxString& album, const wxString& artist, const wxString& composer,
                     const wxString& year, const wxString& genre);
};

class DBUnknownCDSongs : public DBTable
{
public:
    explicit DBUnknownCDSongs(LibraryDatabase* holder);

    // False when the disc has no row for the track; NULL columns read as empty texts.
    bool GetTrack(const wxString& cdId, int trackNo, wxString& title, wxString& artist, wxString& composer);
    bool InsertTrack(const wxString& cdId, int trackNo, const wxString& title, const wxString& artist,
                     const wxString& composer);
    bool UpdateTrack(const wxString& cdId, int trackNo, const wxString& title, const wxString& artist,
                     const wxString& composer);
};
