/*
 * Builds up a timeline by appending groups and tracks, and measures its length.
 */
#include "platform/EditPlatform.h"

#include <algorithm>

namespace platform {

int EditTimeline::AddGroup(bool video)
{
    EditGroup group;
    group.video = video;
    groups.push_back(group);
    return static_cast<int>(groups.size()) - 1;
}

// The group must be an index from AddGroup; at() throws std::out_of_range for any other.
void EditTimeline::AddTrack(int group, const EditSource& source)
{
    EditTrack track;
    track.sources.push_back(source);
    groups.at(static_cast<size_t>(group)).tracks.push_back(track);
}

// The length is the latest stop, not a sum: sources ending at 4 and 7.5 seconds give 7.5, and an
// empty timeline gives 0.
double EditTimeline::GetLength() const
{
    double length = 0;
    for (const EditGroup& group : groups)
        for (const EditTrack& track : group.tracks)
            for (const EditSource& source : track.sources)
                length = std::max(length, source.timelineStop);
    return length;
}

} // namespace platform
