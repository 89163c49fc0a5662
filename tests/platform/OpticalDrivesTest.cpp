// The machine's optical drives from sysfs and /proc, and SCSI commands by
// SG_IO: what counts as an answer, and how the writer flag is found.

#include "platform/OpticalDrives.h"
#include "tests/platform/FakeOpticalDrives.h"

#include <gtest/gtest.h>

#include <scsi/sg.h>

// Drive 10 is given first and must come last: sorting the names as text would put sr10 between sr1
// and sr2.
TEST(OpticalDrives, ListsTheDrivesByNumberWithTheirTextsAddressAndWriterFlag)
{
    test::FakeOpticalDrives machine({
        {10, "TSSTcorp", "CDDVDW SH-S223C ", "SB01", "3:0:1:0", true, 0x0009, false},
        {1, "HL-DT-ST", "DVD-ROM", "A1", "2:0:0:0", true, 0x0008, true},
        {2, "OLD     ", "CD-RW DRIVE     ", "1.0 ", "4:0:0:0", true, -1, true},
        {3, "OLD     ", "CD-ROM DRIVE    ", "1.0 ", "5:0:0:0", true, -1, false},
    });
    const auto drives = machine.Drives().List();
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].node, wxS("/dev/sr1"));
    EXPECT_EQ(drives[1].node, wxS("/dev/sr2"));
    EXPECT_EQ(drives[3].node, wxS("/dev/sr10"));
    // Short sysfs texts are padded to the INQUIRY widths.
    EXPECT_EQ(drives[0].model, wxS("DVD-ROM         "));
    EXPECT_EQ(drives[0].revision, wxS("A1  "));
    EXPECT_EQ(drives[3].vendor, wxS("TSSTcorp"));
    // The address reads host, channel, target, lun, so "3:0:1:0" gives 3, 1 and 0, with the
    // channel left out.
    EXPECT_EQ(drives[3].host, 3);
    EXPECT_EQ(drives[3].target, 1);
    EXPECT_EQ(drives[3].lun, 0);

    // The profile and the /proc flag disagree for drives 1 and 10, which shows that the profile
    // decides. Drives 2 and 3 give no profile, so there the flag does.
    EXPECT_FALSE(drives[0].writesCD) << "GET CONFIGURATION outranks /proc";
    EXPECT_TRUE(drives[1].writesCD) << "no answer: /proc says it writes";
    EXPECT_FALSE(drives[2].writesCD);
    EXPECT_TRUE(drives[3].writesCD) << "CD-R profile";
}

TEST(OpticalDrives, AnEmptyMachineListsNothing)
{
    test::TempDir root;
    EXPECT_TRUE(platform::OpticalDrives(root.Path()).List().empty());
    EXPECT_LT(platform::OpticalDrives(root.Path()).Open(wxS("/dev/sr0")), 0);
}

TEST(OpticalDrives, ACommandSucceedsOnlyWithEveryStatusClear)
{
    struct Case
    {
        const char* name;
        int result;
        unsigned char status;
        unsigned short hostStatus;
        unsigned short driverStatus;
        bool succeeds;
    };
    // Each failing case sets a single fault, so a check that is dropped from SendCommand shows up
    // under its own name.
    const Case cases[] = {
        {"all clear", 0, 0, 0, 0, true},
        {"ioctl failed", -1, 0, 0, 0, false},
        {"check condition", 0, 0x02, 0, 0, false},
        {"host error", 0, 0, 0x01, 0, false},
        {"driver error", 0, 0, 0, 0x08, false},
    };
    test::TempDir root;
    for (const Case& c : cases) {
        // Both are reset for each case, so a value left by the case before cannot satisfy the
        // checks below.
        unsigned timeout = 0;
        unsigned char direction = 0;
        // This function takes the place of the ioctl: it notes what the request asks for, then
        // fills in the statuses a driver would return. It ignores the descriptor, so the 0 passed
        // below opens nothing.
        platform::OpticalDrives drives(root.Path(), [&](int, unsigned long request, void* argument) {
            EXPECT_EQ(request, static_cast<unsigned long>(SG_IO));
            auto* io = static_cast<sg_io_hdr_t*>(argument);
            timeout = io->timeout;
            direction = static_cast<unsigned char>(io->dxfer_direction);
            io->status = c.status;
            io->host_status = c.hostStatus;
            io->driver_status = c.driverStatus;
            return c.result;
        });
        // Byte 4 is the allocation length, 96, and has to agree with the size of the reply buffer.
        const unsigned char inquiry[6] = {0x12, 0, 0, 0, 96, 0};
        unsigned char reply[96];
        EXPECT_EQ(drives.SendCommand(0, inquiry, sizeof inquiry, reply, sizeof reply), c.succeeds) << c.name;
        EXPECT_EQ(timeout, 2000u);
        // The direction is a negative int in the header, -3 for reading from the device. Both
        // sides are cut to one byte, 253, before they are compared.
        EXPECT_EQ(direction, static_cast<unsigned char>(SG_DXFER_FROM_DEV));
        // One byte past a 16-byte command. The all-clear case is the telling one, since the ioctl
        // would report success there.
        const unsigned char tooLong[17] = {0x12};
        EXPECT_FALSE(drives.SendCommand(0, tooLong, sizeof tooLong, reply, sizeof reply)) << c.name;
    }
}
