/*
 * Reads a disc's table of contents line by line into a CDToc and builds track URLs. A track's
 * length is not read as a number but worked out from where the next track, or the leadout, starts.
 */
#include "cd/CDToc.h"

#include <wx/crt.h>
#include <wx/tokenzr.h>

namespace {

// The leading integer of the text, 0 when it has none.
int LeadingNumber(const wxString& text)
{
    long value = 0;
    size_t end = 0;
    // Only digits count, with no sign or leading blank: "12 tracks" gives 12 and "-5" gives 0. A
    // number too large for long gives 0 as well.
    while (end < text.length() && wxIsdigit(text[end]))
        ++end;
    if (end == 0 || !text.Left(end).ToLong(&value))
        return 0;
    return static_cast<int>(value);
}

bool TakeKey(const wxString& line, const wxString& key, wxString& value)
{
    if (!line.StartsWith(key, &value))
        return false;
    // Trimming both ends lets LeadingNumber find its digits at the very start of the value.
    value.Trim(true).Trim(false);
    return true;
}

} // namespace

void ParseCdToc(const wxString& text, CDToc& toc)
{
    int nextTrack = 1;
    bool leadoutSeen = false;
    wxStringTokenizer lines(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        wxString value;
        if (TakeKey(line, wxS("Tracks:"), value)) {
            toc.trackCount = LeadingNumber(value);
        } else if (TakeKey(line, wxS("CDINDEX discid:"), value)) {
            toc.cdIndexId = value;
        } else if (TakeKey(line, wxS("CDDB discid:"), value)) {
            toc.cddbId = value;
        } else if (TakeKey(line, wxS("CD-Text:"), value)) {
            toc.cdText = value;
        } else if (TakeKey(line, wxS("CD-Extra:"), value)) {
            toc.cdExtra = value;
        } else if (TakeKey(line, wxS("Album title:"), value)) {
            toc.albumTitle = value;
        } else if (TakeKey(line, wxS("Leadout:"), value)) {
            toc.leadout = LeadingNumber(value);
            leadoutSeen = true;
        } else if (TakeKey(line, wxString::Format(wxS("T%02d:"), nextTrack), value)) {
            auto track = std::make_unique<CDTocTrack>();
            track->start = LeadingNumber(value);
            // The tool pads its columns, so the next word may follow a run of blanks.
            wxStringTokenizer words(value, wxS(" \t"), wxTOKEN_STRTOK);
            // The first word is the start sector, already read above; the second is the printed
            // length.
            if (words.HasMoreTokens())
                words.GetNextToken();
            if (words.HasMoreTokens())
                track->lengthText = words.GetNextToken();
            if (!toc.tracks.empty()) {
                CDTocTrack& previous = *toc.tracks.back();
                // A start of 15000 after a start of 0 makes the previous track 15000 sectors long.
                previous.length = track->start - previous.start;
            }
            toc.tracks.push_back(std::move(track));
            ++nextTrack;
        }
    }
    // The leadout ends the last track wherever its line stood.
    if (leadoutSeen && toc.trackCount > 0 && static_cast<int>(toc.tracks.size()) >= toc.trackCount) {
        CDTocTrack& last = *toc.tracks[toc.trackCount - 1];
        last.length = toc.leadout - last.start;
    }
}

wxString MakeCdTrackUrl(int track, const wxString& root)
{
    return (root.StartsWith(wxS("/")) ? wxS("file://") : wxS("file:///")) + root +
           wxString::Format(wxS("/Track%02d.cda"), track);
}
