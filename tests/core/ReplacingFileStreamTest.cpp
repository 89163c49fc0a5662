#include "core/ReplacingFileStream.h"

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <csignal>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

size_t CountEntries(const wxString& folder)
{
    wxArrayString files;
    return wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
}

TEST(ReplacingFileStream, ReplacesOnlyOnCommit)
{
    test::TempDir dir;
    const wxString path = dir.File("notes.txt");
    {
        wxFFile file(path, "w");
        file.Write("old");
    }
    {
        ReplacingFileStream stream(path);
        ASSERT_TRUE(stream.IsOk());
        stream.Write("new text", 8);
        EXPECT_EQ("old", test::ReadTextFile(path));
        EXPECT_EQ(2u, CountEntries(dir.Path()));
    }
    // Dropped without a commit: the old file stays and the new one is gone.
    EXPECT_EQ("old", test::ReadTextFile(path));
    EXPECT_EQ(1u, CountEntries(dir.Path()));

    ReplacingFileStream stream(path);
    stream.Write("new text", 8);
    stream.SeekO(0);
    stream.Write("N", 1);
    ASSERT_TRUE(stream.Commit());
    EXPECT_EQ("New text", test::ReadTextFile(path));
    EXPECT_EQ(1u, CountEntries(dir.Path()));
}

TEST(ReplacingFileStream, ALeftoverOfACrashedSaveGoesWhileASaveInProgressStays)
{
    test::TempDir dir;
    const wxString path = dir.File("notes.txt");
    {
        wxFFile file(path, "w");
        file.Write("old");
        // What a save killed before its commit leaves behind.
        wxFFile(dir.File(".notes.txt.0badf00d.part"), "w").Write("half");
        wxFFile(dir.File(".notes.txt.cafe.part"), "w").Write("not ours");
    }
    // The next save takes the leftover away, not the look-alike.
    ReplacingFileStream inProgress(path);
    ASSERT_TRUE(inProgress.IsOk());
    EXPECT_FALSE(wxFileExists(dir.File(".notes.txt.0badf00d.part")));
    EXPECT_TRUE(wxFileExists(dir.File(".notes.txt.cafe.part")));
    EXPECT_EQ(3u, CountEntries(dir.Path()));
    // Another save meanwhile leaves the file of the one in progress alone.
    {
        ReplacingFileStream next(path);
        next.Write("new", 3);
        ASSERT_TRUE(next.Commit());
    }
    EXPECT_EQ("new", test::ReadTextFile(path));
    EXPECT_EQ(3u, CountEntries(dir.Path()));
    inProgress.Write("other", 5);
    ASSERT_TRUE(inProgress.Commit());
    EXPECT_EQ("other", test::ReadTextFile(path));
}

// A noted write (a movie render) killed before its commit leaves its new
// file, as large as it got, where no later save of the same name may come;
// the next start removes it through its note. A noted write still going on
// and a user's look-alike stay.
TEST(ReplacingFileStream, ANotedWriteKilledMidwayIsRemovedAtTheNextStart)
{
    test::HomeSandbox home;
    test::TempDir videos;
    const std::string frames(1 << 20, 'x');
    const pid_t child = ::fork();
    if (child == 0) {
        ReplacingFileStream out(videos.File("movie.avi"), true);
        out.Write(frames.data(), frames.size());
        ::raise(SIGKILL);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    wxArrayString parts;
    wxDir::GetAllFiles(videos.Path(), &parts, wxS(".movie.avi.*.part"), wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(wxFileName::GetSize(parts[0]), wxULongLong(frames.size()));

    ReplacingFileStream writing(videos.File("other.avi"), true);
    ASSERT_TRUE(writing.IsOk());
    wxFFile(videos.File(".mine.avi.0badf00d.part"), "w").Write("the user's");
    const wxString notes = home.DataHome() + wxS("/ZoltTest/Unfinished");
    EXPECT_EQ(CountEntries(notes), 2u);

    RemoveUnfinishedReplacements();
    EXPECT_FALSE(wxFileExists(parts[0]));
    EXPECT_TRUE(wxFileExists(videos.File(".mine.avi.0badf00d.part")));
    EXPECT_EQ(CountEntries(videos.Path()), 2u);
    EXPECT_EQ(CountEntries(notes), 1u);
    writing.Write("movie", 5);
    ASSERT_TRUE(writing.Commit());
    EXPECT_EQ(test::ReadTextFile(videos.File("other.avi")), "movie");
    EXPECT_EQ(CountEntries(notes), 0u);
}

TEST(ReplacingFileStream, GivesNewFilesTheUsualPermissions)
{
    test::TempDir dir;
    const mode_t oldMask = umask(027);
    const wxString path = dir.File("new.txt");
    {
        ReplacingFileStream stream(path);
        stream.Write("x", 1);
        EXPECT_TRUE(stream.Commit());
    }
    umask(oldMask);
    struct stat info;
    ASSERT_EQ(0, stat(path.fn_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);

    ReplacingFileStream nowhere(dir.Path() + "/missing/new.txt");
    EXPECT_FALSE(nowhere.IsOk());
    EXPECT_FALSE(nowhere.Commit());
}

} // namespace
