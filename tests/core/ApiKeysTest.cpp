// Web-service keys from the configuration, and the program's version text.

#include "core/ApiKeys.h"
#include "core/Version.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/ffile.h>

#include <memory>

namespace {

// A configuration file of its own, installed as the process configuration
// the way the program installs the user's Config.txt.
class ApiKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_file = m_dir.File(wxS("Config.txt"));
        // The file must be complete before wxFileConfig reads it below; the temporary wxFFile
        // closes it at the end of the statement. The blanks and tabs around the values are there
        // for the trimming test.
        wxFFile(m_file, wxS("w")).Write(wxS("[APIKeys]\nFBApiKey=  abc  \nFlickrSecret=\tsecret value\t\n"
                                            "[Facebook]\nLogin=someone\n"));
        m_config = new wxFileConfig(wxS("ZoltManager"), wxEmptyString, m_file, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
        // With this on, a read that passes a default for a missing entry also stores that default,
        // so a careless lookup would leave a trace the tests can see.
        m_config->SetRecordDefaults(true);
        m_previous = wxConfigBase::Set(m_config);
    }

    void TearDown() override
    {
        // The previous configuration goes back first, so the global pointer never refers to a
        // deleted object. The folder, a member, outlives this.
        wxConfigBase::Set(m_previous);
        delete m_config;
    }

    wxString FileText()
    {
        // Entries still held in memory reach the file first, so the text shows them as well.
        m_config->Flush();
        wxString text;
        wxFFile(m_file, wxS("r")).ReadAll(&text);
        return text;
    }

    test::TempDir m_dir;
    wxString m_file;
    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
};

TEST_F(ApiKeysTest, ValuesAreTrimmedAndTheCurrentGroupStays)
{
    // Starts in another group: a lookup that moved to its own group and stayed there would change
    // the path and make the relative read of Login fail.
    m_config->SetPath(wxS("/Facebook"));

    EXPECT_EQ(GetApiKey(wxS("FBApiKey")), wxS("abc"));
    EXPECT_EQ(GetApiKey(wxS("FlickrSecret")), wxS("secret value"));

    EXPECT_EQ(m_config->GetPath(), wxS("/Facebook"));
    EXPECT_EQ(m_config->Read(wxS("Login"), wxString()), wxS("someone"));
}

TEST_F(ApiKeysTest, MissingKeyIsEmptyAndWritesNothing)
{
    const wxString before = FileText();
    EXPECT_EQ(GetApiKey(wxS("GoogleClientSecret")), wxString());
    EXPECT_FALSE(m_config->HasEntry(wxS("/APIKeys/GoogleClientSecret")));
    EXPECT_EQ(FileText(), before);
}

TEST_F(ApiKeysTest, ServiceAddressesAreTrimmedOfBlanksAndTrailingSlashes)
{
    m_config->Write(wxS("/ServiceURLs/BrandSite"), wxS(" https://brand.example/app// "));
    m_config->Write(wxS("/ServiceURLs/Empty"), wxString());
    // Taken after the two writes, so a difference later can only come from the lookups.
    const wxString before = FileText();
    EXPECT_EQ(GetServiceUrl(wxS("BrandSite")), wxS("https://brand.example/app"));
    EXPECT_EQ(GetServiceUrl(wxS("Empty")), wxString());
    EXPECT_EQ(GetServiceUrl(wxS("Missing")), wxString());
    EXPECT_EQ(FileText(), before);
}

TEST(ApiKeysNoConfig, NoConfigurationGivesEmptyAndCreatesNone)
{
    wxConfigBase* previous = wxConfigBase::Set(nullptr);
    EXPECT_EQ(GetApiKey(wxS("FBApiKey")), wxString());
    // Get(false) does not create a configuration on demand, so null here shows that the lookup
    // created none either.
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    wxConfigBase::Set(previous);
}

TEST(Version, VersionText)
{
    EXPECT_EQ(GetVersionString(), wxS("1.9.44"));
}

} // namespace
