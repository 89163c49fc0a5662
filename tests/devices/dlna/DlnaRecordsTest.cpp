/*
 * Checks how a parsed DIDL object becomes a flat record of fixed-size text fields. The helpers
 * build an object and a selection context, and FillDlnaObjectRecord picks from them the resource
 * to play, the thumbnail and the MIME type. The remaining tests cover the steps beneath that:
 * cutting text to a field, taking the MIME type out of a protocolInfo, and splitting and listing
 * MIME types. Records are often left uninitialised or filled with junk beforehand, so that a field
 * the fill forgets to write can show up.
 */
#include "devices/dlna/DlnaRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

DidlResource Resource(const std::string& url, const std::string& protocolInfo)
{
    DidlResource resource;
    resource.url = url;
    resource.protocolInfo = protocolInfo;
    return resource;
}

// The class is a photo's even when a test passes audio resources, so the choice of resource must
// not depend on it. Tests that need a container replace the class afterwards.
DidlObject Item(std::vector<DidlResource> resources)
{
    DidlObject object;
    object.id = "64$1";
    object.title = "Harbour";
    object.upnpClass = "object.item.imageItem.photo";
    object.resources = std::move(resources);
    return object;
}

// The server's id matters only when kit URLs are asked for, where it becomes part of the address.
DlnaSelectionContext BuiltInContext()
{
    DlnaSelectionContext context;
    context.mimeTypes = BuiltInDlnaMimeTypes();
    context.serverId = "4d696e69-444c-164e-9d41-0242ac110002";
    return context;
}

} // namespace

// A field takes 1023 bytes and the terminating zero, and a UTF-8 character that does not fit whole
// is left out. After 1021 letters a three-byte character would end at byte 1024, so 1021 bytes
// remain; after 1020 it ends at 1023 and is kept.
TEST(DlnaRecordsTest, TextIsCutOnACharacterBoundary)
{
    const std::string two = "\xC3\xA9";         // é
    const std::string three = "\xE2\x82\xAC";   // €
    const std::string four = "\xF0\x9F\x8E\xB5"; // musical note
    struct Case
    {
        std::string text;
        size_t expected;
    } cases[] = {
        {std::string(1023, 'a'), 1023},
        {std::string(1030, 'a'), 1023},
        {std::string(1022, 'a') + two, 1022},
        {std::string(1021, 'a') + two, 1023},
        {std::string(1021, 'a') + three, 1021},
        {std::string(1020, 'a') + three, 1023},
        {std::string(1020, 'a') + four, 1020},
        {std::string(1019, 'a') + four + "b", 1023},
    };
    for (const Case& c : cases)
    {
        char field[kDlnaTextSize];
        // Junk in the whole field makes a missing terminator show in the length.
        std::memset(field, 'x', sizeof field);
        CopyDlnaText(field, c.text);
        EXPECT_EQ(std::strlen(field), c.expected) << c.text.size();
        EXPECT_EQ(std::string(field), c.text.substr(0, c.expected));
    }
}

// Fields are separated by colons. The fourth may be absent, but with fewer than three there is no
// MIME type and the result is empty.
TEST(DlnaRecordsTest, MimeIsTheThirdField)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http-get:*:audio/mpeg:DLNA.ORG_PN=MP3", "audio/mpeg"},
        {"http-get:*:image/jpeg:*", "image/jpeg"},
        {"http-get:*:video/mp4", "video/mp4"},
        {"http-get:*", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeOfProtocolInfo(c.first), c.second) << c.first;
}

// Two resources have the thumbnail profile, one of them in small letters, and the later one is
// kept. JPEG_SM is no thumbnail profile, and the full picture is chosen as the first playable
// resource.
TEST(DlnaRecordsTest, TheLastThumbnailResourceIsTheThumbnail)
{
    const DidlObject item = Item({Resource("http://h/full.jpg", "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_LRG"),
                                  Resource("http://h/tn1.jpg", "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_TN"),
                                  Resource("http://h/sm.jpg", "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_SM"),
                                  Resource("http://h/tn2.jpg", "http-get:*:image/jpeg:dlna.org_pn=jpeg_tn")});
    DlnaObjectRecord record;
    FillDlnaObjectRecord(item, BuiltInContext(), record);
    EXPECT_STREQ(record.thumbnailUrl, "http://h/tn2.jpg");
    EXPECT_STREQ(record.resourceUrl, "http://h/full.jpg");
    EXPECT_STREQ(record.mimeType, "image/jpeg");
    EXPECT_STREQ(record.protocolInfo, "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_LRG");
    EXPECT_STREQ(record.title, "Harbour");
    EXPECT_STREQ(record.objectId, "64$1");
    EXPECT_EQ(record.isContainer, 0);
}

TEST(DlnaRecordsTest, SelectionPrefersAPlayableResourceAndFallsBackToTheFirst)
{
    struct Case
    {
        const char* name;
        std::vector<DidlResource> resources;
        bool kitUrls;
        const char* url;
        const char* mime;
    } cases[] = {
        {"second is playable",
         {Resource("rtsp://h/a", "rtsp-rtp-udp:*:audio/mpeg:*"), Resource("http://h/b.mp3", "http-get:*:audio/mpeg:*")},
         false, "http://h/b.mp3", "audio/mpeg"},
        {"thumbnail only when nothing else",
         {Resource("http://h/tn.jpg", "http-get:*:image/jpeg:DLNA.ORG_PN=JPEG_TN"),
          Resource("http://h/full.jpg", "http-get:*:image/jpeg:*")},
         false, "http://h/full.jpg", "image/jpeg"},
        {"nothing playable: the first and its MIME field",
         {Resource("http://h/a.xyz", "http-get:*:audio/x-unknown:*"), Resource("http://h/b.xyz", "http-get:*:audio/y:*")},
         false, "http://h/a.xyz", "audio/x-unknown"},
        {"the selection fails on the protocol, audio/mpeg kept",
         {Resource("rtsp://h/a", "rtsp-rtp-udp:*:audio/mpeg:*")}, false, "rtsp://h/a", "audio/mpeg"},
        {"kit URLs", {Resource("http://h/b.mp3", "http-get:*:audio/mpeg:*")}, true,
         "xmbms://4d696e69-444c-164e-9d41-0242ac110002/64$1", "audio/mpeg"},
    };
    for (Case& c : cases)
    {
        DlnaSelectionContext context = BuiltInContext();
        context.kitUrls = c.kitUrls;
        DlnaObjectRecord record;
        FillDlnaObjectRecord(Item(c.resources), context, record);
        EXPECT_STREQ(record.resourceUrl, c.url) << c.name;
        EXPECT_STREQ(record.mimeType, c.mime) << c.name;
    }
}

TEST(DlnaRecordsTest, ContainersAndBareItemsKeepTheirFieldsEmpty)
{
    DidlObject container = Item({Resource("http://h/x.mp3", "http-get:*:audio/mpeg:*")});
    // The class alone makes this a container, and its resource must then not reach the record.
    container.upnpClass = "object.container.storageFolder";
    DlnaObjectRecord record;
    // Fills every field with junk, so the empty strings and the zero below can only come from the
    // fill.
    std::memset(&record, 'x', sizeof record);
    FillDlnaObjectRecord(container, BuiltInContext(), record);
    EXPECT_EQ(record.isContainer, 1);
    EXPECT_STREQ(record.resourceUrl, "");
    EXPECT_STREQ(record.protocolInfo, "");
    EXPECT_EQ(record.nextChildIndex, 0);

    // The same record is used again, so the container flag of 1 must be reset to 0. Without
    // resources the URL and MIME type are empty, yet the title is still copied.
    FillDlnaObjectRecord(Item({}), BuiltInContext(), record);
    EXPECT_EQ(record.isContainer, 0);
    EXPECT_STREQ(record.resourceUrl, "");
    EXPECT_STREQ(record.mimeType, "");
    EXPECT_STREQ(record.title, "Harbour");
}

// Empty pieces are kept, so the result has one more piece than the text has commas, and empty text
// gives one empty piece.
TEST(DlnaRecordsTest, MimeListsSplitIntoEveryPiece)
{
    EXPECT_EQ(SplitDlnaMimeList("audio/mpeg,,image/png"),
              (std::vector<std::string>{"audio/mpeg", "", "image/png"}));
    EXPECT_EQ(SplitDlnaMimeList(""), std::vector<std::string>{""});
    // The count and one entry by position pin the built-in list, so an entry added, removed or
    // moved across that position fails here.
    EXPECT_EQ(BuiltInDlnaMimeTypes().size(), 44u);
    EXPECT_EQ(BuiltInDlnaMimeTypes()[25], "audio.vnd.rn-realaudio");
}
