// The pure parts of the server node and its scan: durations, the choice of a
// photo's thumbnail and full-size resources, dates, MIME classes, titles,
// and the item's reference to its server object.

#include "core/DLNAItemRef.h"
#include "core/DlnaRecordTypes.h"
#include "devices/dlna/DlnaItemInfo.h"
#include "devices/dlna/ScanDLNAServerThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// A duration is read as hours, minutes and seconds into whole seconds: "1:02:03.500" gives 3600 +
// 120 + 3 = 3723, with the fraction dropped. A field that is no number counts as zero while the
// others still count, so "2:x:05" is 7200 + 0 + 5 = 7205. Text without any number, and empty text,
// give 0.
TEST(ParseDlnaDuration, ReadsHoursMinutesAndSeconds)
{
    const std::pair<const char*, int> cases[] = {
        {"1:02:03.500", 3723}, {"0:03:25", 205}, {"0:00:03.000", 3}, {"a:b", 0}, {"", 0}, {"2:x:05", 7205},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDlnaDuration(wxString::FromUTF8(c.first)), c.second) << c.first;
}

TEST(DlnaPhotoInfo, ChoosesTheThumbnailAndTheFullSize)
{
    struct Case
    {
        std::vector<const char*> resolutions;
        wxString thumbnail;
        wxString full;
    };
    // A width of exactly 160 is enough for a thumbnail, as the first row shows, and the smallest
    // such picture wins over 640x480. When no resource reaches the full-size width, the largest
    // one there is serves, so 320x240 fills both roles in the second row. No resources at all
    // leave both URLs empty.
    const Case cases[] = {
        {{"1920x1080", "640x480", "160x120"}, wxS("160x120"), wxS("1920x1080")},
        // 120 is under 160 and 320 under 400.
        {{"120x90", "320x240"}, wxS("320x240"), wxS("320x240")},
        {{"640X480"}, wxS("640X480"), wxS("640X480")},
        // A resource without a resolution is still the picture.
        {{"none"}, wxS("none"), wxS("none")},
        {{}, wxString(), wxString()},
    };
    for (const Case& c : cases) {
        DlnaPhotoInfo info;
        for (const char* resolution : c.resolutions) {
            // Each resource is known by its URL, here its resolution.
            const wxString url = wxString::FromUTF8(resolution);
            // Both calls pass the same URL, which is what ties the type and the resolution to one
            // resource.
            info.OnResource(url, wxS("protocolInfo"), wxS("http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_LRG"));
            // The URL doubles as the resolution text, so the row "none" reports a resolution that
            // cannot be parsed rather than leaving it out.
            info.OnResource(url, wxS("resolution"), url);
        }
        // The choice compares the resources with each other, so it is made once, after the last
        // one has been reported.
        info.ChooseResources();
        EXPECT_EQ(info.thumbnailUrl, c.thumbnail);
        EXPECT_EQ(info.fullUrl, c.full);
        // The rows without a usable resolution have no width and height to compare. Both sides are
        // put in lower case because "%dx%d" writes a small x, while the row "640X480" has a
        // capital one that must be parsed too.
        if (!c.full.empty() && c.full != wxS("none")) {
            EXPECT_EQ(wxString::Format(wxS("%dx%d"), info.fullWidth, info.fullHeight).Lower(), c.full.Lower());
            EXPECT_EQ(info.mimeType, wxS("image/jpeg"));
        }
    }
}

// Servers that give no resolution: the picture is still fetched, its
// thumbnail taken from the DLNA thumbnail profiles or the album art, and its
// size is the picture's own.
TEST(DlnaPhotoInfo, PicturesWithoutAResolution)
{
    // What a server reports of one resource. An empty resolution or size means that the attribute
    // is not reported at all, which differs from reporting empty text.
    struct Resource
    {
        const char* url;
        // Goes in as the fourth field of the protocolInfo. It may be a bare profile name or a
        // whole "dlna.org_pn=" parameter, and both forms must be recognised as a thumbnail.
        const char* profile;
        const char* resolution;
        const char* size;
    };
    const struct
    {
        const char* what;
        std::vector<Resource> resources;
        const char* albumArt;
        const char* full;
        const char* thumbnail;
        // The width of the resource chosen as full size, or -1 if that one gave no resolution. A
        // smaller copy's 640x480 must not be taken for it.
        int width;
        // The byte size of the full-size resource, 0 if none was reported: with 5000 for the
        // picture and 700 for its thumbnail, 5000 is expected.
        int size;
    } cases[] = {
        {"a picture and its JPEG_TN", {{"full", "JPEG_LRG", "", "5000"}, {"tn", "JPEG_TN", "", "700"}}, "", "full", "tn",
         -1, 5000},
        {"the profile's letter case", {{"full", "*", "", ""}, {"tn", "dlna.org_pn=png_tn", "", ""}}, "", "full", "tn",
         -1, 0},
        {"album art", {{"full", "*", "", ""}}, "art", "full", "art", -1, 0},
        {"the picture alone", {{"full", "*", "", ""}}, "", "full", "full", -1, 0},
        {"a thumbnail before the picture", {{"tn", "JPEG_TN", "", ""}, {"full", "*", "", ""}}, "", "full", "tn", -1, 0},
        {"the original without, a smaller copy with a resolution",
         {{"full", "*", "", ""}, {"small", "JPEG_SM", "640x480", ""}}, "", "full", "small", -1, 0},
        {"the picture with, its JPEG_TN without",
         {{"full", "*", "4000x3000", "9000"}, {"tn", "JPEG_TN", "", ""}}, "", "full", "tn", 4000, 9000},
        {"a JPEG_TN with a resolution, the picture without",
         {{"full", "*", "", ""}, {"tn", "JPEG_TN", "160x120", ""}}, "", "full", "tn", -1, 0},
        {"the album art rather than the picture itself", {{"full", "*", "4000x3000", ""}}, "art", "full", "art", 4000, 0},
        {"only thumbnails", {{"tn1", "JPEG_TN", "", ""}, {"tn2", "JPEG_TN", "", ""}}, "", "tn1", "tn1", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DlnaPhotoInfo info;
        // Album art belongs to the item and not to a resource, so it arrives as a property. It
        // serves as the thumbnail ahead of the picture itself, even when the picture has a
        // resolution.
        if (*c.albumArt)
            info.OnProperty(wxS("upnp:albumArtURI"), wxString::FromUTF8(c.albumArt));
        for (const Resource& resource : c.resources) {
            const wxString url = wxString::FromUTF8(resource.url);
            info.OnResource(url, wxS("protocolInfo"), wxS("http-get:*:image/jpeg:") + wxString::FromUTF8(resource.profile));
            if (*resource.resolution)
                info.OnResource(url, wxS("resolution"), wxString::FromUTF8(resource.resolution));
            if (*resource.size)
                info.OnResource(url, wxS("size"), wxString::FromUTF8(resource.size));
        }
        // Only now are all resources known. One row reports the thumbnail before the picture, so
        // taking the first resource as the full size would fail there.
        info.ChooseResources();
        EXPECT_EQ(info.fullUrl, wxString::FromUTF8(c.full));
        EXPECT_EQ(info.thumbnailUrl, wxString::FromUTF8(c.thumbnail));
        EXPECT_EQ(info.fullWidth, c.width);
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.mimeType, wxS("image/jpeg"));
    }
}

// Whichever of the two date properties comes first is kept, so each order is tried once.
TEST(DlnaPhotoInfo, TheFirstDateReportedCounts)
{
    DlnaPhotoInfo modified;
    // Seconds since 1970, with a fraction that is dropped: 86400.75 becomes 86400, the start of
    // the second day.
    modified.OnProperty(wxS("pv:modificationTime"), wxS("86400.75"));
    modified.OnProperty(wxS("dc:date"), wxS("2020-05-06T07:08:09"));
    ASSERT_TRUE(modified.date.IsValid());
    EXPECT_EQ(modified.date.GetTicks(), 86400);

    DlnaPhotoInfo dated;
    dated.OnProperty(wxS("dc:date"), wxS("2020-05-06T07:08:09"));
    dated.OnProperty(wxS("pv:modificationTime"), wxS("86400"));
    ASSERT_TRUE(dated.date.IsValid());
    // The text names no time zone, so the parts of the date are compared here; a tick count would
    // depend on the zone it was read in.
    EXPECT_EQ(dated.date.GetYear(), 2020);
    EXPECT_EQ(dated.date.GetHour(), 7);

    DlnaPhotoInfo sizes;
    sizes.OnResource(wxS("u"), wxS("size"), wxS("1234"));
    // A negative size is ignored and does not replace the 1234 reported before it.
    sizes.OnResource(wxS("u"), wxS("size"), wxS("-5"));
    sizes.ChooseResources();
    EXPECT_EQ(sizes.size, 1234);

    // A server's way of saying it has no date is no date; a date that comes
    // after it still counts.
    for (const char* none : {"0001-01-01", "0001-01-01T00:00:00", "1601-01-01"}) {
        DlnaPhotoInfo undated;
        // Such a date must not count as the first one reported, or the modification time below
        // would be refused.
        undated.OnProperty(wxS("dc:date"), wxString::FromUTF8(none));
        EXPECT_FALSE(undated.date.IsValid()) << none;
        undated.OnProperty(wxS("pv:modificationTime"), wxS("86400"));
        ASSERT_TRUE(undated.date.IsValid()) << none;
        EXPECT_EQ(undated.date.GetTicks(), 86400) << none;
    }
}

TEST(DlnaVideoInfo, ReadsItsPropertiesAndResource)
{
    DlnaVideoInfo info;
    info.OnProperty(wxS("dc:title"), wxS("Clip"));
    info.OnProperty(wxS("upnp:genre"), wxS("Drama"));
    info.OnProperty(wxS("upnp:albumArtURI"), wxS("http://h/a.jpg"));
    // A video keeps its length as whole seconds, where a song keeps the server's text.
    info.OnResource(wxS("u"), wxS("duration"), wxS("1:02:03.500"));
    info.OnResource(wxS("u"), wxS("protocolInfo"), wxS("http-get:*:video/mp4:*"));
    info.OnResource(wxS("u"), wxS("duration"), wxS("later"));
    EXPECT_EQ(info.title, wxS("Clip"));
    EXPECT_EQ(info.genre, wxS("Drama"));
    EXPECT_EQ(info.albumArtUri, wxS("http://h/a.jpg"));
    EXPECT_EQ(info.duration, 3723) << "a duration that does not parse changes nothing";
    EXPECT_EQ(info.mimeType, wxS("video/mp4"));
}

TEST(DlnaSongInfo, ReadsItsTags)
{
    DlnaSongInfo info;
    // The class property sets a flag and is not kept as text in the checks below.
    info.OnProperty(wxS("upnp:class"), wxS("object.item.audioItem.musicTrack"));
    info.OnProperty(wxS("upnp:artist"), wxS("Ann"));
    info.OnProperty(wxS("upnp:originalTrackNumber"), wxS("7"));
    info.OnResource(wxS("u"), wxS("duration"), wxS("0:03:25"));
    EXPECT_TRUE(info.musicTrack);
    EXPECT_EQ(info.artist, wxS("Ann"));
    EXPECT_EQ(info.track, wxS("7"));
    // The song's duration is still the text "0:03:25" here, so it is parsed first: 3 * 60 + 25 =
    // 205.
    EXPECT_EQ(ParseDlnaDuration(info.duration), 205);
}

// A song offered as its original and as a copy for other players: its
// type, size and length are those of the resource it plays, else of the
// first one.
TEST(DlnaSongInfo, TakesThePlayedResource)
{
    // The second row is the one that shows a later resource replacing the values of the first. An
    // address that matches no resource, like the xmbms one, and an empty one both leave the first
    // resource's values in place.
    const struct
    {
        const char* played;
        const char* mimeType;
        const char* size;
        const char* duration;
    } cases[] = {
        {"http://h/song.flac", "audio/flac", "30000000", "0:03:00.000"},
        {"http://h/song.mp3", "audio/mpeg", "2880000", "0:03:01.000"},
        {"xmbms://server/7", "audio/flac", "30000000", "0:03:00.000"},
        {"", "audio/flac", "30000000", "0:03:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        DlnaSongInfo song;
        DlnaVideoInfo clip;
        // The played URL is set before any resource is reported, since each OnResource call is
        // judged against it as it comes in; no choosing step follows.
        song.played.SetPlayedUrl(wxString::FromUTF8(c.played));
        clip.played.SetPlayedUrl(wxString::FromUTF8(c.played));
        const char* const resources[][4] = {{"http://h/song.flac", "http-get:*:audio/flac:*", "30000000", "0:03:00.000"},
                                            {"http://h/song.mp3", "http-get:*:audio/mpeg:*", "2880000", "0:03:01.000"}};
        for (const auto& resource : resources) {
            const wxString url = wxString::FromUTF8(resource[0]);
            song.OnResource(url, wxS("protocolInfo"), wxString::FromUTF8(resource[1]));
            song.OnResource(url, wxS("size"), wxString::FromUTF8(resource[2]));
            song.OnResource(url, wxS("duration"), wxString::FromUTF8(resource[3]));
            clip.OnResource(url, wxS("protocolInfo"), wxString::FromUTF8(resource[1]));
            clip.OnResource(url, wxS("size"), wxString::FromUTF8(resource[2]));
            clip.OnResource(url, wxS("duration"), wxString::FromUTF8(resource[3]));
        }
        EXPECT_EQ(song.mimeType, wxString::FromUTF8(c.mimeType));
        EXPECT_EQ(song.size, wxString::FromUTF8(c.size));
        EXPECT_EQ(song.duration, wxString::FromUTF8(c.duration));
        EXPECT_EQ(clip.mimeType, wxString::FromUTF8(c.mimeType));
        // A song's size is text and a clip's is a number, so the expected text is converted for
        // the clip.
        EXPECT_EQ(clip.size, std::atoi(c.size));
        EXPECT_EQ(clip.duration, ParseDlnaDuration(wxString::FromUTF8(c.duration)));
    }
}

// The type before the slash decides, except that "application/ogg" also counts as music.
TEST(ScanDLNAServerThread, MediaClassesOfMimeTypes)
{
    const std::pair<const char*, int> cases[] = {
        {"audio/mpeg", DLNA_CLASS_MUSIC}, {"application/ogg", DLNA_CLASS_MUSIC}, {"image/jpeg", DLNA_CLASS_PHOTO},
        {"video/mp4", DLNA_CLASS_VIDEO},  {"", DLNA_CLASS_NONE},                 {"text/plain", DLNA_CLASS_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaTypeOfMime(c.first), c.second) << c.first;
}

// Items by their upnp:class first: a server's MIME type may say nothing.
TEST(ScanDLNAServerThread, MediaClassesOfObjects)
{
    // The class wins over a MIME type that contradicts it, as with the videoItem sent as
    // audio/mpeg. Only a class that names no medium, or an empty one, falls back to the MIME type.
    // Classes are matched by their start and without regard to letter case, so
    // "object.item.audioItemX" is music. A container has no media class, even a music album.
    const struct
    {
        const char* upnpClass;
        const char* mimeType;
        int isContainer;
        int mediaClass;
    } cases[] = {
        {"object.item.audioItem.musicTrack", "application/octet-stream", 0, DLNA_CLASS_MUSIC},
        {"object.item.imageItem.photo", "", 0, DLNA_CLASS_PHOTO},
        {"object.item.videoItem", "audio/mpeg", 0, DLNA_CLASS_VIDEO},
        {"OBJECT.ITEM.AUDIOITEM", "", 0, DLNA_CLASS_MUSIC},
        {"object.item", "video/x-msvideo", 0, DLNA_CLASS_VIDEO},
        {"", "application/ogg", 0, DLNA_CLASS_MUSIC},
        {"object.item.textItem", "text/plain", 0, DLNA_CLASS_NONE},
        {"object.item.audioItemX", "", 0, DLNA_CLASS_MUSIC},
        {"object.container.album.musicAlbum", "", 1, DLNA_CLASS_NONE},
    };
    for (const auto& c : cases) {
        // Zeroed first, so every text field is empty until it is copied in.
        DlnaObjectRecord record = {};
        std::strcpy(record.upnpClass, c.upnpClass);
        std::strcpy(record.mimeType, c.mimeType);
        record.isContainer = c.isContainer;
        EXPECT_EQ(MediaClassOfObject(record), c.mediaClass) << c.upnpClass << " " << c.mimeType;
    }
}

TEST(ScanDLNAServerThread, FindsAContainerByTheStartOfItsTitle)
{
    std::vector<DlnaObjectRecord> records(6);
    const char* titles[] = {"Music Videos", "Music", "music all", "Photos", "All Star", "ALL MUSIC"};
    const int containers[] = {1, 1, 1, 1, 0, 1};
    for (size_t i = 0; i < records.size(); ++i) {
        std::strcpy(records[i].title, titles[i]);
        records[i].isContainer = containers[i];
    }
    // The first match in the server's order wins, not the best one: "Music Videos" at 0 is found
    // before the exact "Music" at 1.
    EXPECT_EQ(FindChildByTitle(records.data(), 6, "Music"), 0);
    EXPECT_EQ(FindChildByTitle(records.data(), 6, "Photo"), 3);
    EXPECT_EQ(FindChildByTitle(records.data(), 6, "Pictures"), -1);
    EXPECT_EQ(FindChildByTitle(records.data(), 3, "Photos"), -1) << "only the records returned";
    // The index counts from the pointer passed in, so "music all", the third record, is 0 here.
    EXPECT_EQ(FindChildByTitle(records.data() + 2, 4, "MUSIC"), 0) << "letter case aside";
    // "All Star" at 4 matches by title but is passed over as an item, which leaves "ALL MUSIC" at
    // 5.
    EXPECT_EQ(FindChildByTitle(records.data(), 6, "All"), 5) << "an item is no container";
    EXPECT_EQ(FindChildByTitle(records.data(), 6, "all music"), 5);
}

TEST(DLNAItemRef, ClonesOwnTheirObjectCopy)
{
    // The server record is on the stack and is only pointed to. A clone shares that pointer, so
    // the record must outlive both references, and neither may free it.
    DlnaServerRecord server = {};
    auto* object = new DlnaObjectRecord{};
    std::strcpy(object->objectId, "64$1");
    DLNAItemRef ref(object, &server, true);
    // Clone hands over a raw pointer that the caller must delete.
    std::unique_ptr<DLNAItemRef> copy(ref.Clone());
    ASSERT_NE(copy->GetObject(), nullptr);
    EXPECT_NE(copy->GetObject(), ref.GetObject());
    EXPECT_STREQ(copy->GetObject()->objectId, "64$1");
    EXPECT_EQ(copy->GetServer(), &server);
    EXPECT_TRUE(copy->IsItem());
    // The object is let go while the clone still exists; with a shared pointer the clone would be
    // left with a dangling one.
    ref.FreeObject();
    EXPECT_EQ(ref.GetObject(), nullptr);
    // Cloning a reference that has no object must work and give another without one.
    std::unique_ptr<DLNAItemRef> empty(ref.Clone());
    EXPECT_EQ(empty->GetObject(), nullptr);
}
