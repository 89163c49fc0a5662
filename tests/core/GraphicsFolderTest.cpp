// Graphics lookup with language sub-folders, the missing-file message and
// the application icon.

#include "core/GraphicsFolder.h"
#include "core/ProgramFolders.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <vector>

namespace {

class GraphicsFolderTest : public ::testing::Test
{
protected:
    // Points the setting at a folder inside m_dir without creating it. Tests that need the folder
    // itself make it, or put files into it.
    void SetUp() override
    {
        // Configured folders are relative to the program's folder.
        wxFileName graphics = wxFileName::DirName(m_dir.Path() + wxS("/graphics"));
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    }

    wxString Graphics(const wxString& relative) const { return m_dir.Path() + wxS("/graphics/") + relative; }
    // Writes the relative path as the file's content. Inside a helper, a failing ASSERT ends only
    // the helper and not the test.
    void Put(const wxString& relative) const { ASSERT_TRUE(test::WriteTextFile(Graphics(relative), relative)); }

    test::TempDir m_dir;
    test::ScopedConfig m_config;
    GraphicsFolder m_folder;
};

TEST_F(GraphicsFolderTest, FolderIsTheConfiguredOneMadeAbsolute)
{
    wxFileName::Mkdir(Graphics(wxString()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_EQ(GetGraphicsFolder(), m_dir.Path() + wxS("/graphics/"));
    m_config->Write(wxS("/Paths/Graphics"), wxS("skin/"));
    // A relative setting is resolved against the program's folder, and a changed setting shows at
    // the next call.
    EXPECT_EQ(GetGraphicsFolder(), GetProgramFolderPath(wxS("skin/")));
}

TEST_F(GraphicsFolderTest, LanguageFolderIsChosenByFullNameThenTwoLetters)
{
    struct Case
    {
        std::vector<const char*> folders;
        const char* expected;
    };
    // For fr_FR the full name is tried in both places before the two letters: html/fr_FR wins
    // although a plain fr folder exists beside html. Folders for another language leave the choice
    // empty.
    const Case cases[] = {
        {{"html/fr"}, "fr"},              // a skin may translate its pages only
        {{"fr"}, "fr"},
        {{"fr_FR", "fr"}, "fr_FR"},
        {{"html/fr_FR", "fr"}, "fr_FR"},
        {{"de", "html/de"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so language folders made for one do not influence the next.
        test::TempDir dir;
        wxFileName graphics = wxFileName::DirName(dir.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        for (const char* folder : c.folders)
            wxFileName::Mkdir(dir.Path() + wxS("/") + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The same object serves all cases, and the last two expect an empty language after
        // earlier ones chose fr_FR, so an old choice must not survive this call.
        m_folder.SetLanguage(wxS("fr_FR"));
        EXPECT_EQ(m_folder.GetLanguage(), wxString(c.expected)) << (c.folders.empty() ? "none" : c.folders[0]);
    }
}

TEST_F(GraphicsFolderTest, TranslatedFileIsPreferredAndTheDefaultFillsIn)
{
    // a.png exists in three places and b.png only in the untranslated html folder, so each lookup
    // below has exactly one right answer.
    Put(wxS("html/fr/a.png"));
    Put(wxS("html/a.png"));
    Put(wxS("html/b.png"));
    Put(wxS("a.png"));
    m_folder.SetLanguage(wxS("fr_FR"));
    ASSERT_EQ(m_folder.GetLanguage(), wxS("fr"));

    test::RecordingUserInterface ui;
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("a.png"), wxS("html")), Graphics(wxS("html/fr/a.png")));
    // The lookup is checked, yet nobody is told, because the untranslated file exists.
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("b.png"), wxS("html"), true), Graphics(wxS("html/b.png")));
    // The language folder sits inside the sub-folder, never beside it.
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("a.png")), Graphics(wxS("a.png")));
    // Without the check a missing file still has its path, and nobody is told.
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("gone.png"), wxS("html")), Graphics(wxS("html/gone.png")));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GraphicsFolderTest, MissingFileIsReportedOncePerCheckedLookup)
{
    Put(wxS("a.png"));
    test::RecordingUserInterface ui;
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("gone.png"), wxS("html"), true), wxString());
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names the default location in html, and the caller gets an empty path.
    EXPECT_EQ(ui.messages[0].text, wxS("Graphics file not found:\n") + Graphics(wxS("html/gone.png")));
    EXPECT_EQ(ui.messages[0].caption, wxS("Message"));
    // The style is a set of flags, so only the OK bit is tested.
    EXPECT_TRUE(ui.messages[0].style & wxOK);

    // The missing file is reported again: a second checked lookup brings a second message.
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("gone.png"), wxString(), true), wxString());
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(GraphicsFolderTest, GraphicsPathPrefersTheLanguageFolder)
{
    Put(wxS("de/Stories/page.xml"));
    Put(wxS("Stories/page.xml"));
    Put(wxS("Stories/other.xml"));
    // No folder exists for de_AT, so the two letters decide.
    m_folder.SetLanguage(wxS("de_AT"));
    ASSERT_EQ(m_folder.GetLanguage(), wxS("de"));

    EXPECT_EQ(m_folder.GetGraphicsPath(wxS("Stories/page.xml"), false), Graphics(wxS("de/Stories/page.xml")));
    EXPECT_EQ(m_folder.GetGraphicsPath(wxS("Stories/other.xml"), false), Graphics(wxS("Stories/other.xml")));
    EXPECT_EQ(m_folder.GetGraphicsPath(wxS("Stories"), true), Graphics(wxS("de/Stories")));
    // Templates exists in neither place, and the path in the default folder is returned all the
    // same. The second argument is true where a folder is asked for and false for a file.
    EXPECT_EQ(m_folder.GetGraphicsPath(wxS("Templates"), true), Graphics(wxS("Templates")));
}

TEST_F(GraphicsFolderTest, InstancePointerIsWhatTheApplicationPublished)
{
    SetGraphicsFolderInstance(&m_folder);
    EXPECT_EQ(GetGraphicsFolderInstance(), &m_folder);
    // The published pointer refers to a member of this fixture and would dangle once the test
    // ends.
    SetGraphicsFolderInstance(nullptr);
}

// A folder given for the run serves every lookup of the published instance,
// whatever the settings then say, and leaves the setting as it was.
TEST_F(GraphicsFolderTest, AFolderForTheRunServesInPlaceOfTheSetting)
{
    wxFileName::Mkdir(Graphics(wxString()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString setting = m_config->Read(wxS("/Paths/Graphics"));
    // A relative folder, resolved against the program's folder just as the setting is.
    m_folder.SetFolderForRun(wxS("skin"));
    EXPECT_EQ(m_config->Read(wxS("/Paths/Graphics")), setting);
    EXPECT_EQ(GetGraphicsFolder(), m_dir.Path() + wxS("/graphics/"));  // not published: the setting serves
    SetGraphicsFolderInstance(&m_folder);
    EXPECT_EQ(GetGraphicsFolder(), GetProgramFolderPath(wxS("skin/")));
    EXPECT_EQ(m_folder.FindGraphicsFile(wxS("a.png")), GetProgramFolderPath(wxS("skin/a.png")));
    // Changing the setting while the instance is published has no effect on the lookup, but the
    // new value serves as soon as the instance is withdrawn below.
    m_config->Write(wxS("/Paths/Graphics"), wxS("other"));
    EXPECT_EQ(GetGraphicsFolder(), GetProgramFolderPath(wxS("skin/")));
    SetGraphicsFolderInstance(nullptr);
    EXPECT_EQ(GetGraphicsFolder(), GetProgramFolderPath(wxS("other/")));
    m_config->Write(wxS("/Paths/Graphics"), setting);
}

// Adds nothing to the fixture; it only gives the icon test a suite name of its own, by which it
// can be selected or left out.
class GraphicsFolderGui : public GraphicsFolderTest
{
};

TEST_F(GraphicsFolderGui, ApplicationIconIsThePngNamedInTheSettings)
{
    wxFileName::Mkdir(Graphics(wxString()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The two icons differ in width, 32 and 16, so the width alone tells which file was loaded.
    ASSERT_TRUE(wxImage(32, 24).SaveFile(Graphics(wxS("ZoltManger.png")), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(wxImage(16, 16).SaveFile(Graphics(wxS("Other.png")), wxBITMAP_TYPE_PNG));

    m_folder.LoadAppIcon();  // the default name
    ASSERT_TRUE(m_folder.GetAppIcon().IsOk());
    EXPECT_EQ(m_folder.GetAppIcon().GetWidth(), 32);

    m_config->Write(wxS("/IconName"), wxS("Other"));
    m_folder.LoadAppIcon();
    EXPECT_EQ(m_folder.GetAppIcon().GetWidth(), 16);

    // A new object is needed because m_folder still holds the 16-pixel icon, which would hide a
    // failed load.
    GraphicsFolder fresh;
    m_config->Write(wxS("/IconName"), wxS("Missing"));
    test::RecordingUserInterface ui;
    fresh.LoadAppIcon();
    EXPECT_FALSE(fresh.GetAppIcon().IsOk());
    // Unlike a checked graphics lookup, a missing icon brings no message.
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
