#pragma once
// The disc tools the CD code runs: Debian's cdrkit programs. Each is looked
// for first in the folder named by the setting "/Paths/CDTools" (empty by
// default; relative to the program folder unless absolute), then on PATH.

#include <wx/string.h>

class LaunchCommandLineListener;
class LaunchCommandLineThread;

// Burns, ejects and scans the bus.
extern const wxChar* const CD_RECORDER_TOOL;
// Reads the table of contents and rips audio tracks.
extern const wxChar* const CD_RIPPER_TOOL;
// Makes ISO 9660 images.
extern const wxChar* const CD_IMAGE_TOOL;

// The program to start for a tool: its path in the configured folder when it
// is there, else its bare name for the PATH search.
wxString FindCDTool(const wxString& name);

// The ripper reading the tracks (its "-t<n>" or "--alltracks") from the
// drive at that address as WAVE data on its standard output, polled, raw, for
// the listener; not started yet.
LaunchCommandLineThread* CreateRipCommand(const wxString& deviceAddress, const wxString& tracks,
                                          LaunchCommandLineListener* listener);
