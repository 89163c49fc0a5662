#pragma once
// Printing through the desktop's print dialog. The dialog offers a print to a
// file in the documents folder, else the home folder: left to itself it
// offers the program's working folder when the desktop names no documents
// folder, and an ordinary user often cannot write there. GUI thread.

class wxPrintData;
class wxPrintout;
class wxWindow;

// Prints printout after the print dialog, shown over parent and starting from
// data. True when it printed: data then holds the choices made in the
// dialog. False when the user cancelled the dialog or the print failed (the
// printing framework reports a failure, with its cause); data then keeps
// its own settings.
bool PrintWithDialog(wxWindow* parent, wxPrintout& printout, wxPrintData& data);
