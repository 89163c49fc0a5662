/*
 * Checks the parser that turns a DIDL-Lite document into a list of objects. One test reads a
 * container and an item and compares their fields, properties and resources; the other gives it
 * documents it must refuse and looks at what became of the caller's list.
 */
#include "devices/dlna/DidlLite.h"

#include <gtest/gtest.h>

TEST(DidlLiteTest, ReadsItemsAndContainersWithTheirProperties)
{
    const std::string xml =
        "<DIDL-Lite xmlns=\"urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:upnp=\"urn:schemas-upnp-org:metadata-1-0/upnp/\">"
        "<container id=\"1$4\" parentID=\"1\" restricted=\"1\" childCount=\"3\"><dc:title>All Music</dc:title>"
        "<upnp:class>object.container.storageFolder</upnp:class></container>"
        "<item id=\"64$0\" parentID=\"64\" refID=\"22$1\"><dc:title>Blue &amp; Green</dc:title>"
        "<upnp:artist role=\"Performer\">Ann</upnp:artist><upnp:album>Sea</upnp:album>"
        "<upnp:class>object.item.audioItem.musicTrack</upnp:class>"
        "<res size=\"17404\" duration=\"0:00:01.044\" protocolInfo=\"http-get:*:audio/mpeg:*\">"
        "http://192.0.2.1:8200/MediaItems/22.mp3</res><res protocolInfo=\"x\"></res></item>"
        "</DIDL-Lite>";
    std::vector<DidlObject> objects;
    ASSERT_TRUE(ParseDidlLite(xml, objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[0].isContainer);
    EXPECT_EQ(objects[0].title, "All Music");
    EXPECT_EQ(objects[0].upnpClass, "object.container.storageFolder");
    const DidlObject& item = objects[1];
    EXPECT_FALSE(item.isContainer);
    EXPECT_EQ(item.id, "64$0");
    EXPECT_EQ(item.parentId, "64");
    EXPECT_EQ(item.refId, "22$1");
    EXPECT_EQ(item.title, "Blue & Green");
    // Properties keep their prefixed names and the document's order. Title and class have fields
    // of their own and are not repeated here, and the artist's role attribute is not part of the
    // value.
    const std::vector<std::pair<std::string, std::string>> properties = {{"upnp:artist", "Ann"},
                                                                         {"upnp:album", "Sea"}};
    EXPECT_EQ(item.properties, properties);
    ASSERT_EQ(item.resources.size(), 2u);
    EXPECT_EQ(item.resources[0].url, "http://192.0.2.1:8200/MediaItems/22.mp3");
    EXPECT_EQ(item.resources[0].protocolInfo, "http-get:*:audio/mpeg:*");
    // protocolInfo has its own field, so only the other attributes of the res element are listed,
    // in document order.
    const std::vector<std::pair<std::string, std::string>> attributes = {{"size", "17404"},
                                                                         {"duration", "0:00:01.044"}};
    EXPECT_EQ(item.resources[0].attributes, attributes);
    // A res element without text still counts as a resource, with an empty URL.
    EXPECT_EQ(item.resources[1].url, "");
}

TEST(DidlLiteTest, RefusesBrokenDocumentsAndEntityDeclarations)
{
    // The first leaves dc:title open when the item ends. The second is well formed in its
    // declarations, with b expanding to four times a, 40 characters, and the third declares an
    // entity that names a file; both are refused for declaring entities.
    const char* cases[] = {
        "<DIDL-Lite><item id=\"1\"><dc:title>x</item></DIDL-Lite>",
        "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><DIDL-Lite><item id=\"1\">"
        "<dc:title>&b;</dc:title></item></DIDL-Lite>",
        "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DIDL-Lite><item><dc:title>&e;</dc:title>"
        "</item></DIDL-Lite>",
    };
    for (const char* xml : cases)
    {
        // The list starts with one object, so a size of 1 afterwards shows that a refusal neither
        // empties the list nor adds to it.
        std::vector<DidlObject> objects(1);
        EXPECT_FALSE(ParseDidlLite(xml, objects)) << xml;
        EXPECT_EQ(objects.size(), 1u);
    }
}
