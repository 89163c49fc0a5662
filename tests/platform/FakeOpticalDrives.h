#pragma once
// A stand-in machine for platform::OpticalDrives: a root folder with
// sys/block/srN, proc/sys/dev/cdrom/info and dev/srN, and an ioctl that
// answers INQUIRY and GET CONFIGURATION from recorded answers.

#include "platform/OpticalDrives.h"
#include "tests/common/TestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace test {

class FakeOpticalDrives
{
public:
    struct Drive
    {
        int number;
        std::string vendor;  // as sysfs shows it (the INQUIRY field)
        std::string model;
        std::string revision;
        std::string address;   // "1:0:0:0"
        bool inquiryAnswers;   // else the INQUIRY fails
        int writeProfile;      // GET CONFIGURATION: 0x0009 CD-R, 0x0008 read-only, -1 fails
        bool procWritesCD;     // "Can write CD-R" in /proc
    };

    explicit FakeOpticalDrives(const std::vector<Drive>& drives);

    platform::OpticalDrives Drives() const;
    // Commands sent so far: node and operation code.
    std::vector<std::pair<std::string, int>> commands;

private:
    int Answer(int fd, unsigned long request, void* argument);

    TempDir m_root;
    std::map<std::string, Drive> m_byNode;
};

} // namespace test
