// The installed Config.txt beside the executable: the settings it ships
// with and the files and folders they name.

#include "tests/resources/SkinSupport.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Only the local file is named and used, so no system-wide settings mix into what is read. A
// missing file fails the expectation but still gives a config, with nothing in it, because a
// function with a return value cannot use ASSERT.
std::unique_ptr<wxFileConfig> OpenInstalled()
{
    const wxString path = test::RuntimeDir() + "/Config.txt";
    EXPECT_TRUE(wxFileName::FileExists(path)) << path;
    return std::make_unique<wxFileConfig>(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
}

// Reads the raw lines, because a parsed config would hold a repeated entry only once and hide the
// repeat.
TEST(InstalledConfig, NamesEachEntryOnceInItsGroup)
{
    // The file reader warns the user at start-up about a repeated entry.
    wxTextFile file(test::RuntimeDir() + "/Config.txt");
    ASSERT_TRUE(file.Open());
    wxString group;
    std::set<wxString> seen;
    for (size_t n = 0; n < file.GetLineCount(); ++n) {
        const wxString& line = file[n];
        // The header line itself, brackets included, becomes the prefix, so the same key may
        // appear in two groups: "[Paths]Graphics" and "[Other]Graphics" differ.
        if (line.StartsWith("[")) {
            group = line;
            continue;
        }
        const wxString key = line.BeforeFirst('=');
        if (line.Contains("=")) {
            EXPECT_TRUE(seen.insert(group + key).second) << group << " " << key;
        }
    }
}

TEST(InstalledConfig, HoldsTheShippedSettings)
{
    // Values are compared as text, numbers included. "Catalog" has no leading slash and is found
    // because a fresh config starts at the root group.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"/AppName", "Content Zolt"},
        {"/Version", "1.9.44"},
        {"/Locale", "en_US"},
        {"Catalog", "ZoltManager"},
        {"/LogToFile", "0"},
        {"/SearchLanguage", "0"},
        {"/AppDataFolder", ""},
        {"/ShowTutorial", "yes"},
        {"/Paths/Graphics", "graphics"},
        {"/Paths/Database", "."},
        {"/Paths/Languages", "languages"},
        // No update program is installed: never start one.
        {"/Updates/PeriodId", "-1"},
        {"/Updates/Setup", ""},
        {"/PhotoPreferences/DisplayTitle", "0"},
        {"/Snapshot/Index", "1"},
        {"/MusicPreferences/SetAsDefault", "0"},
        {"/PrintingProviders/provider1", "Shutterfly"},
        {"/Security/PasswordKey", "CFLUIPMKCFBTUAUZ"},
    };
    auto config = OpenInstalled();
    for (const auto& [key, value] : expected) {
        wxString read;
        EXPECT_TRUE(config->Read(key, &read)) << key;
        EXPECT_EQ(read, value) << key;
    }
}

TEST(InstalledConfig, FoldersHoldTheFilesTheProgramLooksFor)
{
    auto config = OpenInstalled();
    // Folders in the settings are taken relative to the program's own: a database folder of "."
    // makes this path plus "./Trovanel.db".
    const wxString program = test::RuntimeDir() + "/";
    EXPECT_TRUE(wxFileName::FileExists(program + config->Read("/Paths/Graphics") + "/Controls.xml"));
    EXPECT_TRUE(wxFileName::FileExists(program + config->Read("/Paths/Database") + "/Trovanel.db"));
}

// The picture names (no extension) of a folder, sorted.
std::vector<wxString> PictureNames(const wxString& folder)
{
    wxArrayString files;
    // A missing folder gives an empty list without asking wxDir to scan it; the callers' minimum
    // sizes then catch it.
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, "*.png", wxDIR_FILES);
    std::vector<wxString> names;
    for (const wxString& file : files)
        names.push_back(wxFileName(file).GetName());
    // File systems list files in no fixed order, and the frame check depends on which name comes
    // first.
    std::sort(names.begin(), names.end());
    return names;
}

// The template names of a section of the story templates.
std::set<wxString> TemplateNames(const wxXmlNode* section)
{
    // A null section gives an empty set, so a missing section shows up in the later name checks
    // and not in this loop.
    std::set<wxString> names;
    for (const wxXmlNode* node = section ? section->GetChildren() : nullptr; node; node = node->GetNext())
        if (node->GetName() == "template")
            names.insert(node->GetAttribute("name"));
    return names;
}

TEST(InstalledConfig, StoryEditorFoldersHoldItsLayoutsAndFrames)
{
    auto config = OpenInstalled();
    wxXmlDocument templates;
    ASSERT_TRUE(templates.Load(skin::GraphicsFolder() + "MyDiary/Templates.xml"));
    const std::set<wxString> covers = TemplateNames(skin::Child(templates.GetRoot(), "CoverTemplates"));
    const std::set<wxString> pages = TemplateNames(skin::Child(templates.GetRoot(), "Templates"));

    // The layout tab lists a mode's sub-folders sorted: covers first, then
    // pages; each picture is named after a template of that kind, and a new
    // page's own layout is among them.
    struct Mode
    {
        const char* key;
        // The tag of the element describing the default layout; its "name" attribute, not this
        // tag, is the name of the picture.
        const char* defaultName;
    };
    for (const Mode& mode : {Mode{"StoryTemplates", "defaultBook"}, Mode{"DiaryTemplates", "default"}}) {
        const wxString folder = config->Read(wxString("/Paths/") + mode.key);
        // An empty setting would turn the scan below loose on the whole graphics folder.
        ASSERT_FALSE(folder.empty()) << mode.key;
        wxArrayString kinds;
        // wxDir descends into sub-folders by default, so the sub-folders are worked out from the
        // pictures' parents. An empty sub-folder goes unnoticed, and a picture lying directly in
        // the mode's folder would add a third name and fail the count of two.
        wxDir::GetAllFiles(skin::GraphicsFolder() + folder, &kinds, "*.png");
        std::vector<wxString> subFolders;
        for (const wxString& file : kinds) {
            const wxString parent = wxFileName(file).GetDirs().Last();
            if (std::find(subFolders.begin(), subFolders.end(), parent) == subFolders.end())
                subFolders.push_back(parent);
        }
        std::sort(subFolders.begin(), subFolders.end());
        ASSERT_EQ(subFolders.size(), 2u) << mode.key;
        // Position matters: entry 0 belongs to the first sub-folder by name, entry 1 to the
        // second. Renaming a sub-folder so that the sort order flips would compare covers with
        // page templates.
        const std::pair<wxString, const std::set<wxString>*> kindsInOrder[] = {{"CoverTemplates", &covers},
                                                                               {"Templates", &pages}};
        for (size_t kind = 0; kind < 2; ++kind) {
            const std::vector<wxString> names =
                PictureNames(skin::GraphicsFolder() + folder + "/" + subFolders[kind]);
            EXPECT_GE(names.size(), 2u) << mode.key << " " << subFolders[kind];
            for (const wxString& name : names) {
                // One direction only: a picture needs a template, but a template without a picture
                // passes, apart from the default one checked below.
                EXPECT_EQ(kindsInOrder[kind].second->count(name), 1u) << mode.key << " " << name;
                EXPECT_TRUE(skin::LoadGraphic(folder + "/" + subFolders[kind] + "/" + name + ".png").IsOk()) << name;
            }
            const wxXmlNode* section = skin::Child(templates.GetRoot(), kindsInOrder[kind].first);
            const wxXmlNode* fallback = skin::Child(section, mode.defaultName);
            ASSERT_NE(fallback, nullptr) << mode.key;
            EXPECT_NE(std::find(names.begin(), names.end(), fallback->GetAttribute("name")), names.end())
                << mode.key << " " << fallback->GetAttribute("name");
        }
    }

    // Frames: the no-frame picture first, then frame pictures of a corner
    // and an edge side by side, clear inside.
    const wxString frames = config->Read("/Paths/StoryFrames");
    ASSERT_FALSE(frames.empty());
    const std::vector<wxString> names = PictureNames(skin::GraphicsFolder() + frames);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "A_noframe");
    for (size_t i = 1; i < names.size(); ++i) {
        const wxImage frame = skin::LoadGraphic(frames + "/" + names[i] + ".png");
        ASSERT_TRUE(frame.IsOk()) << names[i];
        EXPECT_EQ(frame.GetWidth(), 2 * frame.GetHeight()) << names[i];
        ASSERT_TRUE(frame.HasAlpha()) << names[i];
        // For a picture of 80 by 40, (79, 39) must be clear and (20, 5) opaque: the far corner of
        // the right half, and a point near the top in the middle of the left half.
        EXPECT_EQ(frame.GetAlpha(frame.GetWidth() - 1, frame.GetHeight() - 1), 0) << names[i];
        EXPECT_EQ(frame.GetAlpha(frame.GetWidth() / 4, frame.GetHeight() / 8), 255) << names[i];
    }
}

TEST(InstalledConfig, ApplicationIconIsAPngOfTheGraphicsFolder)
{
    auto config = OpenInstalled();
    const wxString name = config->Read("/IconName");
    ASSERT_TRUE(name.Lower().EndsWith(".png")) << name;
    wxImage icon;
    // The type is given, so the content must decode as PNG; the extension alone would not prove
    // it.
    ASSERT_TRUE(icon.LoadFile(skin::GraphicsFolder() + name, wxBITMAP_TYPE_PNG)) << name;
    EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
    EXPECT_GE(icon.GetWidth(), 48);
    EXPECT_TRUE(icon.HasAlpha());
}

TEST(InstalledConfig, CarriesOnlyTheUsersOwnSettingsToANewVersion)
{
    // The list ends at the first missing number, so it has no gaps; an
    // entry such as "/Version" or "/Paths/Graphics" would undo an upgrade.
    auto config = OpenInstalled();
    // GetNumberOfEntries counts the current group only, so the path moves there for the count and
    // back to the root afterwards.
    config->SetPath("/UserEntries");
    const size_t count = config->GetNumberOfEntries();
    config->SetPath("/");
    ASSERT_GT(count, 5u);
    const std::set<wxString> forbidden = {"/Version", "/AppName", "/UserEntries", "/Paths", "/IconName", "/Security"};
    // The installed folders are the program's; the disc tools' folder is the user's.
    const std::set<wxString> usersOwnPaths = {"/Paths/CDTools"};
    // Counting up to the entry total exposes a gap: with entries 1, 2 and 4 the count is 3, and
    // reading number 3 comes back empty.
    for (size_t n = 1; n <= count; ++n) {
        const wxString entry = config->Read(wxString::Format("/UserEntries/%zu", n));
        ASSERT_FALSE(entry.empty()) << "entry " << n << " breaks the list";
        EXPECT_TRUE(entry.StartsWith("/")) << entry;
        if (usersOwnPaths.count(entry))
            continue;
        // The added slash limits the match to whole path parts: "/Paths" covers "/Paths/Graphics"
        // but not "/PathsOld".
        for (const wxString& key : forbidden)
            EXPECT_FALSE(entry == key || entry.StartsWith(key + "/")) << entry;
    }
    EXPECT_EQ(config->Read("/UserEntries/1"), "/Locale");
}

TEST(InstalledConfig, CarriesEveryGroupHoldingTheUsersData)
{
    // Each group the program fills with what the user set or earned (window
    // place, network limits, own service keys) goes to the next version whole.
    auto config = OpenInstalled();
    std::set<wxString> listed;
    for (int n = 1;; ++n) {
        const wxString entry = config->Read(wxString::Format("/UserEntries/%d", n));
        if (entry.empty())
            break;
        listed.insert(entry);
    }
    // The group itself has to be listed; a single entry below it, such as "/Network/Limit", would
    // not count.
    for (const char* group : {"/FramePosition", "/Network", "/APIKeys"})
        EXPECT_EQ(listed.count(group), 1u) << group;
}

TEST(InstalledConfig, HelpTopicsOpenPagesOfTheHtmlFolder)
{
    auto config = OpenInstalled();
    for (const char* topic : {"Help", "License", "TechSupport", "Tour"}) {
        const wxString address = config->Read(wxString("/WebHelp/") + topic);
        ASSERT_TRUE(address.StartsWith("%%HTMLFOLDER%%/")) << topic << ": " << address;
        // "%%HTMLFOLDER%%/" is 15 characters long, so "%%HTMLFOLDER%%/help.html#tour" leaves
        // "help.html".
        const wxString page = address.Mid(15).BeforeFirst('#');
        EXPECT_TRUE(wxFileName::FileExists(skin::GraphicsFolder() + "html/" + page)) << topic << ": " << page;
    }
}

TEST(InstalledConfig, FirstStartOpensMaximisedInTheOfferedLanguage)
{
    auto config = OpenInstalled();
    // The name could exist as a group or as an entry, and HasGroup sees only the first, so both
    // are ruled out.
    EXPECT_FALSE(config->HasGroup("/FramePosition"));
    EXPECT_FALSE(config->HasEntry("/FramePosition"));
    EXPECT_EQ(config->Read("/Languages/0/Canonical"), config->Read("/Locale"));
    EXPECT_FALSE(config->Read("/Languages/0/Description").empty());
}

} // namespace
