/*
 * Lists the optical drives the kernel shows in sysfs and passes SCSI commands to them through the
 * sg interface. List takes the sr entries in number order, fills each drive from its sysfs
 * attributes, then asks the drive itself whether it writes CDs and falls back on the kernel's
 * cdrom table if that fails. File paths are put under m_root and commands go through m_ioctl, so
 * both can be replaced. A handle from Open belongs to the caller until it is passed to Close.
 */
#include "platform/OpticalDrives.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned kTimeoutMs = 2000;

// A sysfs attribute without its line end, padded to width.
wxString ReadAttribute(const wxString& path, size_t width)
{
    wxString text;
    wxFile file;
    // The existence test comes first because wxFile logs an error when it cannot open a file; a
    // missing attribute simply becomes all spaces.
    if (wxFileExists(path) && file.Open(path))
        file.ReadAll(&text);
    text = text.BeforeFirst(wxS('\n'));
    // Pads only: a text longer than width is returned uncut.
    if (text.length() < width)
        text.append(width - text.length(), wxS(' '));
    return text;
}

// The columns of /proc/sys/dev/cdrom/info: drive names, then per drive
// whether it writes CD-R.
std::vector<std::pair<wxString, bool>> ReadCdromInfo(const wxString& path)
{
    std::vector<std::pair<wxString, bool>> drives;
    wxTextFile file;
    if (!wxFileExists(path) || !file.Open(path))
        return drives;
    for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine()) {
        // Runs of tabs and blanks count as one separator, so word i of every row belongs to the
        // same drive.
        const wxArrayString words = wxStringTokenize(line.AfterFirst(wxS(':')), wxS(" \t"), wxTOKEN_STRTOK);
        if (line.StartsWith(wxS("drive name:"))) {
            for (const wxString& word : words)
                drives.emplace_back(word, false);
        } else if (line.StartsWith(wxS("Can write CD-R:"))) {
            // Relies on the name row coming earlier. Names "sr1 sr0" followed by "1 0" give sr1
            // true and sr0 false.
            for (size_t i = 0; i < words.size() && i < drives.size(); ++i)
                drives[i].second = words[i] == wxS("1");
        }
    }
    return drives;
}

} // namespace

OpticalDrives::OpticalDrives(const wxString& root, Ioctl ioctl) : m_root(root), m_ioctl(std::move(ioctl))
{
    if (!m_ioctl)
        m_ioctl = [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); };
}

wxString OpticalDrives::Path(const wxString& absolute) const
{
    wxString root = m_root;
    // A root of "/" becomes empty, and "/tmp/x/" with "/dev/sr0" gives "/tmp/x/dev/sr0".
    while (root.EndsWith(wxS("/")))
        root.RemoveLast();
    return root + absolute;
}

std::vector<OpticalDrive> OpticalDrives::List() const
{
    std::vector<std::pair<long, wxString>> names;
    const wxString blockFolder = Path(wxS("/sys/block"));
    wxDir block;
    wxString name;
    if (wxDirExists(blockFolder) && block.Open(blockFolder)) {
        for (bool more = block.GetFirst(&name, wxS("sr*")); more; more = block.GetNext(&name)) {
            long number = 0;
            // The number is the sort key, so sr10 comes after sr2, which sorting by name would
            // reverse.
            if (name.Mid(2).ToLong(&number) && number >= 0)
                names.emplace_back(number, name);
        }
    }
    std::sort(names.begin(), names.end());
    const auto abilities = ReadCdromInfo(Path(wxS("/proc/sys/dev/cdrom/info")));

    std::vector<OpticalDrive> drives;
    for (const auto& numbered : names) {
        // A named variable, not a structured binding: the lambda below captures it.
        const wxString& driveName = numbered.second;
        OpticalDrive drive;
        // Kept without the root, since Open adds it.
        drive.node = wxS("/dev/") + driveName;
        const wxString device = blockFolder + wxS("/") + driveName + wxS("/device");
        drive.vendor = ReadAttribute(device + wxS("/vendor"), 8);
        drive.model = ReadAttribute(device + wxS("/model"), 16);
        drive.revision = ReadAttribute(device + wxS("/rev"), 4);
        // The device link ends in host:channel:target:lun.
        char target[4096];
        const ssize_t length = readlink(device.fn_str(), target, sizeof target - 1);
        if (length > 0) {
            // readlink writes no terminator; the size passed to it left one byte free for this.
            target[length] = '\0';
            const wxString address = wxFileName(wxString(target, *wxConvFileName)).GetFullName();
            // sscanf may have filled some fields before failing, so all four are reset together.
            if (sscanf(address.utf8_str(), "%d:%d:%d:%d", &drive.host, &drive.channel, &drive.target, &drive.lun) != 4)
                drive.host = drive.channel = drive.target = drive.lun = -1;
        }
        if (!ReadWritesCD(drive.node, drive.writesCD)) {
            // Looked up by name, as the table's columns need not follow the sorted order.
            const auto it = std::find_if(abilities.begin(), abilities.end(),
                                         [&](const auto& entry) { return entry.first == driveName; });
            drive.writesCD = it != abilities.end() && it->second;
        }
        drives.push_back(drive);
    }
    return drives;
}

int OpticalDrives::Open(const wxString& node) const
{
    // O_NONBLOCK lets the drive open even with no disc in it.
    return open(Path(node).fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool OpticalDrives::Close(int handle) const
{
    return close(handle) == 0;
}

bool OpticalDrives::SendCommand(int handle, const unsigned char* command, size_t commandLength,
                                unsigned char* buffer, size_t length) const
{
    if (handle < 0 || !command || commandLength == 0 || commandLength > 16)
        return false;
    // The sg header takes a non-const pointer, so the command is sent from a copy.
    unsigned char block[16] = {};
    std::memcpy(block, command, commandLength);
    unsigned char sense[32] = {};
    sg_io_hdr_t request{};
    request.interface_id = 'S';
    request.dxfer_direction = SG_DXFER_FROM_DEV;
    request.cmd_len = static_cast<unsigned char>(commandLength);
    request.cmdp = block;
    request.mx_sb_len = sizeof sense;
    request.sbp = sense;
    request.dxfer_len = static_cast<unsigned>(length);
    request.dxferp = buffer;
    request.timeout = kTimeoutMs;
    // The ioctl can succeed although the command failed, so the drive, host and driver statuses
    // must be zero too.
    return m_ioctl(handle, SG_IO, &request) == 0 && request.status == 0 && request.host_status == 0 &&
           request.driver_status == 0;
}

bool OpticalDrives::ReadWritesCD(const wxString& node, bool& writes) const
{
    const int handle = Open(node);
    if (handle < 0)
        return false;
    // GET CONFIGURATION from feature 0, the profile list, one feature only.
    unsigned char command[10] = {0x46, 0x02, 0, 0, 0, 0, 0, 0x01, 0x00, 0};
    // Its 256 bytes match the length in command bytes 7 and 8 (0x01, 0x00); change them together.
    unsigned char answer[256] = {};
    const bool answered = SendCommand(handle, command, sizeof command, answer, sizeof answer);
    Close(handle);
    if (!answered)
        return false;
    // Header of 8 bytes, then the feature: code, version, additional length,
    // then profile descriptors of 4 bytes.
    const size_t listLength = answer[11];
    writes = false;
    // A list length of 8 reads entries at 12 and 16. The second bound is needed because a length
    // of 255 would run past the buffer.
    for (size_t at = 12; at + 4 <= 12 + listLength && at + 4 <= sizeof answer; at += 4) {
        const int profile = answer[at] << 8 | answer[at + 1];
        writes = writes || profile == 0x0009 || profile == 0x000A;
    }
    return true;
}

} // namespace platform
