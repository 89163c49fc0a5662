// Installing the user's copy of the settings: first start, version changes
// with carried entries, failures, the search language and the installer's
// record.

#include "app/UserConfiguration.h"
#include "core/SettingsFile.h"
#include "tests/app/RecordingLog.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/memconf.h>
#include <wx/tokenzr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const wxString VERSION = wxS("1.9.44");

// Holds neither a Version nor a [UserEntries] group. The tests rely on both gaps: a version found
// later was added by the install, and a carry list found later was left over from the user's old
// file.
const char* const INSTALLED =
    "; shipped settings\n"
    "AppName=ZoltManager\n"
    "Catalog=ZoltManager\n"
    "Locale=en_US\n"
    "[FramePosition]\n"
    "x=10\n"
    "[Security]\n"
    "PasswordKey=ABCDEFGHIJKLMNOP\n";

// A file that cannot be opened gives empty text, so a comparison with real content fails instead
// of crashing.
wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Gives only the permission bits, without the file type, or -1 when there is no such file.
int FileMode(const wxString& path)
{
    struct stat info;
    return ::stat(path.fn_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Each test gets a folder of its own, with the installed file already in place and no user file.
// What the user has beforehand is up to the test.
class UserConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::WriteTextFile(m_installed, INSTALLED)); }

    std::unique_ptr<wxFileConfig> Install() { return InstallUserConfiguration(m_installed, m_user, VERSION); }
    // Reads the file anew instead of asking the running configuration, so it sees only what has
    // reached the disk. The fallback text tells a missing entry from an empty one.
    wxString Value(const wxString& key) { return ReadConfigFile(m_user)->Read(key, wxS("<missing>")); }

    // Must stay ahead of the two paths: members are initialized in order of declaration, and both
    // paths are built from this folder.
    test::TempDir m_dir;
    wxString m_installed = m_dir.Path() + wxS("/program/Config.txt");
    wxString m_user = m_dir.Path() + wxS("/user/Config.txt");
};

TEST_F(UserConfigurationTest, FirstStartCopiesTheInstalledFileAndAddsTheVersion)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/user")));
    {
        std::unique_ptr<wxFileConfig> config = Install();
        // In place before the run ends, private to the user.
        EXPECT_EQ(Value(wxS("/Version")), VERSION);
        EXPECT_EQ(FileMode(m_user), 0600);
        // Defaults read during the run are written back; reads without one are not.
        EXPECT_EQ(config->Read(wxS("/LogToFile"), 0L), 0);
        wxString unset;
        // This form of Read has no default to record; it only reports that the entry is missing.
        EXPECT_FALSE(config->Read(wxS("/Unset"), &unset));
        // As the end of the run writes it.
        EXPECT_TRUE(dynamic_cast<SettingsFile&>(*config).Store());
    }
    const wxString text = ReadText(m_user);
    // The installed lines, comment included, stay as they were and in order.
    size_t from = 0;
    // Each search starts where the last match ended, so lines that were swapped are not found. A
    // first line of 18 characters found at 0 makes the next search start at 18.
    for (const wxString& line : wxStringTokenize(INSTALLED, wxS("\n"))) {
        const size_t at = text.find(line + wxS("\n"), from);
        ASSERT_NE(at, wxString::npos) << line;
        from = at + line.length();
    }
    EXPECT_EQ(Value(wxS("/LogToFile")), wxS("0"));
    EXPECT_EQ(Value(wxS("/Unset")), wxS("<missing>"));
    // Storing must not widen the permissions again, even if it writes a new file.
    EXPECT_EQ(FileMode(m_user), 0600);
}

TEST_F(UserConfigurationTest, SameVersionKeepsTheUsersFile)
{
    // Differs from the installed file in Catalog and PasswordKey, so an entry taken from there
    // would show.
    const wxString mine = wxS("Version=1.9.44\nCatalog=Mine\n[Security]\nPasswordKey=OWN\n");
    ASSERT_TRUE(test::WriteTextFile(m_user, mine));
    // Destroys the configuration at once, so whatever it writes on its way out is in the file
    // before the comparison.
    Install().reset();
    EXPECT_EQ(ReadText(m_user), mine);
}

TEST_F(UserConfigurationTest, AFileAtTheLimitsIsTheUsers)
{
    wxString mine = wxS("Version=1.9.44\n");
    for (size_t line = 2; line <= MAX_CONFIG_LINES; ++line)
        mine << wxS("K") << line << wxS("=v\n");
    ASSERT_TRUE(test::WriteTextFile(m_user, mine));
    test::RecordingUserInterface ui;
    const std::unique_ptr<wxFileConfig> config = Install();
    EXPECT_TRUE(ui.messages.empty());
    // The last key is readable, so the file was taken to its end and not cut short.
    EXPECT_EQ(config->Read(wxString::Format(wxS("/K%zu"), MAX_CONFIG_LINES), wxString()), wxS("v"));
}

// UTF-8 text, with a byte order mark or without, is read as it is and
// written back as it was read.
TEST_F(UserConfigurationTest, Utf8TextKeepsEveryCharacter)
{
    // The escapes are the UTF-8 bytes of two accented letters and a Greek one, which no
    // single-byte reading would give back correctly.
    const std::string mine = "Version=1.9.44\nFolder=/home/\xC3\xA9t\xC3\xA9 \xCE\xB6\n";
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/user")));
    // The mark is either nothing or the three bytes of the UTF-8 byte order mark; the trace shows
    // 0 or 3.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.size());
        {
            wxFFile out(m_user, "wb");
            ASSERT_TRUE(out.IsOpened());
            // Written as raw bytes, so no conversion can add or drop the mark.
            ASSERT_EQ(out.Write((mark + mine).data(), mark.size() + mine.size()), mark.size() + mine.size());
        }
        test::RecordingUserInterface ui;
        std::unique_ptr<wxFileConfig> config = Install();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(config->Read(wxS("/Folder"), wxString()), wxString::FromUTF8("/home/\xC3\xA9t\xC3\xA9 \xCE\xB6"));
        auto* settings = dynamic_cast<SettingsFile*>(config.get());
        ASSERT_TRUE(settings);
        ASSERT_TRUE(settings->Store());
        // ReadText decodes as UTF-8, so a value stored in another encoding would not be found.
        EXPECT_NE(ReadText(m_user).find(wxString::FromUTF8("Folder=/home/\xC3\xA9t\xC3\xA9 \xCE\xB6\n")),
                  wxString::npos)
            << ReadText(m_user);
    }
}

TEST_F(UserConfigurationTest, OtherVersionTakesTheInstalledFileKeepingListedEntries)
{
    // The old text is the user's file before the install. Each expected key is then looked up in
    // the new file, where "<missing>" stands for an entry that must not be there.
    struct Case
    {
        const char* name;
        const char* old;
        std::map<wxString, wxString> expected;
    };
    // The list is numbered from 1 and read up to the first missing number: with entries 1 and 3,
    // only entry 1 is carried and Catalog comes from the installed file. In the first case x goes
    // from the installed 10 back to the user's 42, while y is not listed and disappears. Unlisted
    // values are lost on purpose of the rule, as PasswordKey shows.
    const Case cases[] = {
        {"entries 1 and 2 carried",
         "Version=1.8\nLocale=de_DE\nCatalog=Old\n[UserEntries]\n1=/Locale\n2=/FramePosition/x\n"
         "[FramePosition]\nx=42\ny=7\n",
         {{wxS("/Locale"), wxS("de_DE")}, {wxS("/FramePosition/x"), wxS("42")},
          {wxS("/Catalog"), wxS("ZoltManager")}, {wxS("/FramePosition/y"), wxS("<missing>")}}},
        {"a gap ends the list",
         "Version=1.8\nLocale=de_DE\nCatalog=Old\n[UserEntries]\n1=/Locale\n3=/Catalog\n",
         {{wxS("/Locale"), wxS("de_DE")}, {wxS("/Catalog"), wxS("ZoltManager")}}},
        {"an empty old value leaves the installed one",
         "Version=1.8\nLocale=\n[UserEntries]\n1=/Locale\n",
         {{wxS("/Locale"), wxS("en_US")}}},
        {"no version counts as another version; relative names and other scripts",
         "Catalog=Zoë ζ\n[UserEntries]\n1=Catalog\n[Security]\nPasswordKey=OWN\n",
         {{wxS("/Catalog"), wxString::FromUTF8("Zoë ζ")}, {wxS("/Security/PasswordKey"), wxS("ABCDEFGHIJKLMNOP")}}},
        {"a name of a group keeps the whole group, sub-groups included",
         "Version=1.8\n[UserEntries]\n1=/MailProviders\n2=/FramePosition/x\n"
         "[MailProviders]\nCount=2\n[MailProviders/1]\nName=Own mail\nServer=smtp.example\n[FramePosition]\nx=3\n",
         {{wxS("/MailProviders/Count"), wxS("2")}, {wxS("/MailProviders/1/Name"), wxS("Own mail")},
          {wxS("/MailProviders/1/Server"), wxS("smtp.example")}, {wxS("/FramePosition/x"), wxS("3")}}},
        {"a newer program wrote it",
         "Version=2.0\nCatalog=Newer\n",
         {{wxS("/Catalog"), wxS("ZoltManager")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the user's file anew for each case. The wider mode set next shows that the
        // install narrows it to 0600.
        ASSERT_TRUE(test::WriteTextFile(m_user, wxString::FromUTF8(c.old)));
        ::chmod(m_user.fn_str(), 0644);
        Install().reset();
        // Holds for the file of version 2.0 too: another version counts as different, whether
        // older or newer.
        EXPECT_EQ(Value(wxS("/Version")), VERSION);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(Value(key), value) << key;
        // The installed copy's list (none) is the one of the next version change.
        EXPECT_EQ(Value(wxS("/UserEntries/1")), wxS("<missing>"));
        EXPECT_EQ(FileMode(m_user), 0600);
    }
}

TEST_F(UserConfigurationTest, FailedCopyIsNotRecordedAsAnInstall)
{
    // Without the installed file there is nothing to copy, so the update has to fail.
    ASSERT_TRUE(wxRemoveFile(m_installed));
    const wxString old = wxS("Version=1.8\nLocale=de_DE\n[UserEntries]\n1=/Locale\n");
    ASSERT_TRUE(test::WriteTextFile(m_user, old));
    {
        // One box that names the settings file and why it stayed as it was.
        test::RecordingUserInterface ui;
        std::unique_ptr<wxFileConfig> config = Install();
        // The user's old settings stay in use for this run, although the update failed.
        EXPECT_EQ(config->Read(wxS("/Locale"), wxString()), wxS("de_DE"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(m_user), wxString::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(wxS("could not be brought up to date: ")), wxString::npos);
    }
    // Still the old version: the next start tries again.
    EXPECT_EQ(ReadText(m_user), old);

    // A first start without the installed file records no version either.
    ASSERT_TRUE(wxRemoveFile(m_user));
    {
        test::RecordingUserInterface ui;
        std::unique_ptr<wxFileConfig> config = Install();
        // Gives the configuration an entry to store, so the check below looks at a file that was
        // really written.
        config->Read(wxS("/LogToFile"), 0L);
        EXPECT_TRUE(dynamic_cast<SettingsFile&>(*config).Store());
    }
    // Without a version the file counts as one of another version, so the next start tries the
    // copy again.
    EXPECT_EQ(Value(wxS("/Version")), wxS("<missing>"));
    EXPECT_EQ(Value(wxS("/LogToFile")), wxS("0"));
}

TEST_F(UserConfigurationTest, FileThatCannotBeReadIsNeverReplaced)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/user")));
    const wxString mine = wxS("Version=1.8\nLocale=de_DE\n[UserEntries]\n1=/Locale\n");
    struct Case
    {
        const char* name;
        // Puts the obstacle in place of the user's file and returns whether that worked.
        std::function<bool()> make;
    };
    // Opening a pipe for reading normally waits for a writer, and there is none here, so an
    // install that just opened the path would hang.
    std::vector<Case> cases = {
        {"a folder in its place", [&] { return wxFileName::Mkdir(m_user); }},
        {"a pipe in its place", [&] { return ::mkfifo(m_user.fn_str(), 0600) == 0; }},
    };
    // The superuser reads any file whatever its mode; the started program's
    // test drops that power instead.
    ASSERT_TRUE(test::WriteTextFile(m_user, mine));
    ::chmod(m_user.fn_str(), 0);
    // Tried on a real file instead of asking for the user id: if mode 0 still lets us read, the
    // case would prove nothing and is left out.
    const bool modeStopsUs = ::access(m_user.fn_str(), R_OK) != 0;
    // Removing a file needs rights on its folder, not on the file, so mode 0 does not get in the
    // way.
    ASSERT_TRUE(wxRemoveFile(m_user));
    if (modeStopsUs)
        cases.push_back({"mode 000", [&] { return test::WriteTextFile(m_user, mine) && ::chmod(m_user.fn_str(), 0) == 0; }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        struct stat before;
        // lstat opens nothing and follows no link, so it works on the pipe and on the unreadable
        // file alike.
        ASSERT_EQ(::lstat(m_user.fn_str(), &before), 0);
        test::RecordingUserInterface ui;
        {
            std::unique_ptr<wxFileConfig> config = Install();
            // The installed settings, in memory.
            EXPECT_EQ(config->Read(wxS("/Catalog"), wxString()), wxS("ZoltManager"));
            EXPECT_EQ(config->Read(wxS("/Locale"), wxString()), wxS("en_US"));
            // Changes must be accepted during the run, although they cannot be kept.
            config->Write(wxS("/Locale"), wxS("fr_FR"));
            config->Read(wxS("/LogToFile"), 0L);
            // Reports success without touching the disk, so callers need no special handling for
            // this state.
            EXPECT_TRUE(config->Flush());
        }
        // Checked after the configuration is gone: neither the flush nor the destruction may add a
        // second message.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(m_user), wxString::npos) << ui.messages[0].text;
        struct stat after;
        ASSERT_EQ(::lstat(m_user.fn_str(), &after), 0);
        // The mode covers type and permissions, and the inode shows that no new file was renamed
        // over the old one.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        // Only a regular file can be read back: a folder has no text and the pipe would block. The
        // mode is opened up first, since it was 000.
        if (S_ISREG(after.st_mode)) {
            ::chmod(m_user.fn_str(), 0600);
            EXPECT_EQ(ReadText(m_user), mine);
        }
        // Nothing written beside it either.
        wxArrayString files;
        // Hidden files are included, so a leftover temporary file with a leading dot is found as
        // well.
        wxDir::GetAllFiles(m_dir.Path() + wxS("/user"), &files, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
        // A folder in the file's place is not counted as a file, which leaves 0; the pipe or the
        // unreadable file itself makes 1.
        EXPECT_EQ(files.size(), S_ISDIR(after.st_mode) ? 0u : 1u);
        // The next case creates its obstacle under the same name, so the path has to be free
        // again.
        if (wxFileName::DirExists(m_user))
            ASSERT_TRUE(wxFileName::Rmdir(m_user));
        else
            ASSERT_TRUE(wxRemoveFile(m_user));
    }
}

TEST_F(UserConfigurationTest, BrokenFileIsKeptAsideBeforeItIsReplaced)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/user")));
    std::string binary;
    // Multiplying by an odd number modulo 256 reaches every byte value: the first ones are 0, 239,
    // 222 and 205. The data therefore holds zero bytes and invalid UTF-8.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(char((i * 7919) & 0xff));
    const std::string longLine = "Locale=" + std::string(MAX_CONFIG_LINE_CHARS + 1, 'x') + "\n";
    // The size that hung the start once: one line of 64 MiB.
    const std::string huge = "Locale=" + std::string(64 << 20, 'y');
    // Groups that the toolkit's reader took 15 s to parse, in 3 MB.
    std::string groups;
    for (int i = 0; i < 300000; ++i)
        groups += "[G" + std::to_string(i) + "]\n";
    // Well-formed settings text just past the size or the number of lines.
    std::string large;
    // The length so far makes each key unique. The loop ends with the first line that passes the
    // limit, so the text is too large by less than one line.
    while (large.size() <= MAX_CONFIG_FILE_BYTES)
        large += "Key" + std::to_string(large.size()) + "=" + std::string(1000, 'v') + "\n";
    // The version line comes on top of the full number, so the file has exactly one line too many.
    // Its version is the current one, which leaves the line count as the only reason to refuse it.
    std::string many = "Version=" + std::string(VERSION.utf8_str()) + "\n";
    for (size_t line = 1; line <= MAX_CONFIG_LINES; ++line)
        many += "K" + std::to_string(line) + "=v\n";
    // Settings text of this version in Latin-1: read as such, every value
    // would be written back re-encoded.
    const std::string latin1 = "Version=" + std::string(VERSION.utf8_str()) + "\nCatalog=ok \xE9t\xE9\n";
    // Holds pointers, so the 64 MiB text is not copied; the strings above must outlive this array.
    const std::pair<const char*, const std::string*> cases[] = {
        {"binary bytes", &binary},          {"an over-long line", &longLine}, {"an over-large file", &huge},
        {"300,000 groups", &groups},        {"a file past the size", &large}, {"too many lines", &many},
        {"text that is not UTF-8", &latin1}};

    const wxString aside = m_user + wxS(".broken-") + wxDateTime::Now().FormatISODate();
    // The cases share one day and earlier copies stay, so the first gets the plain name, the
    // second "-2" and the seventh "-7". The names follow the order of the cases, and a new case
    // needs one more name here.
    const wxString asides[] = {aside,
                               aside + wxS("-2"),
                               aside + wxS("-3"),
                               aside + wxS("-4"),
                               aside + wxS("-5"),
                               aside + wxS("-6"),
                               aside + wxS("-7")};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string& bytes = *cases[i].second;
        {
            wxFFile out(m_user, "wb");
            ASSERT_TRUE(out.IsOpened());
            ASSERT_TRUE(out.Write(bytes.data(), bytes.size()) == bytes.size());
        }
        test::RecordingUserInterface ui;
        Install().reset();
        ASSERT_EQ(ui.messages.size(), 1u);
        const wxString& text = ui.messages[0].text;
        // The newline matters: the name of the kept copy begins with the same path, so without it
        // that name alone would satisfy the check.
        EXPECT_NE(text.find(m_user + wxS("\n")), wxString::npos) << text;
        EXPECT_NE(text.find(asides[i]), wxString::npos) << text;
        // Kept whole, the same day's earlier one untouched.
        wxFFile kept(asides[i], "rb");
        ASSERT_TRUE(kept.IsOpened());
        // Sized from the file's real length, so a copy that is too short or too long fails the
        // comparison.
        std::string keptBytes(size_t(kept.Length()), '\0');
        ASSERT_EQ(kept.Read(keptBytes.data(), keptBytes.size()), keptBytes.size());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and one
        // of them is 64 MiB.
        EXPECT_TRUE(keptBytes == bytes);
        // After the broken file is set aside, the install goes on as on a first start.
        EXPECT_EQ(Value(wxS("/Version")), VERSION);
        EXPECT_EQ(Value(wxS("/Catalog")), wxS("ZoltManager"));
    }
}

TEST(UserConfiguration, SearchLanguageComesFromTheSystemWhenUnset)
{
    struct Case
    {
        const char* stored;  // null: missing
        int systemLanguage;
        int expected;
    };
    // A language is stored as its two letters in one number, first letter times 256 plus the
    // second: "ja" is 106 * 256 + 97 = 27233 and "en" is 25966. A stored 0 counts as unset, and
    // French falls back to English. The last case keeps a stored Korean, 27503, on a Japanese
    // system.
    const Case cases[] = {
        {nullptr, wxLANGUAGE_JAPANESE, 'j' * 256 + 'a'},
        {"0", wxLANGUAGE_KOREAN, 'k' * 256 + 'o'},
        {nullptr, wxLANGUAGE_ENGLISH_US, 25966},
        {nullptr, wxLANGUAGE_FRENCH, 25966},
        {"27503", wxLANGUAGE_JAPANESE, 27503},
    };
    for (const Case& c : cases) {
        wxMemoryConfig config;
        // With this on, a read that passes a default also stores it, so the order of reads inside
        // the function can affect what is kept.
        config.SetRecordDefaults(true);
        if (c.stored)
            config.Write(wxS("/SearchLanguage"), wxString(c.stored));
        EXPECT_EQ(ReadSearchLanguage(config, c.systemLanguage), c.expected);
        // The fallback -1 is no language, so this shows that the chosen value was stored and not
        // only returned.
        EXPECT_EQ(config.Read(wxS("/SearchLanguage"), -1L), c.expected);
    }
}

TEST(UserConfiguration, InstallRecordMakesTheCameraListOncePerUser)
{
    test::TempDir dir;
    const wxString record = dir.File(wxS("install.log"));
    const wxString cameras = dir.File(wxS("camera.txt"));

    // Without a record there is no locale to return and no camera list to make.
    EXPECT_EQ(ApplyInstallRecord(record, cameras), wxString());
    EXPECT_FALSE(wxFileName::FileExists(cameras));

    ASSERT_TRUE(test::WriteTextFile(record, wxS("Locale=ja_JP\nCameraModel=X100\nCameraDisplayName=Snap X\n"
                                                "CameraManualURL=http://example.invalid/x\nCameraDriver=/bin/snap\n")));
    // The locale goes back to the caller, while the camera's entries are written to the group
    // Model1 of the list.
    EXPECT_EQ(ApplyInstallRecord(record, cameras), wxS("ja_JP"));
    const std::unique_ptr<wxFileConfig> list = ReadConfigFile(cameras);
    EXPECT_EQ(list->Read(wxS("/Model1/CameraModel"), wxString()), wxS("X100"));
    EXPECT_EQ(list->Read(wxS("/Model1/CameraDisplayName"), wxString()), wxS("Snap X"));
    EXPECT_EQ(list->Read(wxS("/Model1/CameraManualURL"), wxString()), wxS("http://example.invalid/x"));
    EXPECT_EQ(list->Read(wxS("/Model1/CameraDriver"), wxString()), wxS("/bin/snap"));
    // The record has no such entry, so none is written, not even an empty one.
    EXPECT_FALSE(list->Exists(wxS("/Model1/CameraManualURLLang")));

    // A changed record is not applied again.
    const wxString before = ReadText(cameras);
    ASSERT_TRUE(test::WriteTextFile(record, wxS("Locale=ko_KR\nCameraModel=Other\n")));
    // The existing camera list is what marks the record as applied. The new locale is therefore
    // not returned and the other model is not added.
    EXPECT_EQ(ApplyInstallRecord(record, cameras), wxString());
    EXPECT_EQ(ReadText(cameras), before);

    // A list that cannot be written shows no box (the toolkit's names no
    // cause): the log tells why, and the next start tries again.
    test::RecordingLog log;
    // Debug messages must pass the level filter, or the recording log would not receive the one
    // checked below.
    wxLog::SetLogLevel(wxLOG_Max);
    // Its folder is a file.
    const wxString missing = record + wxS("/camera.txt");
    // The locale is still returned, because without a list the record counts as not yet applied.
    EXPECT_EQ(ApplyInstallRecord(record, missing), wxS("ko_KR"));
    // Hands over messages that wxLog may still hold back before the records are examined.
    wxLog::FlushActive();
    EXPECT_FALSE(wxFileName::FileExists(missing));
    // An error record is what the toolkit would show in a box, so the failure may appear only at
    // debug level, with the path in its text.
    EXPECT_EQ(log.Texts(wxLOG_Error), wxString());
    EXPECT_TRUE(log.Texts(wxLOG_Debug).Contains(missing)) << log.Texts(wxLOG_Debug);
}

} // namespace
