#pragma once
// The folder the desktop's print dialog offers for printing to a file. Left
// to itself the dialog offers the user's documents folder when the desktop
// names one and else the program's working folder, which an ordinary user
// often cannot write. GUI thread.

#include <wx/string.h>

class wxPrintData;

namespace platform {

// Makes the dialog shown with data offer a file in folder; nothing when the
// print data is not the desktop dialog's.
void SetPrintToFileFolder(wxPrintData& data, const wxString& folder);

} // namespace platform
