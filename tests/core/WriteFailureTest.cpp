// Saves of whole files refuse a file the user write-protected, and every
// failure is told with its cause: the file's protection, a full disk (the
// system's own full device), a file gone.

#include "core/ReplacingFileStream.h"
#include "core/WriteFailure.h"

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Replaces the file's text; true when the stream refused and the file kept its text.
bool RefusedAndKept(const wxString& path)
{
    // The file must already hold "old". Both halves of the check count: a stream that refuses only
    // after truncating its target would pass the first and fail the second.
    ReplacingFileStream stream(path);
    stream.Write("new", 3);
    return !stream.Commit() && test::ReadTextFile(path) == wxS("old");
}

// Serves as user and as group id. Giving files to another user takes superuser rights, so the
// chown assertions need the test to run as root.
const uid_t kNobody = 65534;

TEST(WriteFailure, AWriteProtectedFileIsNeverReplacedThoughItsFolderIsWritable)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("locked.txt"));
    {
        wxFFile file(path, "w");
        file.Write("old");
    }
    // An ordinary user and a file of mode 0444 in the user's own folder.
    ASSERT_EQ(0, ::chown(dir.Path().fn_str(), kNobody, kNobody));
    ASSERT_EQ(0, ::chown(path.fn_str(), kNobody, kNobody));
    ASSERT_EQ(0, ::chmod(path.fn_str(), 0444));
    // A process that gives up root through setuid cannot take it back, so a child does it and the
    // parent keeps the rights for the chown further down.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change its group.
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        const WriteFailureWatch watch;
        const bool refused = dropped && RefusedAndKept(path);
        // The exit code carries the result, because an assertion failing in the child would not
        // reach the parent: 2 rights not dropped, 3 file replaced, 4 refused for another cause, 0
        // as wanted. _exit skips the exit handlers inherited from the test program.
        _exit(!dropped ? 2 : !refused ? 3 : watch.GetFailure().error == EACCES ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // The message shows the raw wait status, in which exit code 3 appears as 768.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    struct stat info;
    ASSERT_EQ(0, ::stat(path.fn_str(), &info));
    // The mask drops the file type bits. A replacement file could have come with another mode.
    EXPECT_EQ(0444u, info.st_mode & 07777);

    // The immutable flag stops the superuser too.
    ASSERT_EQ(0, ::chown(path.fn_str(), 0, 0));
    test::ReadOnlyFile locked(path);
    const WriteFailureWatch watch;
    EXPECT_TRUE(RefusedAndKept(path));
    EXPECT_EQ(watch.DescribeCause(path), wxString::Format(wxS("the file %s is write-protected"), path));
}

TEST(WriteFailure, AFailedCloseClosesOnceAndNamesAFullDisk)
{
    const WriteFailureWatch watch;
    wxFFile file(wxS("/dev/full"), "w");
    ASSERT_TRUE(file.IsOpened());
    // Buffered: the full device answers only when the file is closed.
    ASSERT_TRUE(file.Write(wxS("text")));
    EXPECT_FALSE(CloseWrittenFile(file));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(watch.GetFailure().error, ENOSPC);
    // No path is passed in, so /dev has to come from the path noted with the failure.
    EXPECT_EQ(watch.DescribeCause(wxString()), wxS("the disk holding the folder /dev is full"));
    // The file's destructor finds nothing left to close.
}

TEST(WriteFailure, AFullDiskIsNamedWithItsFolder)
{
    test::TempDir dir;
    const wxString folder = dir.File(wxS("small"));
    const wxString old = wxFileName(folder, wxS("old.txt")).GetFullPath();
    const int status = test::RunOnSmallDisk(folder, [&] {
        {
            // The inner block closes the file, so its text is on the disk before the rest is
            // filled.
            wxFFile file(old, "w");
            file.Write("old");
        }
        if (!test::FillDisk(folder))
            return false;
        // Begins after the filling, so the ENOSPC checked below comes from the stream.
        const WriteFailureWatch watch;
        ReplacingFileStream stream(old);
        const std::string text(65536, 'n');
        stream.Write(text.data(), text.size());
        return !stream.Commit() && test::ReadTextFile(old) == wxS("old") && watch.GetFailure().error == ENOSPC &&
               watch.DescribeCause(old) == wxS("the disk holding the folder ") + folder + wxS(" is full");
    });
    // 77 stands for a test that could not run, not for a failed one.
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST(WriteFailure, CausesInWords)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("song.mp3"));
    {
        wxFFile song(file, "w");
        song.Write("xxxx");
    }
    struct Case
    {
        int error;
        wxString path;
        wxString text;
        // Marks a path meant as a folder where the disk cannot tell: one that is gone, or a file
        // standing where a folder was expected.
        bool folder = false;
    };
    // Disk errors name the folder: the parent for song.mp3, the path itself for a directory.
    const Case cases[] = {
        {0, file, wxString()},
        {EACCES, file, wxS("the file ") + file + wxS(" is write-protected")},
        {EPERM, file, wxS("the file ") + file + wxS(" is write-protected")},
        {EACCES, dir.Path(), wxS("the folder ") + dir.Path() + wxS(" cannot be written")},
        {ENOSPC, file, wxS("the disk holding the folder ") + dir.Path() + wxS(" is full")},
        {EDQUOT, dir.Path(), wxS("the disk holding the folder ") + dir.Path() + wxS(" is full")},
        {EROFS, file, wxS("the disk holding the folder ") + dir.Path() + wxS(" is read-only")},
        {ENOENT, file, wxS("the file ") + file + wxS(" no longer exists")},
        {ENOENT, dir.Path() + wxS("-gone"), wxS("the folder ") + dir.Path() + wxS("-gone no longer exists"), true},
        {ENOTDIR, file, wxS("the folder ") + file + wxS(" no longer exists"), true},
        {ETXTBSY, file, wxS("the file ") + file + wxS(" is in use")},
        {EIO, file, file + wxS(" could not be written (Input/output error)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(DescribeWriteFailure(WriteFailure{c.error, c.path, c.folder}), c.text);
    }
}

TEST(WriteFailure, AWatchAnswersForWhatFollowsIt)
{
    NoteWriteFailure(ENOSPC, wxS("/old"));
    const WriteFailureWatch watch;
    EXPECT_EQ(watch.GetFailure().error, 0);
    EXPECT_EQ(watch.DescribeCause(wxS("/a/b")), wxS("the file /a/b could not be written"));
    NoteWriteFailure(EACCES, wxS("/first"));
    // The first failure after the watch began is kept, and later ones do not replace it.
    NoteWriteFailure(ENOSPC, wxS("/second"));
    EXPECT_EQ(watch.GetFailure().path, wxS("/first"));
}

} // namespace
