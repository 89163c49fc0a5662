// The tag value lists of a save to a server: escaping, durations, and which
// tags of a song or video make a change.

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "devices/dlna/DlnaTagChange.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The server's tags as the metadata read reports them.
void Report(DlnaTagChangeList& list, void (*collect)(const char*, const char*, void*),
            std::initializer_list<std::pair<const char*, const char*>> tags)
{
    // Each pair goes through the collector with the list's address as its context, so tags arrive
    // one at a time and in the order written.
    for (const auto& tag : tags)
        collect(tag.first, tag.second, &list);
}

} // namespace

TEST(EscapeTagValue, EscapesXmlAndTheListSeparators)
{
    // The literals carry C++ escaping of their own: "a\\b" is the three characters a\b, which must
    // come out with the backslash doubled. A comma gets a backslash because a bare one separates
    // the entries of a tag value list.
    const std::pair<const char*, const char*> cases[] = {
        {"Hip Hop, Jazz", "Hip Hop\\, Jazz"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"a\\b", "a\\\\b"},
        {"<x> \"y\" 'z'", "&lt;x&gt; &quot;y&quot; &apos;z&apos;"},
        {"Café Ünïcode", "Café Ünïcode"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeTagValue(wxString::FromUTF8(c.first)), wxString::FromUTF8(c.second)) << c.first;
}

TEST(FormatDlnaDuration, WritesHoursMinutesAndSeconds)
{
    // 205 is 3 * 60 + 25 and 3723 is 3600 + 2 * 60 + 3. Minutes and seconds are padded to two
    // digits, hours are not.
    EXPECT_EQ(FormatDlnaDuration(205), wxS("0:03:25"));
    EXPECT_EQ(FormatDlnaDuration(3723), wxS("1:02:03"));
    EXPECT_EQ(FormatDlnaDuration(0), wxS("0:00:00"));
}

TEST(DlnaTagChangeList, OnlyTheChangedSongTagGoes)
{
    CISong song;
    song.SetGenre(wxS("Hip Hop, Jazz"));
    song.SetArtist(wxS("Ann"));
    song.SetAlbum(wxS("Sea"));
    song.SetTitle(wxS("Blue"));
    song.SetTrack(7);
    DlnaTagChangeList list(&song);
    // Only the genre differs from the song. The class has no value set in the song and must not
    // turn up as a change.
    Report(list, &CollectSongTag,
           {{"dc:title", "Blue"}, {"upnp:class", "object.item.audioItem.musicTrack"}, {"upnp:genre", "Rock"},
            {"upnp:artist", "Ann"}, {"upnp:album", "Sea"}, {"upnp:originalTrackNumber", "7"}});
    std::string current, changed;
    ASSERT_TRUE(list.BuildArguments(current, changed));
    EXPECT_EQ(current, "<upnp:genre>Rock</upnp:genre>");
    EXPECT_EQ(changed, "<upnp:genre>Hip Hop\\, Jazz</upnp:genre>");

    song.SetGenre(wxS("Rock"));
    DlnaTagChangeList same(&song);
    // Title, album and track are set in the song but not reported here, and that alone makes no
    // change.
    Report(same, &CollectSongTag, {{"upnp:genre", "Rock"}, {"upnp:artist", "Ann"}});
    EXPECT_FALSE(same.BuildArguments(current, changed));
}

TEST(DlnaTagChangeList, ABlankTitleKeepsTheServersAndMissingTagsAreAdded)
{
    CISong song;
    song.SetTitle(wxS("   "));
    song.SetComment(wxS("Nice"));
    DlnaTagChangeList list(&song);
    Report(list, &CollectSongTag, {{"dc:title", "Blue"}});
    // The server reported neither tag. The comment is added, while the genre was never set in the
    // song and an empty value adds nothing.
    list.AddMissing(wxS("upnp:userAnnotation"), song.GetComment());
    list.AddMissing(wxS("upnp:genre"), song.GetGenre());
    std::string current, changed;
    ASSERT_TRUE(list.BuildArguments(current, changed));
    // An added tag has no old value, so the current list stays empty while the changed one has an
    // entry.
    EXPECT_EQ(current, "");
    EXPECT_EQ(changed, "<upnp:userAnnotation>Nice</upnp:userAnnotation>");
}

TEST(DlnaTagChangeList, VideoCreditsStayAndTheLengthIsWrittenAsDidlDoes)
{
    CIVideo video;
    video.SetTitle(wxS("Tom & Jerry"));
    video.SetGenres(wxS("Drama"));
    video.SetCast(wxS("Someone"));
    video.SetProducers(wxS("Other"));
    video.SetDuration(205);
    DlnaTagChangeList list(&video);
    Report(list, &CollectVideoTag,
           {{"dc:title", "Film"}, {"upnp:genre", "Drama"}, {"upnp:actor", "Bob"}, {"upnp:producer", "Pat"}});
    // Only the first resource's length is compared: the 0:00:10.000 of resource 1 appears in
    // neither list below.
    CollectVideoDuration(0, "http://h/v", "duration", "0:01:00.000", &list);
    CollectVideoDuration(1, "http://h/w", "duration", "0:00:10.000", &list);
    std::string current, changed;
    ASSERT_TRUE(list.BuildArguments(current, changed));
    // Old and new values stand at the same position in the two lists. Cast and producers differ
    // from the server's too, yet neither list names them.
    EXPECT_EQ(current, "<dc:title>Film</dc:title>,<res duration=\"0:01:00.000\"/>");
    EXPECT_EQ(changed, "<dc:title>Tom &amp; Jerry</dc:title>,<res duration=\"0:03:25\"/>");

    // The same length written with a fraction is no change.
    video.SetTitle(wxS("Film"));
    DlnaTagChangeList same(&video);
    Report(same, &CollectVideoTag, {{"dc:title", "Film"}});
    CollectVideoDuration(0, "http://h/v", "duration", "0:03:25.000", &same);
    EXPECT_FALSE(same.BuildArguments(current, changed));
}
