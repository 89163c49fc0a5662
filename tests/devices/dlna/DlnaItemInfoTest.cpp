// The pure parts of the server node and its scan: durations, the choice of a
// photo's thumbnail and full-size resources, dates, MIME classes, titles,
// and the item's reference to its server object.

#include "core/DLNAItemRef.h"
#include "core/DlnaRecordTypes.h"
#include "devices/dlna/DlnaItemInfo.h"
#include "devices/dlna/ScanDLNAServerThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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
    const Case cases[] = {
        {{"1920x1080", "640x480", "160x120"}, wxS("160x120"), wxS("1920x1080")},
        // 120 is under 160 and 320 under 400.
        {{"120x90", "320x240"}, wxS("320x240"), wxS("320x240")},
        {{"640X480"}, wxS("640X480"), wxS("640X480")},
        {{"none"}, wxString(), wxString()},
        {{}, wxString(), wxString()},
    };
    for (const Case& c : cases) {
        DlnaPhotoInfo info;
        for (const char* resolution : c.resolutions) {
            // Each resource is known by its URL, here its resolution.
            const wxString url = wxString::FromUTF8(resolution);
            info.OnResource(url, wxS("protocolInfo"), wxS("http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_LRG"));
            info.OnResource(url, wxS("resolution"), url);
        }
        EXPECT_EQ(info.thumbnailUrl, c.thumbnail);
        EXPECT_EQ(info.fullUrl, c.full);
        if (!c.full.empty()) {
            EXPECT_EQ(wxString::Format(wxS("%dx%d"), info.fullWidth, info.fullHeight).Lower(), c.full.Lower());
            EXPECT_EQ(info.mimeType, wxS("image/jpeg"));
        }
    }
}

TEST(DlnaPhotoInfo, TheFirstDateReportedCounts)
{
    DlnaPhotoInfo modified;
    modified.OnProperty(wxS("pv:modificationTime"), wxS("86400.75"));
    modified.OnProperty(wxS("dc:date"), wxS("2020-05-06T07:08:09"));
    ASSERT_TRUE(modified.date.IsValid());
    EXPECT_EQ(modified.date.GetTicks(), 86400);

    DlnaPhotoInfo dated;
    dated.OnProperty(wxS("dc:date"), wxS("2020-05-06T07:08:09"));
    dated.OnProperty(wxS("pv:modificationTime"), wxS("86400"));
    ASSERT_TRUE(dated.date.IsValid());
    EXPECT_EQ(dated.date.GetYear(), 2020);
    EXPECT_EQ(dated.date.GetHour(), 7);

    DlnaPhotoInfo sizes;
    sizes.OnResource(wxS("u"), wxS("size"), wxS("1234"));
    sizes.OnResource(wxS("u"), wxS("size"), wxS("-5"));
    EXPECT_EQ(sizes.size, 1234);
}

TEST(DlnaVideoInfo, ReadsItsPropertiesAndResource)
{
    DlnaVideoInfo info;
    info.OnProperty(wxS("dc:title"), wxS("Clip"));
    info.OnProperty(wxS("upnp:genre"), wxS("Drama"));
    info.OnProperty(wxS("upnp:albumArtURI"), wxS("http://h/a.jpg"));
    info.OnResource(wxS("duration"), wxS("1:02:03.500"));
    info.OnResource(wxS("protocolInfo"), wxS("http-get:*:video/mp4:*"));
    info.OnResource(wxS("duration"), wxS("later"));
    EXPECT_EQ(info.title, wxS("Clip"));
    EXPECT_EQ(info.genre, wxS("Drama"));
    EXPECT_EQ(info.albumArtUri, wxS("http://h/a.jpg"));
    EXPECT_EQ(info.duration, 3723) << "a duration that does not parse changes nothing";
    EXPECT_EQ(info.mimeType, wxS("video/mp4"));
}

TEST(DlnaSongInfo, ReadsItsTags)
{
    DlnaSongInfo info;
    info.OnProperty(wxS("upnp:class"), wxS("object.item.audioItem.musicTrack"));
    info.OnProperty(wxS("upnp:artist"), wxS("Ann"));
    info.OnProperty(wxS("upnp:originalTrackNumber"), wxS("7"));
    info.OnResource(wxS("duration"), wxS("0:03:25"));
    EXPECT_TRUE(info.musicTrack);
    EXPECT_EQ(info.artist, wxS("Ann"));
    EXPECT_EQ(info.track, wxS("7"));
    EXPECT_EQ(ParseDlnaDuration(info.duration), 205);
}

TEST(ScanDLNAServerThread, MediaClassesOfMimeTypes)
{
    const std::pair<const char*, int> cases[] = {
        {"audio/mpeg", DLNA_CLASS_MUSIC}, {"application/ogg", DLNA_CLASS_MUSIC}, {"image/jpeg", DLNA_CLASS_PHOTO},
        {"video/mp4", DLNA_CLASS_VIDEO},  {"", DLNA_CLASS_NONE},                 {"text/plain", DLNA_CLASS_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaTypeOfMime(c.first), c.second) << c.first;
}

TEST(ScanDLNAServerThread, FindsAChildByTheStartOfItsTitle)
{
    std::vector<DlnaObjectRecord> records(4);
    const char* titles[] = {"Music Videos", "Music", "music all", "Photos"};
    for (size_t i = 0; i < records.size(); ++i)
        std::strcpy(records[i].title, titles[i]);
    EXPECT_EQ(FindChildByTitle(records.data(), 4, "Music"), 0);
    EXPECT_EQ(FindChildByTitle(records.data(), 4, "Photo"), 3);
    EXPECT_EQ(FindChildByTitle(records.data(), 4, "Pictures"), -1);
    EXPECT_EQ(FindChildByTitle(records.data(), 3, "Photos"), -1) << "only the records returned";
    EXPECT_EQ(FindChildByTitle(records.data(), 4, "music"), 2) << "byte for byte";
}

TEST(DLNAItemRef, ClonesOwnTheirObjectCopy)
{
    DlnaServerRecord server = {};
    auto* object = new DlnaObjectRecord{};
    std::strcpy(object->objectId, "64$1");
    DLNAItemRef ref(object, &server, true);
    std::unique_ptr<DLNAItemRef> copy(ref.Clone());
    ASSERT_NE(copy->GetObject(), nullptr);
    EXPECT_NE(copy->GetObject(), ref.GetObject());
    EXPECT_STREQ(copy->GetObject()->objectId, "64$1");
    EXPECT_EQ(copy->GetServer(), &server);
    EXPECT_TRUE(copy->IsItem());
    ref.FreeObject();
    EXPECT_EQ(ref.GetObject(), nullptr);
    std::unique_ptr<DLNAItemRef> empty(ref.Clone());
    EXPECT_EQ(empty->GetObject(), nullptr);
}
