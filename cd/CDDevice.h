#pragma once
// One CD/DVD device of the bus scan, or of the system's drive list when the
// scan shows none.

#include <wx/string.h>

struct CDDevice
{
    int bus = 0;
    int target = 0;
    int lun = 0;
    wxString vendor;    // 8 characters, padded with blanks
    wxString product;   // 16 characters, padded
    wxString revision;  // 4 characters
    wxString kind;      // "Removable CD-ROM"
    wxString drive;     // its node, such as "/dev/sr0"; empty when no drive answered
    bool writer = false;

    // "bus,target,lun": the old address form, which needs /dev/sg access.
    wxString GetAddress() const { return wxString::Format(wxS("%d,%d,%d"), bus, target, lun); }
};
