// The skin document: loading, lookups and the plain readers; the language
// table beside it.

#include "ui/AppState.h"
#include "ui/ControlsDocument.h"
#include "ui/LanguageChoices.h"
#include "core/ProgramFolders.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/intl.h>

#include <array>
#include <functional>

namespace {

// A small skin made of the odd inputs the readers must cope with: repeated keys and containers,
// missing attributes, numbers with letters or a leading space, items without an ID and an element
// name outside ASCII. The expected values in the tests below are tied to this text, so the two
// change together. It has to be converted with FromUTF8 because of that last name.
const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <StringResources>
    <String Key="AppTitle" Name="Zolt Manager"/>
    <Other Key="Other" Name="not a String"/>
    <String Key="NoName"/>
    <String Key="AppTitle" Name="second, never seen"/>
  </StringResources>
  <Dialogs>
    <Spacing Value="12abc"/>
    <Letters Value="abc"/>
    <Signed Value=" -7"/>
    <NoValue/>
    <MinSize Width="320" Height="200"/>
  </Dialogs>
  <Dialogs>
    <Later Value="5"/>
  </Dialogs>
  <Frame>
    <MediaTypeTool>
      <Label Text="no id"/>
      <Item ID="0" Name="first with an id"/>
      <Item ID="3"/>
    </MediaTypeTool>
  </Frame>
  <EditEffects>
    <Effect Name="Sepia"/>
    <Effect Name=""/>
    <Other Name="Skip"/>
    <Effect Name="Blur"/>
  </EditEffects>
  <Tools><Separator/></Tools>
  <SupportsDLNA/>
  <IgnoreBlankCD Value="0"/>
  <Ünïcode Value="3"/>
</Skin>
)";

// Reads the installed Config.txt through a separate object that uses this local file alone, so the
// test's own configuration is not touched. A missing key gives an empty string.
wxString ReadInstalledSetting(const wxString& key)
{
    wxFileConfig installed(wxString(), wxString(), test::RuntimeDir() + wxS("/Config.txt"), wxString(),
                           wxCONFIG_USE_LOCAL_FILE);
    return installed.Read(key, wxString());
}

// LoadSkin writes Controls.xml into a temporary folder, which SetUp has named as the graphics
// folder, and Load finds it through that setting. Members are destroyed in reverse order, so the
// document goes before the configuration and the folder.
class ControlsDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Configured folders are relative to the program's folder.
        wxFileName graphics = wxFileName::DirName(m_dir.Path());
        // With the program in /opt/app and the test folder /tmp/x, this gives ../../tmp/x.
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    }

    bool LoadSkin(const wxString& text)
    {
        if (!test::WriteTextFile(m_dir.File(wxS("Controls.xml")), text))
            return false;
        // Silences the toolkit's log until the function returns, so the broken skins loaded on
        // purpose do not report their parse errors.
        wxLogNull quiet;
        return m_document.Load();
    }

    test::TempDir m_dir;
    test::ScopedConfig m_config;
    ControlsDocument m_document;
};

TEST_F(ControlsDocumentTest, ReadersOfALoadedSkin)
{
    ASSERT_TRUE(LoadSkin(wxString::FromUTF8(SKIN)));
    EXPECT_TRUE(m_document.IsLoaded());
    EXPECT_EQ(GetControlsDocument(), &m_document);

    struct StringCase
    {
        const char* key;
        const char* expected;
    };
    // The first of two equal keys wins. The key itself is the answer when it is unknown, when its
    // element is not a String, or when it has no Name.
    for (const StringCase& c : std::initializer_list<StringCase>{{"AppTitle", "Zolt Manager"},
                                                                 {"Other", "Other"},
                                                                 {"NoName", "NoName"},
                                                                 {"Missing", "Missing"}})
        EXPECT_EQ(m_document.GetString(c.key), c.expected) << c.key;

    struct ValueCase
    {
        const char* container;
        const char* element;
        int expected;
    };
    // Leading digits count and the rest is dropped, so "12abc" gives 12; text without a number
    // gives 0. An empty element name reads the container's own Value, here 3.
    for (const ValueCase& c : std::initializer_list<ValueCase>{{"Dialogs", "Spacing", 12},
                                                               {"Dialogs", "Letters", 0},
                                                               {"Dialogs", "Signed", -7},
                                                               {"Dialogs", "NoValue", 0},
                                                               {"Dialogs", "Later", 0},  // second container unseen
                                                               {"Frame", "Spacing", 0},
                                                               {"Nowhere", "Spacing", 0},
                                                               {"Ünïcode", "", 3}})
        EXPECT_EQ(m_document.GetValue(wxString::FromUTF8(c.container), c.element), c.expected)
            << c.container << "/" << c.element;

    // The window may be null when only the size is wanted.
    EXPECT_EQ(m_document.GetMinSize(nullptr, wxS("Dialogs")), wxSize(320, 200));
    EXPECT_EQ(m_document.GetMinSize(nullptr, wxS("Frame")), wxSize(0, 0));

    EXPECT_TRUE(m_document.SupportsDLNA());
    EXPECT_TRUE(m_document.IgnoreBlankCD());  // presence alone counts
    EXPECT_FALSE(m_document.DontCreatePlaylists());

    wxArrayString effects;
    effects.Add(wxS("kept"));
    // Names are appended to what the list already holds, in document order; an empty name and
    // elements other than Effect are passed over.
    EXPECT_TRUE(m_document.GetEditEffects(effects));
    EXPECT_EQ(effects, wxArrayString(3, std::array<wxString, 3>{wxS("kept"), wxS("Sepia"), wxS("Blur")}.data()));

    int id = -1;
    wxXmlNode* tool = m_document.GetMediaTypeToolId(id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetAttribute(wxS("Name")), wxS("first with an id"));
    // ID="0" gives 5999, which is also what a failed lookup leaves in id. The returned node, not
    // the number, tells whether an item was found.
    EXPECT_EQ(id, 5999);

    EXPECT_EQ(ControlsDocument::FindItemId(m_document.FindContainer(wxS("Tools")), id), nullptr);
    EXPECT_EQ(id, 5999);
    EXPECT_EQ(m_document.FindContainer(wxS("Frame"), wxS("Missing")), nullptr);
    EXPECT_EQ(m_document.FindContainer(wxS("Dialogs"), wxS("Later")), nullptr);
}

// The cases share one document and run in this order: the second needs Controls.xml not to exist
// yet, so it must come before those that write it. The last one proves that a failed reload drops
// the earlier skin rather than going on answering from it.
TEST_F(ControlsDocumentTest, DocumentThatDidNotLoadAnswersEverythingAsMissing)
{
    // Never loaded, missing file, broken file, a skin that worked once and then broke.
    const std::function<bool()> loads[] = {
        [] { return false; },
        [this] { return m_document.Load(); },
        [this] { return LoadSkin(wxS("<Skin><Dialogs>")); },
        [this] { return LoadSkin(wxString::FromUTF8(SKIN)) && LoadSkin(wxS("not xml")); },
    };
    for (size_t i = 0; i < std::size(loads); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(loads[i]());
        EXPECT_FALSE(m_document.IsLoaded());
        EXPECT_EQ(m_document.FindContainer(wxS("Dialogs")), nullptr);
        EXPECT_EQ(m_document.GetString(wxS("AppTitle")), wxS("AppTitle"));
        EXPECT_EQ(m_document.GetValue(wxS("Dialogs"), wxS("Spacing")), 0);
        EXPECT_EQ(m_document.GetMinSize(nullptr, wxS("Dialogs")), wxSize(0, 0));
        EXPECT_FALSE(m_document.SupportsDLNA());
        EXPECT_FALSE(m_document.IgnoreBlankCD());
        EXPECT_FALSE(m_document.DontCreatePlaylists());
        wxArrayString effects;
        EXPECT_FALSE(m_document.GetEditEffects(effects));
        EXPECT_TRUE(effects.empty());
        int id = -1;
        EXPECT_EQ(m_document.GetMediaTypeToolId(id), nullptr);
        // The id is written even when there is no document: it started as -1.
        EXPECT_EQ(id, 5999);
    }
}

// Loading succeeds here, so these fallbacks come from the missing sections and not from a missing
// document.
TEST_F(ControlsDocumentTest, SkinWithoutStringsAnswersTheKey)
{
    ASSERT_TRUE(LoadSkin(wxS("<Skin><Dialogs/></Skin>")));
    EXPECT_EQ(m_document.GetString(wxS("AppTitle")), wxS("AppTitle"));
    wxArrayString effects;
    EXPECT_FALSE(m_document.GetEditEffects(effects));
}

TEST(ControlsDocument, ShippedSkinLoadsFromTheInstalledGraphicsFolder)
{
    test::ScopedConfig config;
    // Copies the installed folder setting into the test's configuration, so that Load looks where
    // the installed program would.
    config->Write(wxS("/Paths/Graphics"), ReadInstalledSetting(wxS("/Paths/Graphics")));
    ControlsDocument document;
    ASSERT_TRUE(document.Load());
    int id = 0;
    EXPECT_NE(document.GetMediaTypeToolId(id), nullptr);
    EXPECT_EQ(id, 6108);  // photos
    EXPECT_NE(document.FindContainer(wxS("Dialogs")), nullptr);
}

using ControlsDocumentGui = ControlsDocumentTest;

// The window starts with a minimum of its own, 10 x 20, to show that a container without MinSize
// leaves it alone, while one with MinSize replaces it.
TEST_F(ControlsDocumentGui, MinSizeIsGivenToTheWindow)
{
    ASSERT_TRUE(LoadSkin(wxString::FromUTF8(SKIN)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("skin"));
    frame->SetMinSize(wxSize(10, 20));
    EXPECT_EQ(m_document.GetMinSize(frame, wxS("Frame")), wxSize(0, 0));
    EXPECT_EQ(frame->GetMinSize(), wxSize(10, 20));
    EXPECT_EQ(m_document.GetMinSize(frame, wxS("Dialogs")), wxSize(320, 200));
    EXPECT_EQ(frame->GetMinSize(), wxSize(320, 200));
    frame->Destroy();
}

// The inner block ends both objects' lives, so the checks after it see that their destructors
// withdrew the global pointers.
TEST(ControlsDocument, PublishedWhileItLives)
{
    {
        ControlsDocument document;
        AppState state;
        EXPECT_EQ(GetControlsDocument(), &document);
        EXPECT_EQ(GetAppState(), &state);
        EXPECT_EQ(state.GetToolWindowCount(), 0);
    }
    EXPECT_EQ(GetControlsDocument(), nullptr);
    EXPECT_EQ(GetAppState(), nullptr);
}

// A code packs two letters, the first in the high byte: 'e' is 0x65 and 'n' is 0x6E, which gives
// 0x656E. Regional variants share their language's code, and German and the unknown language fall
// back to English.
TEST(LanguageChoices, CodesOfSystemLanguages)
{
    const int en = 'e' * 256 + 'n';
    EXPECT_EQ(en, 0x656E);
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_ENGLISH), en);
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_ENGLISH_UK), en);
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_JAPANESE), 'j' * 256 + 'a');
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_KOREAN), 'k' * 256 + 'o');
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_GERMAN), en);
    EXPECT_EQ(GetLanguageCode(wxLANGUAGE_UNKNOWN), en);
}

// The lists start with stale entries to show that they are replaced, not extended. The result is
// the index of the current code, 2 for Korean, or 0 when the code is not in the table, as for 'f',
// 'r'.
TEST(LanguageChoices, ChoicesAreTheTableWithTheCurrentOneSelected)
{
    wxArrayString names;
    wxArrayInt codes;
    names.Add(wxS("stale"));
    codes.Add(1);
    EXPECT_EQ(FillLanguageChoices(names, codes, 'k' * 256 + 'o'), 2);
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(names[0], wxLocale::GetLanguageName(wxLANGUAGE_ENGLISH));
    EXPECT_EQ(codes[1], 'j' * 256 + 'a');
    EXPECT_EQ(FillLanguageChoices(names, codes, 'f' * 256 + 'r'), 0);
    EXPECT_EQ(names.size(), 3u);
}

} // namespace
