// Finding the CD drives: the wodim bus scan, the match of each device to a
// drive node by INQUIRY or sysfs, and the system's drive list when the scan
// shows none.

#include "cd/CDDevice.h"
#include "cd/MapScsiAddressToDrive.h"
#include "cd/VDCDManager.h"
#include "cd/VDCDManagerListener.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/platform/FakeOpticalDrives.h"

#include <gtest/gtest.h>

namespace {

class DeviceRecorder : public VDCDManagerListener
{
public:
    void OnDevicesFound(const std::vector<CDDevice*>& devices) override
    {
        ++reports;
        found.clear();
        for (const CDDevice* device : devices)
            found.push_back(*device);
    }
    void OnBurnProgress(int, int) override {}
    void OnBurnFinished() override {}

    int reports = 0;
    std::vector<CDDevice> found;
};

CDDevice Scanned(const char* vendor, const char* product, const char* revision)
{
    CDDevice device;
    device.vendor = vendor;
    device.product = product;
    device.revision = revision;
    return device;
}

const test::FakeOpticalDrives::Drive kWriter{0, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "1:0:0:0", true, 0x0009, true};

} // namespace

TEST(VDCDManager, TheBusScanReportsItsCdDevicesInOrderAndASecondScanReplacesThem)
{
    test::FakeCDTools fakes({"wodim"});
    fakes.UseScenario(wxS("wodim-scanbus.txt"));
    test::FakeOpticalDrives machine({kWriter});
    DeviceRecorder recorder;
    VDCDManager manager(&recorder, machine.Drives());

    for (int scan = 1; scan <= 2; ++scan) {
        manager.ScanBus();
        EXPECT_EQ(recorder.reports, scan);
        ASSERT_EQ(recorder.found.size(), 2u);
        ASSERT_EQ(manager.GetDevices().size(), 2u);
        const CDDevice& first = recorder.found[0];
        EXPECT_EQ(first.GetAddress(), wxS("1,0,0"));
        EXPECT_EQ(first.vendor, wxS("HL-DT-ST"));
        EXPECT_EQ(first.product, wxS("DVDRAM GH22NS50 "));
        EXPECT_EQ(first.revision, wxS("TN02"));
        EXPECT_EQ(first.kind, wxS("Removable CD-ROM"));
        EXPECT_EQ(first.drive, wxS("/dev/sr0"));
        EXPECT_TRUE(first.writer);
        const CDDevice& second = recorder.found[1];
        EXPECT_EQ(second.GetAddress(), wxS("1,2,0"));
        EXPECT_EQ(second.vendor, wxS("TSSTcorp"));
        EXPECT_EQ(second.drive, wxString()) << "no drive answers to it";
    }
    const auto calls = fakes.ReadCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"-scanbus"});

    fakes.SetScenario(wxString());
    manager.ScanBus();
    EXPECT_EQ(recorder.reports, 3);
    // Without wodim's devices the system's drive list speaks.
    ASSERT_EQ(recorder.found.size(), 1u);
    EXPECT_EQ(recorder.found[0].drive, wxS("/dev/sr0"));
    EXPECT_EQ(recorder.found[0].kind, wxS("Removable CD-ROM"));
    EXPECT_EQ(recorder.found[0].product, wxS("DVDRAM GH22NS50 "));
}

TEST(VDCDManager, EmptyScanOutputOnAMachineWithoutDrivesReportsNone)
{
    test::FakeCDTools fakes({"wodim"});
    test::FakeOpticalDrives machine({});
    DeviceRecorder recorder;
    VDCDManager manager(&recorder, machine.Drives());
    manager.ScanBus();
    EXPECT_EQ(recorder.reports, 1);
    EXPECT_TRUE(recorder.found.empty());
}

TEST(MapScsiAddressToDrive, MatchesByInquiryOrSysfsOverTheScannedLengths)
{
    test::FakeOpticalDrives machine({
        {0, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "1:0:0:0", true, 0x0009, true},
        {1, "HL-DT-ST", "DVDRAM GH22NS50 ", "TN02", "2:0:0:0", true, 0x0009, true},
        {2, "PIONEER ", "DVD-RW  DVR-111D", "1.29", "3:0:0:0", false, -1, true},
        {3, "ASUS    ", "DRW-24B1ST   a  ", "1.00", "4:0:0:0", true, 0x0009, true},
    });
    const platform::OpticalDrives drives = machine.Drives();
    struct Case
    {
        const char* name;
        CDDevice device;
        const char* drive;
    };
    const Case cases[] = {
        {"identical drives map to the first", Scanned("HL-DT-ST", "DVDRAM GH22NS50 ", "TN02"), "/dev/sr0"},
        {"a shorter scan text matches a prefix", Scanned("ASUS", "DRW-24B1ST", "1.0"), "/dev/sr3"},
        {"no INQUIRY answer: the sysfs texts", Scanned("PIONEER ", "DVD-RW  DVR-111D", "1.29"), "/dev/sr2"},
        {"unmatched", Scanned("TSSTcorp", "CDDVDW SH-S223C ", "SB01"), ""},
        {"a longer scan text matches nothing", Scanned("HL-DT-ST", "DVDRAM GH22NS50 X", "TN02"), ""},
    };
    for (Case c : cases) {
        MapScsiAddressToDrive(c.device, drives);
        EXPECT_EQ(c.device.drive, wxString::FromUTF8(c.drive)) << c.name;
    }
    // Every drive was asked by INQUIRY until one matched.
    EXPECT_EQ(machine.commands.front(), std::make_pair(std::string("/dev/sr0"), 0x46));
    EXPECT_NE(std::find(machine.commands.begin(), machine.commands.end(), std::make_pair(std::string("/dev/sr2"), 0x12)),
              machine.commands.end());
}
