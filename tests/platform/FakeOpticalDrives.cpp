/*
 * Imitates optical drives with a folder tree and a function that answers SCSI requests. The
 * constructor lays out proc, sys, dev and devices below a temporary root and remembers each drive
 * by its node name. Drives hands out an object that looks below that root and sends its ioctls to
 * Answer, which finds the drive from the open file and replies with its data. Each SG_IO request
 * is also noted in commands, so tests can check what was asked of which drive.
 */
#include "tests/platform/FakeOpticalDrives.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstring>

#include <scsi/sg.h>
#include <unistd.h>

namespace test {

namespace {

// Creates the missing parent folders first, so callers can write in any order.
void WriteText(const wxString& path, const std::string& text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFFile(path, wxS("w")).Write(wxString::FromUTF8(text));
}

} // namespace

FakeOpticalDrives::FakeOpticalDrives(const std::vector<Drive>& drives)
{
    const auto Below = [this](const wxString& relative) { return m_root.Path() + wxS("/") + relative; };
    std::string names = "drive name:\t";
    std::string writes = "Can write CD-R:\t";
    // The kernel lists the newest drive first.
    for (auto it = drives.rbegin(); it != drives.rend(); ++it) {
        names += "\tsr" + std::to_string(it->number);
        writes += "\t" + std::string(it->procWritesCD ? "1" : "0");
    }
    WriteText(Below(wxS("proc/sys/dev/cdrom/info")),
              "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n" + names + "\ndrive speed:\t\t24\n" + writes + "\n\n");
    for (const Drive& drive : drives) {
        const std::string name = "sr" + std::to_string(drive.number);
        // The drive's data lives under its address, and sys/block only links to it, as in the
        // kernel's own sysfs.
        const wxString device = Below(wxString::FromUTF8("devices/" + drive.address));
        WriteText(device + wxS("/vendor"), drive.vendor + "\n");
        WriteText(device + wxS("/model"), drive.model + "\n");
        WriteText(device + wxS("/rev"), drive.revision + "\n");
        wxFileName::Mkdir(Below(wxString::FromUTF8("sys/block/" + name)), 0777, wxPATH_MKDIR_FULL);
        if (symlink(device.fn_str(), Below(wxString::FromUTF8("sys/block/" + name + "/device")).fn_str()) != 0)
            ADD_FAILURE() << "no link for " << name;
        WriteText(Below(wxString::FromUTF8("dev/" + name)), "");
        // The key has to match the node name that Answer cuts out of the file's path.
        m_byNode["/dev/" + name] = drive;
    }
}

platform::OpticalDrives FakeOpticalDrives::Drives() const
{
    // The method is const, but Answer records commands. The callback keeps this pointer, so the
    // fake has to outlive the returned object.
    auto* self = const_cast<FakeOpticalDrives*>(this);
    return platform::OpticalDrives(m_root.Path(), [self](int fd, unsigned long request, void* argument) {
        return self->Answer(fd, request, argument);
    });
}

int FakeOpticalDrives::Answer(int fd, unsigned long request, void* argument)
{
    if (request != SG_IO)
        return -1;
    char target[4096];
    // Only the descriptor is known here, so its link in /proc gives the path. readlink adds no
    // terminator, hence the explicit length below.
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    if (length <= 0)
        return -1;
    const std::string path(target, static_cast<size_t>(length));
    // Drops the temporary root: "<root>/dev/sr0" becomes "/dev/sr0".
    const std::string node = path.substr(path.rfind("/dev/"));
    auto* io = static_cast<sg_io_hdr_t*>(argument);
    const int operation = io->cmdp[0];
    commands.emplace_back(node, operation);
    const Drive& drive = m_byNode.at(node);
    auto* answer = static_cast<unsigned char*>(io->dxferp);
    if (operation == 0x12) {
        if (!drive.inquiryAnswers) {
            io->status = 0x02;  // check condition
            return 0;
        }
        // Names shorter than their field are followed by zeros; longer ones are cut to 8, 16 and 4
        // bytes below.
        std::memset(answer, 0, io->dxfer_len);
        answer[0] = 0x05;
        std::memcpy(answer + 8, drive.vendor.data(), std::min<size_t>(8, drive.vendor.size()));
        std::memcpy(answer + 16, drive.model.data(), std::min<size_t>(16, drive.model.size()));
        std::memcpy(answer + 32, drive.revision.data(), std::min<size_t>(4, drive.revision.size()));
        return 0;
    }
    if (operation == 0x46) {
        // A negative profile stands for a drive that fails this command. The call itself still
        // returns 0, with the error in host_status.
        if (drive.writeProfile < 0) {
            io->host_status = 0x01;
            return 0;
        }
        // Header, then the profile list feature with DVD-ROM and the drive's CD profile.
        const unsigned char reply[] = {0, 0, 0, 16, 0, 0, 0, 0x08, 0, 0, 0x03, 8,
                                       0, 0x10, 0, 0, static_cast<unsigned char>(drive.writeProfile >> 8),
                                       static_cast<unsigned char>(drive.writeProfile), 0, 0};
        // Never writes past the caller's buffer, so a short request gets only the beginning.
        std::memcpy(answer, reply, std::min<size_t>(sizeof reply, io->dxfer_len));
        return 0;
    }
    errno = EINVAL;
    return -1;
}

} // namespace test
