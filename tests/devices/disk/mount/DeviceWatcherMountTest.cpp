// The drive watcher on the running system's mount table: a stick image is
// mounted through a loop device, inside the private mount namespace this test
// runs in (run_in_mount_namespace.sh), with a sysfs tree of the test's own
// that puts the loop device on the USB bus.

#include "devices/disk/DeviceWatcher.h"
#include "tests/devices/disk/DriveFixtures.h"

#include <gtest/gtest.h>

#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <fstream>
#include <memory>
#include <string>

#include <sys/statvfs.h>

namespace {

// Each line of /proc/filesystems ends in a tab and the type's name, so the five characters
// "\tvfat" at a line's end match that type alone and not a longer name that ends the same way. A
// file that cannot be read gives false, and the test then takes ext2.
bool KernelHasVfat()
{
    std::ifstream filesystems("/proc/filesystems");
    std::string line;
    while (std::getline(filesystems, line)) {
        if (line.size() >= 5 && line.compare(line.size() - 5, 5, "\tvfat") == 0)
            return true;
    }
    return false;
}

// Detaches the loop device, unmounting it first when still mounted.
class LoopDevice
{
public:
    // The constructor keeps whatever the command printed and checks nothing; IsAttached() judges
    // it by its prefix, so ask that before using Path().
    explicit LoopDevice(const wxString& image)
        : m_device(test::CaptureShell(wxS("losetup --find --show ") + test::ShellQuote(image)))
    {
    }
    ~LoopDevice()
    {
        // The unmount comes first because a mounted loop device is still in use. Its error text is
        // dropped, as after a full run of the test nothing is mounted any more.
        if (IsAttached()) {
            test::RunShell(wxS("umount ") + m_device + wxS(" 2>/dev/null"));
            test::RunShell(wxS("losetup -d ") + m_device);
        }
    }
    bool IsAttached() const { return m_device.StartsWith(wxS("/dev/loop")); }
    const wxString& Path() const { return m_device; }

private:
    wxString m_device;
};

// Runs the toolkit's events, timers included, until pred() holds.
template <typename Pred>
bool RunEventsUntil(wxEventLoopBase& loop, Pred pred, int timeoutMs)
{
    // The condition is tested before the clock, so an event handled in the last round still
    // counts, and a condition that already holds returns true without any dispatch.
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!pred()) {
        if (wxGetLocalTimeMillis() > end)
            return false;
        // The wait is at most 20 ms, so the deadline is looked at even when no event comes. Events
        // queued on handlers are then processed by the next line.
        loop.DispatchTimeout(20);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    return true;
}

// Gives the first match, or null. The pointer leads into the listener's own list, so copy the
// report if more events will run before it is used.
const test::RecordingListener::Report* FindReport(const test::RecordingListener& listener,
                                                   const wxString& operation, const wxString& rootPath)
{
    for (const test::RecordingListener::Report& report : listener.reports) {
        if (report.operation == operation && report.rootPath == rootPath)
            return &report;
    }
    return nullptr;
}

TEST(DeviceWatcherMountTest, AStickMountedAndUnmountedIsReported)
{
    test::TempDir dir;
    const wxString image = dir.File(wxS("stick.img"));
    // Some kernels are built without vfat; the watcher does not care which
    // file system the stick has.
    const bool vfat = KernelHasVfat();
    if (!vfat)
        std::printf("The kernel has no vfat file system: the stick is made ext2.\n");
    ASSERT_EQ(test::RunShell(wxS("truncate -s 16M ") + test::ShellQuote(image)), 0);
    ASSERT_EQ(test::RunShell((vfat ? wxS("mkfs.vfat -n STICK ") : wxS("mkfs.ext2 -q -L STICK ")) +
                             test::ShellQuote(image) + wxS(" >/dev/null")),
              0);
    // Declared after the folder that holds the image, so it is destroyed first: the device is
    // detached before the folder goes.
    LoopDevice loop(image);
    ASSERT_TRUE(loop.IsAttached()) << loop.Path();

    test::SysfsTree sysfs(dir.Path() + wxS("/sys"));
    // The tree wants the bare name: "/dev/loop0" gives "loop0".
    sysfs.AddDisk(test::USB_STICK_CHAIN, loop.Path().AfterLast('/'), true);
    sysfs.SetUsbIds(test::USB_STICK_DEVICE, wxS("0781"), wxS("5567"));
    const wxString folder = dir.Path() + wxS("/STICK");
    ASSERT_TRUE(wxFileName::Mkdir(folder));

    std::unique_ptr<wxEventLoopBase> events(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    wxEventLoopActivator activate(events.get());
    test::RecordingListener listener;
    DeviceSources sources;
    sources.sysfsRoot = sysfs.Root();
    auto watcher = std::make_unique<DeviceWatcher>(&listener, sources);
    EXPECT_EQ(watcher->Start(), 0);
    ASSERT_TRUE(watcher->IsWatching());
    // The stick is attached but not yet mounted, so the start has nothing to report.
    EXPECT_TRUE(listener.reports.empty());

    ASSERT_EQ(test::RunShell(wxS("mount ") + loop.Path() + wxS(" ") + test::ShellQuote(folder)), 0);
    ASSERT_TRUE(RunEventsUntil(
        *events, [&] { return FindReport(listener, wxS("RemovableDiskArrived"), folder) != nullptr; }, 5000));
    // A copy, because the events run again below while the removal is compared with this arrival.
    const test::RecordingListener::Report arrival = *FindReport(listener, wxS("RemovableDiskArrived"), folder);
    EXPECT_EQ(arrival.kind, DEVICE_REMOVABLE_DISK);
    EXPECT_EQ(arrival.label, wxS("STICK"));
    EXPECT_EQ(arrival.device->m_usbVendorId, wxS("0781"));
    EXPECT_EQ(arrival.device->m_usbProductId, wxS("5567"));
    struct statvfs sizes;
    ASSERT_EQ(statvfs(folder.fn_str(), &sizes), 0);
    // f_blocks and f_bavail count units of f_frsize. The cast comes before the product so that it
    // is computed in 64 bits.
    EXPECT_EQ(arrival.device->m_totalBytes, uint64_t(sizes.f_blocks) * sizes.f_frsize);
    EXPECT_EQ(arrival.device->m_freeBytes, uint64_t(sizes.f_bavail) * sizes.f_frsize);

    ASSERT_EQ(test::RunShell(wxS("umount ") + test::ShellQuote(folder)), 0);
    ASSERT_TRUE(RunEventsUntil(
        *events, [&] { return FindReport(listener, wxS("RemovableDiskRemoved"), folder) != nullptr; }, 5000));
    const test::RecordingListener::Report* removal = FindReport(listener, wxS("RemovableDiskRemoved"), folder);
    EXPECT_EQ(removal->driveIndex, arrival.driveIndex);
    EXPECT_EQ(removal->label, wxS("STICK"));
    for (const DeviceInfo* device : watcher->GetDrives())
        EXPECT_NE(device->m_rootPath, folder);

    // Exactly two reports, one arrival and one removal: neither came twice, and the watcher's own
    // end adds none.
    watcher.reset();
    EXPECT_EQ(listener.reports.size(), 2u);
}

} // namespace
