#pragma once
// The recognition service's album and track answers as the lookups keep them.

#include "platform/LassoKit.h"

#include <wx/image.h>
#include <wx/string.h>

#include <vector>

class AlbumMatch
{
public:
    // Copies the answer's fields; trackNumber is left as it was.
    void SetFromAnswer(const lasso::AlbumAnswer& answer);
    // True at once when target (the own cover when null) holds a picture;
    // else downloads the cover at size pixels into it.
    bool LoadCover(wxImage* target, int size);

    lasso::Bytes id;
    wxString title;
    wxString artist;
    int trackNumber = 0;  // a song's candidates only: the song's place on the album
    int extra = 0;
    wxString genre;
    wxString year;  // the first four characters of the release date
    int score = 0;
    wxString coverPath;
    wxImage cover;
};

class TrackMatch
{
public:
    void SetFromAnswer(const lasso::TrackAnswer& answer);

    lasso::Bytes id;
    int batchIndex = -1;
    wxString title;
    wxString artists;  // joined with ", "
    wxString genre;
    wxString composers;
    int extra = 0;
    // Album candidates, highest score first; owned by the lookup that made them.
    std::vector<AlbumMatch*> candidates;
};

// The names joined with ", ", empty ones skipped.
wxString JoinAnswerNames(const std::vector<std::string>& names);
