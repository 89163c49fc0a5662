#pragma once
// What the user entered for an unknown audio CD, as it is submitted to the
// recognition service: filled by the album window, read by
// RoviClient::SubmitAlbum.

#include "cd/CDAlbumInfo.h"

#include <wx/string.h>

#include <vector>

struct CDAlbumSubmission
{
    wxString albumTitle;
    wxString artist;
    wxString genre;
    // Title, artist text and composer text of each track, in disc order.
    std::vector<CDTrackInfo> tracks;
    // One number per track, passed on unchanged.
    std::vector<int> trackNumbers;
    int firstStart = 0;  // sectors: the first track's start
    int leadout = 0;
};
