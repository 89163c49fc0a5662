#pragma once
// The kernel's table of mounted file systems in the mountinfo format
// (/proc/self/mountinfo, see proc(5)).
//
// Callers may rely on: one entry per line in the table's order, with the
// octal escapes of paths (\040 for a space) decoded; malformed lines are
// passed over. False, and no entries, when the file cannot be read.

#include <wx/string.h>

#include <vector>

namespace platform {

struct MountEntry
{
    // "major:minor" of the mounted file system; the same for each bind mount
    // of one volume.
    wxString device;
    // The folder of the file system seen at the mount point: "/" for a whole
    // volume, another folder for a bind mount of part of it.
    wxString root;
    wxString mountPoint;
    wxString fsType;
    // "/dev/sdb1", "//server/share", "proc"...
    wxString source;
};

bool ReadMountTable(const wxString& path, std::vector<MountEntry>& entries);

} // namespace platform
