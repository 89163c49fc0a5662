// Program folders, the desktop's user folders, the trash, folder trees,
// temporary names and opening links.

#include "core/ProgramFolders.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <gio/gio.h>

#include <set>
#include <sys/stat.h>

namespace {

// Runs the folder, trash and link functions against real files and checks the outcome on disk, not
// just the returned values. The ProgramFolders fixture gives a test an emptied home before its
// body starts, and Trash adds a check that GLib's data folder lies inside that home. The small
// helpers read modes, texts and existence without changing anything. The link tests use
// StubLauncher instead: its script comes first on PATH and leaves a file that the test reads back,
// so a launch in another process becomes visible here.
int ModeOf(const wxString& path)
{
    struct stat info {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so a
    // private folder compares equal to plain 0700. A failed stat gives -1, which no mode can
    // equal.
    return stat(path.fn_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

wxString ReadText(const wxString& path)
{
    // A missing file and an empty one both give an empty text. StubLauncher::Called relies on that
    // to mean "not called yet", and testing for the file first avoids wxWidgets' error message for
    // a failed open.
    wxString text;
    if (!wxFileName::FileExists(path))
        return text;
    wxFFile file(path, "r");
    file.ReadAll(&text);
    return text;
}

bool Exists(const wxString& path)
{
    // Without NO_FOLLOW a link whose target is gone would count as absent, and a leftover link
    // would go unnoticed.
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

class ProgramFolders : public ::testing::Test
{
protected:
    // As a member it is built before SetUp runs and destroyed after the test body, so the
    // environment already points into the sandbox when a derived SetUp looks at it.
    test::HomeSandbox sandbox;
};

TEST_F(ProgramFolders, UserDataFolderIsCreatedPrivateUnderTheDataHome)
{
    struct Case
    {
        const char* dataHome;  // null: XDG_DATA_HOME unset
        wxString expected;
    };
    const Case cases[] = {
        {"/fresh/share", sandbox.File(wxS("fresh/share/ZoltTest"))},
        {nullptr, sandbox.File(wxS(".local/share/ZoltTest"))},
        {"relative/share", sandbox.File(wxS(".local/share/ZoltTest"))},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "unset");
        // Only a value starting with a slash is put under the sandbox home: "/fresh/share" becomes
        // the home path plus "/fresh/share", while "relative/share" stays relative. The null case
        // gives an empty text that is not used, because the variable is removed instead.
        const wxString value = c.dataHome && c.dataHome[0] == '/' ? sandbox.Home() + c.dataHome : wxString(c.dataHome);
        test::ScopedEnv env(wxS("XDG_DATA_HOME"), value, c.dataHome == nullptr);
        // The second and third cases expect the same folder, so without this removal the third
        // would find the one made by the second and not show that it is created.
        wxFileName::Rmdir(c.expected, wxPATH_RMDIR_RECURSIVE);
        ASSERT_FALSE(Exists(c.expected));

        const wxString folder = GetUserDataFolder();
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(wxFileName::DirExists(folder));
        EXPECT_EQ(ModeOf(folder), 0700);
        EXPECT_EQ(GetUserDataFolder(), c.expected);  // found again, not made twice
    }
}

TEST_F(ProgramFolders, UserFoldersComeFromUserDirsAndOnlyWhenTheyExist)
{
    // The German folder names differ from the usual English ones, so a fixed guess such as Desktop
    // or Pictures would fail. Only two of the configured folders are made below.
    ASSERT_TRUE(test::WriteTextFile(sandbox.File(wxS(".config/user-dirs.dirs")),
                                    wxS("# written by xdg-user-dirs-update\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                        "XDG_MUSIC_DIR=\"$HOME/\"\n"
                                        "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n")));
    wxFileName::Mkdir(sandbox.File(wxS("Bilder")));
    wxFileName::Mkdir(sandbox.File(wxS("Schreibtisch")));

    EXPECT_EQ(GetMyPicturesFolder(), sandbox.File(wxS("Bilder")));
    EXPECT_EQ(GetDesktopFolder(), sandbox.File(wxS("Schreibtisch")));
    EXPECT_EQ(GetMyMusicFolder(), wxString());      // the home folder switches it off
    EXPECT_EQ(GetMyVideosFolder(), wxString());     // configured but missing
    EXPECT_EQ(GetMyDocumentsFolder(), wxString());  // not configured
}

TEST_F(ProgramFolders, ProgramAndInstallFoldersFollowTheExecutable)
{
    // The path ends in a slash, so a file name can be appended directly, as the checks below do.
    const wxString program = GetProgramFolderPath();
    EXPECT_TRUE(program.EndsWith(wxS("/")));
    EXPECT_TRUE(wxFileName::DirName(program).SameAs(wxFileName::DirName(test::RuntimeDir())));
    EXPECT_EQ(GetProgramFolderPath(wxS("Config.txt")), program + wxS("Config.txt"));
    EXPECT_EQ(ResolveProgramPath(wxS("graphics"), true), program + wxS("graphics"));

    // The tests run from <build>/bin, so the build folder stands for the prefix.
    wxFileName prefix = wxFileName::DirName(test::RuntimeDir());
    // Drops the last part, so <build>/bin becomes <build>.
    prefix.RemoveLastDir();
    EXPECT_TRUE(wxFileName::DirName(GetProgramFilesFolder()).SameAs(prefix)) << GetProgramFilesFolder();
}

TEST_F(ProgramFolders, CommonAppDataFolderTakesTheSubFolderInPlaceOfTheAppName)
{
    // Named only: no empty folder is left in the home folder.
    EXPECT_EQ(GetCommonAppDataFolder(), sandbox.File(wxS(".ZoltTest")));
    EXPECT_FALSE(wxFileName::DirExists(sandbox.File(wxS(".ZoltTest"))));
    EXPECT_EQ(GetCommonAppDataFolder(wxS("Shared")), sandbox.File(wxS("Shared")));
    EXPECT_FALSE(wxFileName::DirExists(sandbox.File(wxS("Shared"))));
    // An empty name differs from no argument: it adds nothing and gives the home folder itself,
    // while leaving the argument out gives the application name with a dot before it.
    EXPECT_EQ(GetCommonAppDataFolder(wxString()), sandbox.Home());
}

class Trash : public ProgramFolders
{
protected:
    // The sandbox has already set XDG_DATA_HOME here, so if this is GLib's first look it settles
    // on the sandbox. The folder is the same for all tests of the process, so later tests pass the
    // check too. A skip in SetUp keeps the test body from running.
    void SetUp() override
    {
        // GLib fixes the trash location at its first look at XDG_DATA_HOME;
        // never let a test send files to a real trash.
        if (wxString::FromUTF8(g_get_user_data_dir()) != test::HomeSandbox::DataHome())
            GTEST_SKIP() << "GLib already took its data folder from elsewhere";
    }

    wxString TrashDir() const { return test::HomeSandbox::DataHome() + wxS("/Trash"); }
};

TEST_F(Trash, FileAndFolderGoToTheTrashWithTheirRestoreRecords)
{
    // The space makes the escaping visible: the restore record must hold "photo%20one.jpg", while
    // the file in the trash keeps its plain name.
    const wxString file = sandbox.File(wxS("photo one.jpg"));
    const wxString folder = sandbox.File(wxS("album"));
    ASSERT_TRUE(test::WriteTextFile(file, wxS("jpeg")));
    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/inside.txt"), wxS("x")));

    for (const wxString& path : {file, folder}) {
        SCOPED_TRACE(path);
        // With no slash at the end, "album" is parsed as a file name, so this works for the folder
        // as well.
        const wxString name = wxFileName(path).GetFullName();
        ASSERT_TRUE(MoveToRecycleBin(path));
        EXPECT_FALSE(Exists(path));
        EXPECT_TRUE(Exists(TrashDir() + wxS("/files/") + name));

        const wxString info = ReadText(TrashDir() + wxS("/info/") + name + wxS(".trashinfo"));
        EXPECT_TRUE(info.StartsWith(wxS("[Trash Info]\n"))) << info;
        // Path= is a URI-escaped absolute path.
        gchar* uri = g_uri_escape_string(path.utf8_str(), "/", TRUE);
        const wxString escaped = wxString::FromUTF8(uri);
        // The escaped text belongs to the caller and is freed only after wxString has made its own
        // copy.
        g_free(uri);
        // The line breaks on both sides make this match the whole line, so a longer or cut path
        // does not pass.
        EXPECT_NE(info.Find(wxS("\nPath=") + escaped + wxS("\n")), wxNOT_FOUND) << info;
        EXPECT_TRUE(wxRegEx(wxS("\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n")).Matches(info))
            << info;
    }
    EXPECT_EQ(ReadText(TrashDir() + wxS("/files/photo one.jpg")), wxS("jpeg"));
}

TEST_F(Trash, FileStaysWhenItCannotBeTrashed)
{
    // A trash folder that cannot be made: trashing is impossible here.
    ASSERT_TRUE(test::WriteTextFile(TrashDir(), wxS("not a folder")));
    const wxString file = sandbox.File(wxS("keep.jpg"));
    ASSERT_TRUE(test::WriteTextFile(file, wxS("keep me")));

    // A failed move must not fall back to deleting, so the text is read again after the refusal.
    EXPECT_FALSE(MoveToRecycleBin(file));
    EXPECT_EQ(ReadText(file), wxS("keep me"));
    EXPECT_FALSE(MoveToRecycleBin(sandbox.File(wxS("missing.jpg"))));
}

TEST_F(ProgramFolders, DeleteFolderTreeRemovesVisibleContentAndStopsAtHiddenFiles)
{
    const wxString outside = sandbox.File(wxS("outside"));
    ASSERT_TRUE(test::WriteTextFile(outside + wxS("/precious.txt"), wxS("x")));

    const wxString clean = sandbox.File(wxS("clean"));
    ASSERT_TRUE(test::WriteTextFile(clean + wxS("/a.txt"), wxS("a")));
    ASSERT_TRUE(test::WriteTextFile(clean + wxS("/sub/b.txt"), wxS("b")));
    ASSERT_TRUE(test::WriteTextFile(clean + wxS("/sub/deeper/c.txt"), wxS("c")));
    // The link sits inside the tree but leads out of it. Following it would delete precious.txt.
    ASSERT_EQ(symlink(outside.fn_str(), (clean + wxS("/link")).fn_str()), 0);

    EXPECT_TRUE(DeleteFolderTree(clean));
    EXPECT_FALSE(Exists(clean));
    EXPECT_TRUE(Exists(outside + wxS("/precious.txt")));  // the link was removed, not followed

    const wxString hidden = sandbox.File(wxS("hidden"));
    ASSERT_TRUE(test::WriteTextFile(hidden + wxS("/a.txt"), wxS("a")));
    ASSERT_TRUE(test::WriteTextFile(hidden + wxS("/sub/.secret"), wxS("s")));
    // False does not mean that nothing was touched: a.txt is already gone, while the hidden file
    // keeps its folder from being removed.
    EXPECT_FALSE(DeleteFolderTree(hidden));
    EXPECT_FALSE(Exists(hidden + wxS("/a.txt")));
    EXPECT_EQ(ReadText(hidden + wxS("/sub/.secret")), wxS("s"));

    EXPECT_FALSE(DeleteFolderTree(sandbox.File(wxS("no such folder"))));
}

TEST_F(ProgramFolders, CopyFolderTreeOverwritesAndKeepsTheTargetsOtherFiles)
{
    const wxString source = sandbox.File(wxS("source"));
    const wxString target = sandbox.File(wxS("target"));
    ASSERT_TRUE(test::WriteTextFile(source + wxS("/same.txt"), wxS("new")));
    ASSERT_TRUE(test::WriteTextFile(source + wxS("/sub/deep.txt"), wxS("deep")));
    ASSERT_TRUE(test::WriteTextFile(source + wxS("/.hidden"), wxS("h")));
    ASSERT_TRUE(test::WriteTextFile(target + wxS("/same.txt"), wxS("old")));
    ASSERT_TRUE(test::WriteTextFile(target + wxS("/other.txt"), wxS("other")));

    // Hidden files are left out without counting as a failure: the result is true although .hidden
    // is not copied.
    EXPECT_TRUE(CopyFolderTree(source, target));
    EXPECT_EQ(ReadText(target + wxS("/same.txt")), wxS("new"));
    EXPECT_EQ(ReadText(target + wxS("/other.txt")), wxS("other"));
    EXPECT_EQ(ReadText(target + wxS("/sub/deep.txt")), wxS("deep"));
    EXPECT_FALSE(Exists(target + wxS("/.hidden")));

    EXPECT_TRUE(CopyFolderTree(source, sandbox.File(wxS("fresh"))));
    EXPECT_EQ(ReadText(sandbox.File(wxS("fresh/sub/deep.txt"))), wxS("deep"));
    EXPECT_FALSE(CopyFolderTree(sandbox.File(wxS("no such folder")), target));
}

TEST_F(ProgramFolders, TempFilePathIsTheReservedFileWithTheGivenExtension)
{
    const wxString tmp = sandbox.File(wxS("tmp"));
    std::set<wxString> names;
    for (int i = 0; i < 3; ++i) {
        // Only the extension is taken from the argument. Its folder does not exist and plays no
        // part, as the new file lies directly in the sandbox's TMPDIR.
        const wxString path = MakeTempFilePath(wxS("/some/where/photo.jpg"));
        EXPECT_TRUE(path.EndsWith(wxS(".jpg"))) << path;
        EXPECT_TRUE(wxFileName(path).GetPath() == tmp) << path;
        EXPECT_TRUE(wxFileName::FileExists(path));
        // The empty file holds the name against other callers, so whoever writes to the path must
        // expect it to exist.
        EXPECT_EQ(wxFileName::GetSize(path), 0u);
        names.insert(path);
    }
    // The set drops duplicates, so three entries mean three different names.
    EXPECT_EQ(names.size(), 3u);

    const wxString plain = MakeTempFilePath(wxString());
    EXPECT_TRUE(wxFileName::FileExists(plain));
    EXPECT_EQ(wxFileName(plain).GetExt(), wxString());

    // Nothing else was left in the temporary folder.
    wxArrayString present;
    wxDir::GetAllFiles(tmp, &present, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
    // Three files with an extension and one without. A helper file left from making a name would
    // raise the count, even a hidden one.
    EXPECT_EQ(present.size(), 4u);
}

TEST_F(ProgramFolders, TempFolderIsNewAndPrivate)
{
    const wxString first = MakeTempFolder();
    const wxString second = MakeTempFolder();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(wxFileName(first).GetPath(), sandbox.File(wxS("tmp")));
    struct stat info {};
    ASSERT_EQ(stat(first.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Unlike ModeOf, this leaves out the setgid bit, which a folder can inherit from its parent.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A stand-in for the desktop's launcher that notes what it was asked to open.
class StubLauncher
{
public:
    StubLauncher()
        : m_path(wxS("PATH"), m_dir.Path() + wxS(":") + wxString::FromUTF8(std::getenv("PATH"))),
          m_monitor(wxS("GIO_USE_NETWORK_MONITOR"), wxS("base"))  // online, whatever the machine
    {
        // The script writes beside itself, since $0 is its own path. It fills a temporary file and
        // then renames it, so a polling test sees either no record or a whole one.
        test::WriteTextFile(m_dir.File(wxS("xdg-open")),
                            wxS("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.called.tmp\"\n"
                                "mv \"$0.called.tmp\" \"$0.called\"\n"));
        // The search along PATH passes over a file that is not executable.
        chmod(m_dir.File(wxS("xdg-open")).fn_str(), 0755);
    }
    // What the stub was called with: the argument count, then each argument.
    wxString Called() const { return ReadText(m_dir.File(wxS("xdg-open.called"))); }
    void Forget() const { wxRemoveFile(m_dir.File(wxS("xdg-open.called"))); }

private:
    // Must stay the first member: the PATH value is built from its path. Destruction runs the
    // other way, so PATH is restored before the folder goes.
    test::TempDir m_dir;
    test::ScopedEnv m_path, m_monitor;
};

TEST(OpenLink, TextsOtherThanWebAndMailLinksAreRefused)
{
    StubLauncher launcher;
    // Some of these begin like a good link and carry more after a space or a line break, so
    // checking the start alone would let them through.
    const wxString refused[] = {wxS("file:///etc/passwd"), wxS("FILE:/etc/passwd"), wxS("javascript:alert(1)"),
                                wxS("/usr/bin/xterm"), wxS("-e sh"), wxS("http://x/ -new-window"),
                                wxS("http://x/\nfile:///etc/passwd"), wxS("")};
    for (const wxString& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(OpenUrlInBrowser(text));
    }
    // A launch would run in another process, so a wrongly started stub gets time to write its
    // record before the check.
    wxMilliSleep(200);
    EXPECT_EQ(launcher.Called(), wxString());
}

TEST(OpenLinkGui, WebLinkGoesToTheDesktopLauncher)
{
    // No browser of the machine may answer in place of the stub.
    test::TempDir empty;
    test::ScopedEnv dataDirs(wxS("XDG_DATA_DIRS"), empty.Path()), dataHome(wxS("XDG_DATA_HOME"), empty.Path()),
        configHome(wxS("XDG_CONFIG_HOME"), empty.Path()), configDirs(wxS("XDG_CONFIG_DIRS"), empty.Path());
    StubLauncher launcher;

    const wxString links[] = {wxS("http://x/"), wxS("HTTPS://example.org/a?b=c&d=e"), wxS("mailto:a@example.org")};
    for (const wxString& link : links) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(OpenUrlInBrowser(link));
        ASSERT_TRUE(test::PumpUntil([&] { return !launcher.Called().empty(); }));
        EXPECT_EQ(launcher.Called(), wxS("1\n") + link + wxS("\n"));
        // Otherwise the next wait would end at once on the record of the previous link.
        launcher.Forget();
    }
}

} // namespace
