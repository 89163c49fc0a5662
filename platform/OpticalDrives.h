#pragma once
// The optical drives of the machine and SCSI commands sent to them.
//
// Callers may rely on:
// - List answers the drives /sys/block/sr* names, ordered by number, with the
//   identification sysfs shows (vendor 8, model 16, revision 4 characters,
//   padded with blanks as in the drive's INQUIRY answer), the SCSI address
//   of the device link (host:channel:target:lun) and whether the drive
//   writes CDs: by GET CONFIGURATION (a CD-R or CD-RW profile), else by the
//   abilities in /proc/sys/dev/cdrom/info ("Can write CD-R"). Nodes are
//   named /dev/srN whatever the root.
// - Commands go by SG_IO to a node opened read-only and non-blocking (no
//   disc needed), data in, with a 2-second time-out. A command succeeded
//   only when ioctl returned 0 and the SCSI, host and driver statuses are
//   all 0.
// - Tests give a root folder in place of "/" (its dev/, sys/ and proc/
//   stand for the real ones) and an ioctl replacement that receives the
//   sg_io_hdr; nothing else is touched.
// - Read-only use from any thread; no state besides the root and ioctl.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

struct OpticalDrive
{
    wxString node;  // "/dev/sr0"
    wxString vendor;
    wxString model;
    wxString revision;
    int host = -1;
    int channel = -1;
    int target = -1;
    int lun = -1;
    bool writesCD = false;
};

class OpticalDrives
{
public:
    using Ioctl = std::function<int(int fd, unsigned long request, void* argument)>;

    explicit OpticalDrives(const wxString& root = wxS("/"), Ioctl ioctl = Ioctl());

    std::vector<OpticalDrive> List() const;

    // Opens a node for commands; -1 when it cannot be opened.
    int Open(const wxString& node) const;
    // False when closing failed.
    bool Close(int handle) const;
    // Sends a command block (at most 16 bytes) and reads up to length bytes
    // of its answer into buffer.
    bool SendCommand(int handle, const unsigned char* command, size_t commandLength, unsigned char* buffer,
                     size_t length) const;

private:
    wxString Path(const wxString& absolute) const;
    // GET CONFIGURATION's profile list; false when the drive did not answer.
    bool ReadWritesCD(const wxString& node, bool& writes) const;

    wxString m_root;
    Ioctl m_ioctl;
};

} // namespace platform
