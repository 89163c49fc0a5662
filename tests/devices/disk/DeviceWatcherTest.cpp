// The drive watcher over a mount table, a sysfs tree and udev properties made
// by the test: what each kind of volume becomes, what is listed at start-up,
// and what is reported when the table changes.

#include "devices/disk/DeviceWatcher.h"
#include "platform/MountTable.h"
#include "tests/devices/disk/DriveFixtures.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

// A debounce timer whose time the test moves on.
class ManualTimer : public wxTimer
{
public:
    // The owner receives the timer event that Notify sends, so passing the watcher here makes a
    // firing reach it as a real timer's would.
    explicit ManualTimer(wxEvtHandler* owner) : wxTimer(owner) {}

    // The base class is not called, so no system timer runs and no event loop is needed. Starting
    // again while running moves the due time on, which is what lets a burst of notices collapse
    // into one firing.
    bool Start(int milliseconds, bool oneShot) override
    {
        m_due = m_now + milliseconds;
        m_running = true;
        return true;
    }
    void Stop() override { m_running = false; }

    // Moves the clock on by one millisecond at a time, firing when due.
    void Advance(int milliseconds)
    {
        // Going in single steps means a timer restarted by its own handler can come due again
        // within the same call.
        for (int i = 0; i < milliseconds; ++i) {
            ++m_now;
            if (m_running && m_now >= m_due) {
                // Cleared before Notify, so that a Start made by the handler is kept. It also
                // makes each start fire at most once.
                m_running = false;
                ++m_fires;
                Notify();
            }
        }
    }
    int GetFires() const { return m_fires; }

private:
    long m_now = 0;
    long m_due = 0;
    bool m_running = false;
    int m_fires = 0;
};

// Gives the watcher a made-up machine: a sysfs tree with four drives, a mount table file and a map
// of udev properties, all reached through m_sources. Tests write the table first, start the
// watcher, then change the table or the map and ask for another pass. What the watcher reports is
// collected in m_listener.
class DeviceWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An internal SATA disk, a USB stick, an external USB disk (not
        // removable itself) and an optical drive.
        m_sysfs.AddDisk(wxS("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0"), wxS("sda"), false,
                        {wxS("sda1"), wxS("sda2")});
        m_sysfs.AddDisk(test::USB_STICK_CHAIN, wxS("sdb"), true, {wxS("sdb1")});
        // The ids belong to the USB device, which lies above the disk in the sysfs tree, so they
        // have to be found by going up from the disk.
        m_sysfs.SetUsbIds(test::USB_STICK_DEVICE, wxS("0781"), wxS("5567"));
        m_sysfs.AddDisk(wxS("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0"), wxS("sdc"), false,
                        {wxS("sdc1")});
        m_sysfs.SetUsbIds(wxS("pci0000:00/0000:00:14.0/usb2/2-1"), wxS("1058"), wxS("25a2"));
        m_sysfs.AddDisk(wxS("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0"), wxS("sr0"), true);
        m_sources.mountTable = m_dir.File(wxS("mountinfo"));
        m_sources.sysfsRoot = m_sysfs.Root();
        // Handed over as a pointer, so a test that changes the map later changes what the next
        // pass reads.
        m_sources.properties = &m_properties;
    }

    // The folder is really created, because volume sizes are asked of the file system there.
    // Calling it again with the same name gives the same path, which the tests use to state
    // expected roots.
    wxString Folder(const wxString& name)
    {
        const wxString folder = m_dir.Path() + wxS("/media/") + name;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return folder;
    }
    void WriteTable(const wxString& lines) { ASSERT_TRUE(test::WriteTextFile(m_sources.mountTable, lines)); }
    // 8:17 is the Linux device number of sdb1: major 8 for SCSI-type disks, and minor 1 * 16 + 1
    // for the first partition of the second disk.
    wxString StickLine() { return test::MountLine(40, wxS("8:17"), Folder(wxS("STICK")), wxS("vfat"), wxS("/dev/sdb1")); }

    // A disc with audio tracks and no data track count. The entry is keyed by the kernel name,
    // without "/dev/".
    void SetAudioDisc()
    {
        m_properties.devices[wxS("sr0")] = {{wxS("ID_CDROM"), wxS("1")},
                                            {wxS("ID_CDROM_MEDIA"), wxS("1")},
                                            {wxS("ID_CDROM_MEDIA_TRACK_COUNT_AUDIO"), wxS("12")}};
    }

    // Must stay ahead of m_sysfs, whose initializer reads its path.
    test::TempDir m_dir;
    test::SysfsTree m_sysfs{m_dir.Path() + wxS("/sys")};
    test::FixtureProperties m_properties;
    DeviceSources m_sources;
    test::RecordingListener m_listener;
};

// One row of the table below: a volume as the mount table and udev describe it, followed by the
// record expected from it. When kind is -1 the fields after it are not looked at.
struct KindCase
{
    const char* what;
    // Mount point below media/ (created), empty for a drive without a mount.
    const char* folder;
    const char* fsType;
    const char* source;
    // Udev properties of the source's kernel name: "NAME=value" pairs.
    std::vector<const char*> properties;
    int kind;  // -1: no record
    int classCode;
    bool removable;
    const char* rootPath;  // "" = the mount point
    const char* label;
    const char* vendorId;
    const char* productId;
};

TEST_F(DeviceWatcherTest, EachVolumeBecomesTheRecordOfItsKind)
{
    // Without a udev label the record takes the last part of the mount point, so the stick at
    // media/STICK is "STICK". Product ids come out in upper case: "25a2" in sysfs is expected as
    // "25A2". The external disk counts as removable although sysfs says it is not, while
    // /dev/vdz9, which the tree does not have, falls back to a fixed disk.
    const KindCase cases[] = {
        {"USB stick", "STICK", "vfat", "/dev/sdb1", {}, DEVICE_REMOVABLE_DISK, 9, true, "", "STICK", "0781", "5567"},
        {"udev's label wins", "sdb1-mount", "vfat", "/dev/sdb1", {"ID_FS_LABEL=HOLIDAY"}, DEVICE_REMOVABLE_DISK, 9,
         true, "", "HOLIDAY", "0781", "5567"},
        {"external USB disk", "Passport", "ext4", "/dev/sdc1", {}, DEVICE_REMOVABLE_DISK, 9, true, "", "Passport",
         "1058", "25A2"},
        {"SATA disk", "data", "ext4", "/dev/sda2", {}, DEVICE_FIXED_DISK, 9, false, "", "data", "", ""},
        {"unknown block device", "root", "ext4", "/dev/vdz9", {}, DEVICE_FIXED_DISK, 9, false, "", "root", "", ""},
        {"space in the mount point", "My Stick", "vfat", "/dev/sdb1", {}, DEVICE_REMOVABLE_DISK, 9, true, "",
         "My Stick", "0781", "5567"},
        {"audio CD", "", "", "/dev/sr0",
         {"ID_CDROM_MEDIA=1", "ID_CDROM_MEDIA_TRACK_COUNT_AUDIO=12"}, DEVICE_AUDIO_CD, 11, true, "/dev/sr0", "", "",
         ""},
        {"mixed CD is no audio CD", "", "", "/dev/sr0",
         {"ID_CDROM_MEDIA=1", "ID_CDROM_MEDIA_TRACK_COUNT_AUDIO=12", "ID_CDROM_MEDIA_TRACK_COUNT_DATA=1"}, -1, 0, false, "", "", "", ""},
        {"blank CD", "", "", "/dev/sr0", {"ID_CDROM_MEDIA=1", "ID_CDROM_MEDIA_STATE=blank"}, DEVICE_BLANK_CD, 15,
         true, "/dev/sr0", "Blank CD", "", ""},
        {"mounted data CD", "DISC", "iso9660", "/dev/sr0", {"ID_CDROM_MEDIA=1", "ID_CDROM_MEDIA_TRACK_COUNT_DATA=1"},
         DEVICE_DATA_CD, 10, true, "", "DISC", "", ""},
        {"cifs share", "Share", "cifs", "//server/share", {}, DEVICE_NETWORK_DRIVE, 9, true, "", "Share", "", ""},
        {"nfs share", "nfs", "nfs4", "server:/export", {}, DEVICE_NETWORK_DRIVE, 9, true, "", "nfs", "", ""},
        {"tmpfs", "tmp", "tmpfs", "tmpfs", {}, -1, 0, false, "", "", "", ""},
        {"proc", "proc", "proc", "proc", {}, -1, 0, false, "", "", "", ""},
        {"overlay", "overlay", "overlay", "overlay", {}, -1, 0, false, "", "", "", ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The map is shared by the cases, so it is emptied first; otherwise the disc properties of
        // one sr0 case would leak into the next.
        m_properties.devices.clear();
        const wxString name = GetKernelName(wxString::FromUTF8(c.source));
        for (const char* pair : c.properties) {
            const wxString text = wxString::FromUTF8(pair);
            // Split at the first "=", so "ID_FS_LABEL=HOLIDAY" is stored as HOLIDAY under
            // ID_FS_LABEL.
            m_properties.devices[name][text.BeforeFirst('=')] = text.AfterFirst('=');
        }
        const wxString folder = *c.folder ? Folder(wxString::FromUTF8(c.folder)) : wxString();
        // The device number is the same in each case, so the expected differences can come only
        // from the source, the file system type, the mount point and the properties.
        const platform::MountEntry volume{wxS("8:1"), wxS("/"), folder, wxString::FromUTF8(c.fsType),
                                          wxString::FromUTF8(c.source)};
        // The record is the caller's to delete; a volume that is to be ignored gives null.
        std::unique_ptr<DeviceInfo> info(BuildDeviceInfo(volume, m_sources));
        if (c.kind < 0) {
            EXPECT_FALSE(info);
            continue;
        }
        ASSERT_TRUE(info);
        EXPECT_EQ(info->m_kind, c.kind);
        EXPECT_EQ(info->m_classCode, c.classCode);
        EXPECT_EQ(info->m_removable, c.removable);
        EXPECT_FALSE(info->m_dlna);
        EXPECT_TRUE(info->m_newArrival);
        EXPECT_EQ(info->m_rootPath, *c.rootPath ? wxString::FromUTF8(c.rootPath) : folder);
        EXPECT_EQ(info->m_label, wxString::FromUTF8(c.label));
        EXPECT_EQ(info->m_usbVendorId, wxString::FromUTF8(c.vendorId));
        EXPECT_EQ(info->m_usbProductId, wxString::FromUTF8(c.productId));
        if (!folder.empty()) {
            struct statvfs sizes;
            ASSERT_EQ(statvfs(folder.fn_str(), &sizes), 0);
            // statvfs counts blocks in units of f_frsize: 1,000 blocks of 4,096 bytes are
            // 4,096,000 bytes. The cast comes before the product so that it is formed in 64 bits.
            EXPECT_EQ(info->m_totalBytes, uint64_t(sizes.f_blocks) * sizes.f_frsize);
            // Others write to the same file system meanwhile: the free bytes
            // are compared exactly on the private volume of the mount test.
            EXPECT_GT(info->m_freeBytes, 0u);
            EXPECT_LE(info->m_freeBytes, info->m_totalBytes);
            EXPECT_FALSE(info->m_full);
        } else {
            EXPECT_EQ(info->m_totalBytes, 0u);
            // A drive without a mount has no sizes to read, and with 0 bytes in total it counts as
            // full.
            EXPECT_TRUE(info->m_full);
        }
    }
}

TEST_F(DeviceWatcherTest, StartListsTheDrivesPresentButNoShareAndTellsNoOne)
{
    SetAudioDisc();
    // Seven mounts, of which two are to be listed. proc and tmpfs are no drives, the line for
    // /etc/hosts shows only a folder of its volume, "again" repeats device 254:0, and the share is
    // left out at start-up. The audio disc has no line at all.
    WriteTable(test::MountLine(20, wxS("254:0"), Folder(wxS("root")), wxS("ext4"), wxS("/dev/sda2")) +
               test::MountLine(21, wxS("0:21"), Folder(wxS("proc")), wxS("proc"), wxS("proc")) +
               test::MountLine(22, wxS("0:30"), Folder(wxS("run")), wxS("tmpfs"), wxS("tmpfs")) +
               // A bind mount of a folder of the root volume, and one of the whole volume.
               wxS("23 20 254:0 /etc/hosts ") + Folder(wxS("hosts")) + wxS(" rw - ext4 /dev/sda2 rw\n") +
               test::MountLine(24, wxS("254:0"), Folder(wxS("again")), wxS("ext4"), wxS("/dev/sda2")) +
               test::MountLine(25, wxS("0:50"), Folder(wxS("Share")), wxS("cifs"), wxS("//server/share")) +
               StickLine());
    DeviceWatcher watcher(&m_listener, m_sources);
    ASSERT_EQ(watcher.Start(), 0);
    EXPECT_TRUE(watcher.IsWatching());
    // Drives found by Start are there to be read from GetDrives; the listener hears only of later
    // changes.
    EXPECT_TRUE(m_listener.reports.empty());

    std::vector<std::pair<wxString, int>> listed;
    std::set<int> slots;
    for (const DeviceInfo* device : watcher.GetDrives()) {
        listed.push_back({device->m_rootPath, device->m_kind});
        slots.insert(device->m_driveIndex);
    }
    const std::vector<std::pair<wxString, int>> expected = {
        {Folder(wxS("root")), DEVICE_FIXED_DISK},
        {Folder(wxS("STICK")), DEVICE_REMOVABLE_DISK},
        {wxS("/dev/sr0"), DEVICE_AUDIO_CD},
    };
    // The order counts too: mounted volumes as they stand in the table, then the optical drive.
    EXPECT_EQ(listed, expected);
    // A set drops duplicates, so equal sizes mean that no two drives share an index.
    EXPECT_EQ(slots.size(), listed.size());

    // The share present at start-up does not arrive later either.
    watcher.Rescan();
    EXPECT_TRUE(m_listener.reports.empty());
}

TEST_F(DeviceWatcherTest, ABurstOfNoticesGivesOneRescanASecondAfterTheLast)
{
    // An empty table is still written, because Start fails when the file is missing.
    WriteTable(wxString());
    DeviceWatcher watcher(&m_listener, m_sources);
    ManualTimer* timer = new ManualTimer(&watcher);
    watcher.SetDebounceTimer(timer);
    ASSERT_EQ(watcher.Start(), 0);
    EXPECT_TRUE(watcher.GetDrives().empty());

    WriteTable(StickLine());
    // Each notice starts the delay afresh. The fifth comes at 400 ms and the loop ends at 500 ms,
    // 100 ms into the last delay.
    for (int i = 0; i < 5; ++i) {
        watcher.OnDeviceChange();
        timer->Advance(100);
    }
    // The last notice came 100 ms ago.
    timer->Advance(DeviceWatcher::RESCAN_DELAY - 101);
    EXPECT_EQ(timer->GetFires(), 0);
    EXPECT_TRUE(m_listener.reports.empty());
    timer->Advance(1);
    EXPECT_EQ(timer->GetFires(), 1);
    ASSERT_EQ(m_listener.reports.size(), 1u);
    const test::RecordingListener::Report& arrival = m_listener.reports[0];
    EXPECT_EQ(arrival.operation, wxS("RemovableDiskArrived"));
    EXPECT_EQ(arrival.rootPath, Folder(wxS("STICK")));
    EXPECT_EQ(arrival.label, wxS("STICK"));
    ASSERT_EQ(watcher.GetDrives().size(), 1u);
    // The report carries the very record the watcher keeps in its list, not a copy.
    EXPECT_EQ(arrival.device, watcher.GetDrives()[0]);
    EXPECT_EQ(arrival.device->m_usbVendorId, wxS("0781"));

    // Ten more delays pass without a firing, so the timer rests until the next notice.
    timer->Advance(10 * DeviceWatcher::RESCAN_DELAY);
    EXPECT_EQ(timer->GetFires(), 1);

    // Another pass finds the same volume: no second arrival.
    watcher.OnDeviceChange();
    timer->Advance(DeviceWatcher::RESCAN_DELAY);
    EXPECT_EQ(timer->GetFires(), 2);
    EXPECT_EQ(m_listener.reports.size(), 1u);
}

TEST_F(DeviceWatcherTest, TheSameVolumeArrivingTwiceIsReportedOnce)
{
    WriteTable(wxString());
    DeviceWatcher watcher(&m_listener, m_sources);
    ASSERT_EQ(watcher.Start(), 0);
    const platform::MountEntry stick{wxS("8:17"), wxS("/"), Folder(wxS("STICK")), wxS("vfat"), wxS("/dev/sdb1")};
    // A plain pointer, since the watcher keeps the record it accepts. The second one is refused
    // and stays with the test, hence its unique_ptr.
    DeviceInfo* first = BuildDeviceInfo(stick, m_sources);
    std::unique_ptr<DeviceInfo> second(BuildDeviceInfo(stick, m_sources));
    EXPECT_TRUE(watcher.OnArrival(first));
    EXPECT_FALSE(watcher.OnArrival(second.get()));
    ASSERT_EQ(m_listener.reports.size(), 1u);
    EXPECT_EQ(m_listener.reports[0].operation, wxS("RemovableDiskArrived"));
    EXPECT_EQ(watcher.GetDrives().size(), 1u);
}

TEST_F(DeviceWatcherTest, ADriveThatLeftWithoutANoticeIsReportedAtTheNextPass)
{
    SetAudioDisc();
    const wxString root = test::MountLine(20, wxS("254:0"), Folder(wxS("root")), wxS("ext4"), wxS("/dev/sda2"));
    WriteTable(root + StickLine());
    DeviceWatcher watcher(&m_listener, m_sources);
    ASSERT_EQ(watcher.Start(), 0);
    // The root disk, the stick and the audio disc.
    ASSERT_EQ(watcher.GetDrives().size(), 3u);
    // The index is noted now, because the stick's record leaves the list with the stick and the
    // removal report has to be compared with it.
    int stickIndex = -1;
    for (const DeviceInfo* device : watcher.GetDrives()) {
        if (device->m_kind == DEVICE_REMOVABLE_DISK)
            stickIndex = device->m_driveIndex;
    }

    // A removal of a drive not listed changes nothing.
    watcher.OnRemoval(99);
    EXPECT_TRUE(m_listener.reports.empty());
    EXPECT_EQ(watcher.GetDrives().size(), 3u);

    // The stick goes and the audio CD is ejected.
    WriteTable(root);
    m_properties.devices.clear();
    // The drive itself stays after an eject: only the properties about its medium are gone.
    m_properties.devices[wxS("sr0")] = {{wxS("ID_CDROM"), wxS("1")}};
    watcher.Rescan();
    // One pass reports both losses, the mounted volume before the disc. No notice was sent for
    // either; the comparison with the list finds them.
    ASSERT_EQ(m_listener.reports.size(), 2u);
    const test::RecordingListener::Report& removal = m_listener.reports[0];
    EXPECT_EQ(removal.operation, wxS("RemovableDiskRemoved"));
    EXPECT_EQ(removal.driveIndex, stickIndex);
    EXPECT_EQ(removal.kind, DEVICE_REMOVABLE_DISK);
    EXPECT_EQ(removal.rootPath, Folder(wxS("STICK")));
    EXPECT_EQ(removal.label, wxS("STICK"));
    EXPECT_EQ(m_listener.reports[1].operation, wxS("AudioCdRemoved"));
    EXPECT_EQ(m_listener.reports[1].rootPath, wxS("/dev/sr0"));
    ASSERT_EQ(watcher.GetDrives().size(), 1u);
    EXPECT_EQ(watcher.GetDrives()[0]->m_kind, DEVICE_FIXED_DISK);

    // A blank disc goes in, and the stick comes back to the freed slot.
    m_properties.devices[wxS("sr0")] = {{wxS("ID_CDROM_MEDIA"), wxS("1")}, {wxS("ID_CDROM_MEDIA_STATE"), wxS("blank")}};
    WriteTable(root + StickLine());
    watcher.Rescan();
    ASSERT_EQ(m_listener.reports.size(), 4u);
    EXPECT_EQ(m_listener.reports[2].operation, wxS("RemovableDiskArrived"));
    EXPECT_EQ(m_listener.reports[3].operation, wxS("BlankCdArrived"));
    EXPECT_EQ(m_listener.reports[3].label, wxS("Blank CD"));
    EXPECT_NE(m_listener.reports[2].driveIndex, m_listener.reports[3].driveIndex);
    // The first drive is still the fixed disk, as checked above, so the three drives have three
    // different indexes.
    EXPECT_NE(m_listener.reports[2].driveIndex, watcher.GetDrives()[0]->m_driveIndex);
}

TEST_F(DeviceWatcherTest, StartWithoutListenerOpensNothing)
{
    WriteTable(StickLine());
    DeviceWatcher watcher(nullptr, m_sources);
    // Having no one to report to is no error: the result is 0, though the stick in the table is
    // not listed and no watch is opened.
    EXPECT_EQ(watcher.Start(), 0);
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_TRUE(watcher.GetDrives().empty());
}

TEST_F(DeviceWatcherTest, AWatchThatCannotOpenStillListsTheDrives)
{
    SetAudioDisc();
    DeviceWatcher watcher(&m_listener, m_sources);  // no mount table written
    // The failed watch is told by the result alone and does not end the start.
    EXPECT_EQ(watcher.Start(), -1);
    EXPECT_FALSE(watcher.IsWatching());
    // The disc is found through sysfs and udev, not through the mount table, so it is listed even
    // though the table cannot be read.
    ASSERT_EQ(watcher.GetDrives().size(), 1u);
    EXPECT_EQ(watcher.GetDrives()[0]->m_kind, DEVICE_AUDIO_CD);
}

} // namespace
