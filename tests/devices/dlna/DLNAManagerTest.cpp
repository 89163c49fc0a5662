// The names the manager gives the nodes of servers that share a friendly
// name: what tells them apart, the model name first, then the host.

#include "devices/dlna/DLNAManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Server
{
    const char* name;
    const char* model;
    const char* location;
    const char* id;
};

DlnaServerRecord Record(const Server& server)
{
    // Zeroes the fields that are not set below. strcpy() checks no length, so the strings of a
    // test case must fit the record's arrays.
    DlnaServerRecord record = {};
    std::strcpy(record.friendlyName, server.name);
    std::strcpy(record.modelName, server.model);
    std::strcpy(record.location, server.location);
    std::strcpy(record.serverId, server.id);
    return record;
}

} // namespace

TEST(NameDlnaServers, TellsServersOfOneNameApart)
{
    // The rows go through what tells servers apart: model, host, host with port, then id. One
    // choice serves the whole group: in the last row the model "N" would single out the third
    // server, yet all three get their host, since the first two share "M". An empty model rules
    // the models out too, although "" and "Gerbera" differ.
    const struct
    {
        const char* what;
        std::vector<Server> servers;
        // The name at an index belongs to the server at the same index.
        std::vector<const char*> names;
    } cases[] = {
        {"one alone", {{"NAS", "Box", "http://10.0.0.2:8200/d.xml", "a"}}, {"NAS"}},
        {"two models",
         {{"gerbera", "Gerbera", "http://10.0.0.2:49494/d.xml", "a"},
          {"gerbera", "MediaTomb", "http://10.0.0.3:49494/d.xml", "b"}},
         {"gerbera (Gerbera)", "gerbera (MediaTomb)"}},
        {"one model, two hosts",
         {{"gerbera", "Gerbera", "http://10.0.0.2:49494/d.xml", "a"},
          {"gerbera", "Gerbera", "http://nas.local:49494/d.xml", "b"}},
         {"gerbera (10.0.0.2)", "gerbera (nas.local)"}},
        {"a model missing",
         {{"gerbera", "", "http://10.0.0.2:49494/d.xml", "a"},
          {"gerbera", "Gerbera", "http://10.0.0.3:49494/d.xml", "b"}},
         {"gerbera (10.0.0.2)", "gerbera (10.0.0.3)"}},
        {"one host, two ports",
         {{"Media", "M", "http://10.0.0.2:8200/d.xml", "a"}, {"Media", "M", "http://10.0.0.2:8201/d.xml", "b"}},
         {"Media (10.0.0.2:8200)", "Media (10.0.0.2:8201)"}},
        {"nothing else differs",
         {{"Media", "M", "http://10.0.0.2:8200/d.xml", "uuid-a"},
          {"Media", "M", "http://10.0.0.2:8200/d.xml", "uuid-b"}},
         {"Media (uuid-a)", "Media (uuid-b)"}},
        {"three, two of one model",
         {{"Media", "M", "http://10.0.0.2/d.xml", "a"},
          {"Media", "M", "http://10.0.0.3/d.xml", "b"},
          {"Media", "N", "http://10.0.0.4/d.xml", "c"}},
         {"Media (10.0.0.2)", "Media (10.0.0.3)", "Media (10.0.0.4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DlnaServerRecord> records;
        for (const Server& server : c.servers)
            records.push_back(Record(server));
        // The pointers are taken in a second loop, once the records are complete: a push_back()
        // that makes the vector grow moves its elements and would leave earlier pointers dangling.
        std::vector<const DlnaServerRecord*> servers;
        for (const DlnaServerRecord& record : records)
            servers.push_back(&record);
        const std::vector<wxString> names = NameDlnaServers(servers);
        // Ends the test on a wrong count, so the loop below cannot index past either list.
        ASSERT_EQ(names.size(), c.names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], wxString::FromUTF8(c.names[i]));
    }
}
