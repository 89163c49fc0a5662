// The locale and the program's message catalog.

#include "app/ProgramLocale.h"
#include "tests/app/RecordingLog.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

#include <memory>

namespace {

// A compiled catalog "ZoltTest" for French under <root>/fr/LC_MESSAGES.
void MakeFrenchCatalog(const test::TempDir& root)
{
    // The entry with the empty msgid is the catalog's header. Its charset tells the reader how the
    // translated bytes are encoded.
    const wxString po = root.File(wxS("ZoltTest.po"));
    ASSERT_TRUE(test::WriteTextFile(po, wxS("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                            "msgid \"Message\"\nmsgstr \"Message traduit\"\n")));
    ASSERT_TRUE(wxFileName::Mkdir(root.Path() + wxS("/fr/LC_MESSAGES"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The quotes keep each path one shell argument, even with spaces in it. Exit code 0 means that
    // msgfmt wrote the compiled file.
    ASSERT_EQ(test::RunShell(wxS("msgfmt -o '") + root.Path() + wxS("/fr/LC_MESSAGES/ZoltTest.mo") + wxS("' '") + po +
                             wxS("'")),
              0);
}

TEST(ProgramLocale, CatalogIsFoundUnderTheLookupPrefixWhateverTheSystemHas)
{
    test::TempDir languages;
    MakeFrenchCatalog(languages);
    // Must come before the locale is created, since catalogs are searched for under the prefixes
    // known at that moment.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(languages.Path());

    // Only a plain "fr" folder exists, so "fr_FR" and the made-up "fr_XX" must both fall back to
    // the language part.
    const char* const names[] = {"fr_FR", "fr", "fr_XX"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        test::RecordingLog log;
        std::unique_ptr<wxLocale> locale(CreateLocale(wxString(name), wxS("ZoltTest")));
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(wxGetTranslation(wxS("Message")), wxS("Message traduit"));
        // The streamed text is evaluated only on failure, so records[0] is not touched while the
        // list is empty.
        EXPECT_TRUE(log.records.empty()) << log.records[0].text;
    }
    // Each round's locale is gone by now, and its translation with it.
    EXPECT_EQ(wxGetTranslation(wxS("Message")), wxS("Message"));
}

TEST(ProgramLocale, UnknownOrUncataloguedLanguageLeavesTextsAsTheyAre)
{
    // The first name is no known language; the other two are real, but have no ZoltTest catalog.
    for (const char* name : {"xx_YY", "en_US", "de_DE"}) {
        SCOPED_TRACE(name);
        test::RecordingLog log;
        std::unique_ptr<wxLocale> locale(CreateLocale(wxString(name), wxS("ZoltTest")));
        // Even an unknown name has to give an object, not null.
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(wxGetTranslation(wxS("Message")), wxS("Message"));
        EXPECT_TRUE(log.records.empty()) << log.records[0].text;
    }
}

} // namespace
