// The help windows' addresses: the html folder's marker, the locale query
// before a fragment, the offline page.

#include "app/HelpPages.h"
#include "core/GraphicsFolder.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

// Every case uses the locale de_DE, and only the shape of the address differs.
TEST(HelpPages, LocaleQueryFollowsTheAddressAndPrecedesItsFragment)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://help.test/index.html", "http://help.test/index.html?locale=de_DE"},
        {"http://help.test/index.html?topic=1", "http://help.test/index.html?topic=1&locale=de_DE"},
        {"http://help.test/index.html \t", "http://help.test/index.html?locale=de_DE"},
        {"file:///x/DefaultHelp.html#support", "file:///x/DefaultHelp.html?locale=de_DE#support"},
        {"file:///x/a.html?b=c#d?e", "file:///x/a.html?b=c&locale=de_DE#d?e"},
    };
    for (const auto& c : cases) {
        // AddLocaleQuery changes the string it is given, so each case works on its own copy.
        wxString address = c.first;
        AddLocaleQuery(address, wxS("de_DE"));
        EXPECT_EQ(address, wxString(c.second)) << c.first;
    }
}

class HelpAddressTest : public test::SkinFixture
{
protected:
    HelpAddressTest()
    {
        // The full flag makes html and html/de in one call.
        wxFileName::Mkdir(m_dir.Path() + wxS("/html/de"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // ResolveHelpAddress takes no folder argument, so the test's folder is put in place as the
        // program-wide instance. That instance is a bare pointer to a member, so the destructor
        // has to clear it before m_folder goes.
        SetGraphicsFolderInstance(&m_folder);
    }
    ~HelpAddressTest() override { SetGraphicsFolderInstance(nullptr); }

    GraphicsFolder m_folder;
};

TEST_F(HelpAddressTest, MarkerNamesTheHtmlFolderOfTheLanguage)
{
    // GetGraphicsFolder() ends in a slash, so html is appended without one.
    const wxString html = GetGraphicsFolder() + wxS("html");
    HelpAddress page = ResolveHelpAddress(wxS("%%HTMLFOLDER%%/help/index.html"), wxS("de_DE"), false);
    EXPECT_EQ(page.url, wxS("file://") + html + wxS("/help/index.html?locale=de_DE"));
    EXPECT_FALSE(page.offlinePage) << "a local page shows offline too";

    // The language is cut to de, the name of the subfolder, while the query keeps the full de_DE
    // passed to ResolveHelpAddress.
    m_folder.SetLanguage(wxS("de_DE"));
    ASSERT_EQ(m_folder.GetLanguage(), wxS("de"));
    page = ResolveHelpAddress(wxS("%%HTMLFOLDER%%/help/index.html"), wxS("de_DE"), true);
    EXPECT_EQ(page.url, wxS("file://") + html + wxS("/de/help/index.html?locale=de_DE"));
    page = ResolveHelpAddress(wxS("%%HTMLFOLDER%%/DefaultHelp.html#support"), wxS("de_DE"), true);
    EXPECT_EQ(page.url, wxS("file://") + html + wxS("/de/DefaultHelp.html?locale=de_DE#support"));
}

TEST_F(HelpAddressTest, OnlineAddressWhileOfflineGivesTheOfflinePage)
{
    // No language is set here, so the offline page is the one directly under html. Its address
    // carries no locale query, unlike the online one below.
    ASSERT_TRUE(test::WriteTextFile(m_dir.Path() + wxS("/html/DefaultHelp.html"), wxS("<html></html>")));
    HelpAddress page = ResolveHelpAddress(wxS("https://help.test/manual"), wxS("en_US"), false);
    EXPECT_TRUE(page.offlinePage);
    EXPECT_EQ(page.url, wxS("file://") + GetGraphicsFolder() + wxS("html/DefaultHelp.html"));
    page = ResolveHelpAddress(wxS("https://help.test/manual"), wxS("en_US"), true);
    EXPECT_FALSE(page.offlinePage);
    EXPECT_EQ(page.url, wxS("https://help.test/manual?locale=en_US"));
}

} // namespace
