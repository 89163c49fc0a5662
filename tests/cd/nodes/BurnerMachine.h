#pragma once
// The machine the burn tests run on: the fake wodim and optical drives of
// the test's own, a TMPDIR of its own for what a burn writes, the user's
// messages recorded, the thread and node registries; and a blank disc put
// into the burner.

#include "cd/nodes/NodeBlankCD.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/cd/FakeCDTools.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/FakeOpticalDrives.h"

#include <vector>

namespace test {

class BurnerMachine
{
protected:
    explicit BurnerMachine(const std::vector<FakeOpticalDrives::Drive>& drives)
        : m_fakes({"wodim"}), m_machine(drives), m_tmp(wxS("TMPDIR"), m_temp.Path())
    {
    }

    // The blank-CD node of a disc in /dev/sr0, in the registry and loaded.
    NodeBlankCD* InsertBlankDisc()
    {
        DeviceInfo drive;
        drive.m_kind = DEVICE_BLANK_CD;
        drive.m_rootPath = wxS("/dev/sr0");
        auto* node = new NodeBlankCD(drive, m_machine.Drives());
        m_nodes.AddNode(node);
        node->LoadPhotos(nullptr);
        node->LoadVideos(nullptr);
        node->LoadMusic(nullptr);
        return node;
    }

    FakeCDTools m_fakes;
    FakeOpticalDrives m_machine;
    TempDir m_temp;
    ScopedEnv m_tmp;
    RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
};

} // namespace test
