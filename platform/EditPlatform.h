#pragma once
// The editing layer under the movie renderer: a timeline of groups (video,
// audio), each a stack of tracks holding sources that play a stretch of a
// media file at a stretch of the timeline, and the operations that inspect
// media files, name the compressors and render a timeline to an AVI file.
// Times are seconds. Where tracks of a group overlap, the later track wins.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxOutputStream;

namespace platform {

struct EditSource
{
    wxString file;
    // A picture (read by the toolkit) rather than a clip.
    bool still = false;
    double timelineStart = 0;
    double timelineStop = 0;
    double mediaStart = 0;
    double mediaStop = 0;
};

struct EditTrack
{
    std::vector<EditSource> sources;
};

struct EditGroup
{
    bool video = true;
    std::vector<EditTrack> tracks;
};

struct EditTimeline
{
    std::vector<EditGroup> groups;

    // The group's index.
    int AddGroup(bool video);
    // A new track after the group's others, holding source.
    void AddTrack(int group, const EditSource& source);
    // Where the last source ends.
    double GetLength() const;
};

struct EditMediaInfo
{
    // Of the first stream, else the file's.
    double length = 0;
    // 1 for a picture; for a clip one for video and one for sound.
    int streams = 0;
};

enum class EditCategory
{
    VIDEO,
    AUDIO
};

// A compressor as the user names it, and the encoder behind it.
struct EditCompressor
{
    wxString name;
    wxString encoder;
};

enum class EditRenderResult
{
    DONE,
    VIDEO_ENCODER_FAILED,
    AUDIO_ENCODER_FAILED,
    HEADER_FAILED,
    // Decoding a source, encoding or writing.
    STREAM_FAILED,
    TRAILER_FAILED
};

// Told the share of a render done, from 0 to 1, as it goes on.
using EditProgress = std::function<void(double done)>;

class EditPlatform
{
public:
    virtual ~EditPlatform() = default;

    // False for a missing or unreadable file.
    virtual bool ProbeMedia(const wxString& file, bool still, EditMediaInfo& info) = 0;
    // In the order a search by name should try them.
    virtual std::vector<EditCompressor> ListCompressors(EditCategory category) = 0;
    // Writes the movie (frameSize rounded down to multiples of 4) to out,
    // which must be able to seek; progress, when given, hears after each
    // picture how much is written.
    virtual EditRenderResult RenderAvi(const EditTimeline& timeline, wxOutputStream& out, const wxString& videoEncoder,
                                       const wxString& audioEncoder, const wxSize& frameSize,
                                       const EditProgress& progress = EditProgress()) = 0;
};

} // namespace platform
