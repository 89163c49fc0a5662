#pragma once
// An audio CD's table of contents as the ripper tool prints it ("-g -v toc"),
// and the URL that names one of its tracks in the library.

#include <wx/string.h>

#include <memory>
#include <vector>

struct CDTocTrack
{
    int start = 0;      // sectors
    int length = 0;     // sectors: up to the next track's start, or the leadout
    wxString lengthText;  // as printed: minutes, ':', seconds, '.', frames
};

struct CDToc
{
    int trackCount = 0;
    wxString cdIndexId;
    wxString cddbId;
    wxString cdText;
    wxString cdExtra;
    wxString albumTitle;
    int leadout = 0;  // sectors
    std::vector<std::unique_ptr<CDTocTrack>> tracks;
};

// Fills an empty table from the tool's text. Keys count only at the start of
// a line; track lines are taken while they come numbered T01:, T02:, ... in
// order, so a gap ends them.
void ParseCdToc(const wxString& text, CDToc& toc);

// "file://" and the root, then "/Track%02d.cda" of the track (from 1); a root
// that does not start with "/" (a drive letter) gets "file:///".
wxString MakeCdTrackUrl(int track, const wxString& root);
