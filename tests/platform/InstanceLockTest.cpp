// The instance lock: a file left by a process that is gone never counts as
// held, whatever it says; a live holder, ours or flock(1)'s, always does,
// until it dies.

#include "platform/ChildProcess.h"
#include "platform/InstanceLock.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <cerrno>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

// A shell that takes the lock with flock(1) and keeps it until it is killed;
// true once it holds it.
bool HoldWithFlock(platform::ChildProcess& holder, const wxString& path)
{
    wxArrayString args;
    args.Add(wxS("-c"));
    args.Add(wxS("exec 9>>\"$0\" && flock -n 9 && echo held && exec sleep 600"));
    args.Add(path);
    if (!holder.Start(wxS("sh"), args))
        return false;
    char said[16] = {};
    return platform::ReadAvailable(holder.GetOutputFd(), said, sizeof said - 1, 10000) > 0 &&
           std::string(said) == "held\n";
}

TEST(InstanceLock, AFileLeftBehindIsNoHolderWhateverItSays)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("ZoltManager-user"));
    // What the toolkit's checker left: the number of a process that runs,
    // here our own.
    const std::string stale = std::to_string(::getpid()) + "\n";
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(stale.data(), stale.size()));
    }
    {
        platform::InstanceLock lock;
        EXPECT_EQ(lock.Take(path), platform::InstanceLock::LOCK_TAKEN);
        // Beside the lock, it is also one file for a second taker.
        platform::InstanceLock second;
        EXPECT_EQ(second.Take(path), platform::InstanceLock::LOCK_HELD_ELSEWHERE);
    }
    // The holder took its file with it; the refused taker never had it.
    EXPECT_FALSE(wxFileExists(path));
}

TEST(InstanceLock, ALiveHolderHoldsItUntilItDies)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("ZoltManager-user"));
    {
        platform::ChildProcess holder;
        ASSERT_TRUE(HoldWithFlock(holder, path));
        platform::InstanceLock lock;
        EXPECT_EQ(lock.Take(path), platform::InstanceLock::LOCK_HELD_ELSEWHERE);
        ASSERT_TRUE(holder.Kill(true));
        EXPECT_EQ(lock.Take(path), platform::InstanceLock::LOCK_TAKEN);

        // Now ours: flock(1) is refused until our object goes.
        platform::ChildProcess refused;
        EXPECT_FALSE(HoldWithFlock(refused, path));
    }
    platform::ChildProcess holder;
    EXPECT_TRUE(HoldWithFlock(holder, path));
}

TEST(InstanceLock, AFileThatCannotBeMadeOrOpenedLocksNothingAndSaysWhy)
{
    struct Case
    {
        const char* name;
        // Puts what stands at the path; the path's name within dir.
        std::function<wxString(const test::TempDir&)> make;
        int error;
    };
    const Case cases[] = {
        {"in a missing folder", [](const test::TempDir&) { return wxString(wxS("missing/ZoltManager-user")); },
         ENOENT},
        {"a dangling symbolic link",
         [](const test::TempDir& dir) {
             EXPECT_EQ(::symlink(dir.File(wxS("nowhere")).fn_str(), dir.File(wxS("ZoltManager-user")).fn_str()), 0);
             return wxString(wxS("ZoltManager-user"));
         },
         ELOOP},
        {"a folder",
         [](const test::TempDir& dir) {
             EXPECT_TRUE(wxMkdir(dir.File(wxS("ZoltManager-user"))));
             return wxString(wxS("ZoltManager-user"));
         },
         EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const wxString path = dir.Path() + wxS("/") + c.make(dir);
        platform::InstanceLock lock;
        EXPECT_EQ(lock.Take(path), platform::InstanceLock::LOCK_UNAVAILABLE);
        EXPECT_EQ(lock.GetError(), c.error);
        // A dangling link is never followed to make its target.
        EXPECT_FALSE(wxFileExists(dir.File(wxS("nowhere"))));
        // Taken afterwards, the error is forgotten.
        EXPECT_EQ(lock.Take(dir.File(wxS("free"))), platform::InstanceLock::LOCK_TAKEN);
        EXPECT_EQ(lock.GetError(), 0);
    }
}

} // namespace
