// The pages of the graphics folder's "html" folder: the home page's menus,
// the blank page, the credits, the tutorial, the offline help, the map and
// the geotag page.
// All exist, work without a network, and link to the program only with the
// command words it knows.

#include "tests/resources/SkinSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/regex.h>

#include <set>
#include <vector>

namespace {

const std::vector<wxString> kPages = {"main_menu.html",   "share_menu.html",  "workshop_menu.html",
                                      "Empty.html",       "credits.html",     "tutorial.html",
                                      "DefaultHelp.html", "ShowMap.html",     "ShowMapEmpty.html",
                                      "GeoCode.html"};

// The words the main frame turns into actions ("HTML" and "CHECKUPDATE" are
// prefixes followed by arguments).
const std::set<wxString> kFrameWords = {
    "MANAGEPHOTOS", "MANAGEVIDEOS",  "SITEBROWSER", "EMAIL",         "PRINT",         "GETPHOTOS",
    "GIFTGENERATOR", "MOVIEMAKER",   "CAMERAMANUALS", "FRAMEMAKER",  "SLIDESHOW",     "WIZFACEBOOK",
    "WIZFLIKR",     "WIZMYSPACE",    "WIZPICASA",   "WIZPHOTOBUCKET", "WIZKODAK",     "WIZYOUTUBE",
    "WIZSHUTTERFLY", "TWITPIC",      "WIZTWITTER",  "TWITGOO",       "WIZWALMART",    "WIZORDERPRINTS",
    "MYSITES",      "TOUR",          "HTML",        "CHECKUPDATE",   "SCRAPBOOK",     "MYDIARY",
    "STICKERS",     "RECORDINGS"};
// Words only the tutorial's browser dialog reads.
const std::set<wxString> kTutorialWords = {"CLOSE", "TUTORIALSHOW", "TUTORIALDONTSHOW"};
// Words the pages leave out: they do nothing, the service is gone or not
// shipped, or (HTML) the page name arrives upper-cased, which a
// case-sensitive file system does not find.
const std::set<wxString> kUnusedWords = {"MOVIEMAKER",    "MYSITES",     "WIZPHOTOBUCKET",
                                         "GIFTGENERATOR", "CHECKUPDATE", "HTML"};

wxString HtmlFolder()
{
    return skin::GraphicsFolder() + "html/";
}

wxString Read(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8)) << path;
    return text;
}

// Values of the quoted href and src attributes of a page.
std::vector<wxString> Links(const wxString& html)
{
    std::vector<wxString> links;
    wxRegEx attribute("[[:<:]](href|src)[[:space:]]*=[[:space:]]*\"([^\"]*)\"", wxRE_ADVANCED | wxRE_ICASE);
    wxString rest = html;
    size_t start, length;
    while (attribute.Matches(rest)) {
        links.push_back(attribute.GetMatch(rest, 2));
        attribute.GetMatch(&start, &length, 0);
        rest = rest.Mid(start + length);
    }
    return links;
}

// "VDGO:HTML:help.html:640:480" -> "HTML".
wxString CommandWord(const wxString& link)
{
    return link.Mid(5).BeforeFirst(':').Upper();
}

TEST(HomePages, AllPagesExist)
{
    for (const wxString& page : kPages)
        EXPECT_TRUE(wxFileName::FileExists(HtmlFolder() + page)) << page;
}

TEST(HomePages, LinkToTheProgramOnlyWithItsCommandWords)
{
    int commands = 0;
    for (const wxString& page : kPages) {
        for (const wxString& link : Links(Read(HtmlFolder() + page))) {
            if (!link.Upper().StartsWith("VDGO:"))
                continue;
            ++commands;
            const wxString word = CommandWord(link);
            const bool known = kFrameWords.count(word) || (page == "tutorial.html" && kTutorialWords.count(word));
            EXPECT_TRUE(known) << page << " links to " << link;
            EXPECT_FALSE(kUnusedWords.count(word)) << page << " links to " << link;
        }
    }
    EXPECT_GT(commands, 30);
}

TEST(HomePages, WorkWithoutANetwork)
{
    // Every other link stays in its page or names a file beside it.
    for (const wxString& page : kPages) {
        const wxString html = Read(HtmlFolder() + page);
        EXPECT_FALSE(wxRegEx("(href|src)[[:space:]]*=[[:space:]]*'", wxRE_ADVANCED | wxRE_ICASE).Matches(html))
            << page << ": links are written in double quotes";
        for (const wxString& link : Links(html)) {
            if (link.Upper().StartsWith("VDGO:") || link.StartsWith("#"))
                continue;
            EXPECT_FALSE(link.Contains(":") || link.StartsWith("/")) << page << " links to " << link;
            EXPECT_TRUE(wxFileName::FileExists(HtmlFolder() + link)) << page << " links to " << link;
        }
    }
    for (const char* support : {"style.css", "help.js"}) {
        const wxString text = Read(HtmlFolder() + support);
        EXPECT_FALSE(text.Contains("://")) << support;
        EXPECT_FALSE(text.Contains("@import")) << support;
    }
}

TEST(HomePages, MenuPagesOfferTheirCommands)
{
    const auto words = [](const wxString& page) {
        std::set<wxString> found;
        for (const wxString& link : Links(Read(HtmlFolder() + page)))
            if (link.Upper().StartsWith("VDGO:"))
                found.insert(CommandWord(link));
        return found;
    };
    const auto home = words("main_menu.html");
    for (const char* word : {"MANAGEPHOTOS", "MANAGEVIDEOS", "GETPHOTOS", "SLIDESHOW"})
        EXPECT_TRUE(home.count(word)) << word;
    const auto share = words("share_menu.html");
    for (const char* word : {"EMAIL", "PRINT", "WIZORDERPRINTS", "WIZFACEBOOK", "WIZFLIKR", "WIZPICASA",
                             "WIZYOUTUBE", "WIZTWITTER", "WIZMYSPACE", "WIZSHUTTERFLY", "WIZKODAK", "WIZWALMART"})
        EXPECT_TRUE(share.count(word)) << word;
    const auto workshop = words("workshop_menu.html");
    for (const char* word : {"SLIDESHOW", "SCRAPBOOK", "STICKERS", "MYDIARY", "FRAMEMAKER"})
        EXPECT_TRUE(workshop.count(word)) << word;
}

TEST(HomePages, TutorialIsSelfContainedAndKeepsTheMovieMarker)
{
    // The program writes the page into the user's folder after replacing
    // "<swf_path>", so it cannot lean on the files beside it.
    const wxString html = Read(HtmlFolder() + "tutorial.html");
    EXPECT_TRUE(html.Contains("<swf_path>"));
    for (const wxString& link : Links(html))
        EXPECT_TRUE(link.Upper().StartsWith("VDGO:") || link.StartsWith("#")) << link;
    for (const char* word : {"VDGO:CLOSE", "VDGO:TUTORIALSHOW", "VDGO:TUTORIALDONTSHOW"})
        EXPECT_TRUE(html.Contains(word)) << word;
}

TEST(HomePages, MapPageReadsTheMarkerFileItIsGiven)
{
    const wxString html = Read(HtmlFolder() + "ShowMap.html");
    EXPECT_TRUE(html.Contains("f=")) << "the page is opened as ShowMap.html?f=<marker file>";
    EXPECT_TRUE(html.Contains("\"marker\"")) << "the marker file holds \"marker\" elements";
    for (const char* attribute : {"\"lat\"", "\"lng\"", "\"html\"", "\"focused\""})
        EXPECT_TRUE(html.Contains(attribute)) << attribute;
}

TEST(HomePages, GeotagPageReportsThePositionToItself)
{
    // The geotag window reads "#word(lat, lon)" fragments of the page's own
    // address.
    const wxString html = Read(HtmlFolder() + "GeoCode.html");
    for (const char* word : {"\"vdgeochanged\"", "\"vdgeosave\"", "\"vdgeosaveall\""})
        EXPECT_TRUE(html.Contains(word)) << word;
}

TEST(HomePages, BothMapPagesDrawTheOneWorldMap)
{
    EXPECT_TRUE(Read(HtmlFolder() + "worldmap.js").Contains("drawLand"));
    for (const char* page : {"GeoCode.html", "ShowMap.html"}) {
        const wxString html = Read(HtmlFolder() + page);
        EXPECT_TRUE(html.Contains("<script src=\"worldmap.js\"></script>")) << page;
        EXPECT_TRUE(html.Contains("WorldMap.drawLand(")) << page;
    }
}

} // namespace
