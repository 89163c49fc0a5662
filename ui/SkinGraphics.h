#pragma once
// Finding and loading the skin's pictures. GUI thread (bitmaps).

#include <wx/string.h>

#include <memory>

class wxBitmap;

// The full path of a graphics file: through the application's graphics
// folder, so that a file in the language sub-folder wins; directly in the
// graphics folder while no graphics folder object is published.
wxString FindSkinGraphic(const wxString& name);

// Loads a picture in any format the toolkit reads. A file that is missing or
// unreadable leaves the bitmap invalid and answers false, without a message:
// callers decide whether that is worth a log line.
bool LoadSkinBitmap(wxBitmap& bitmap, const wxString& path);

// The picture of a control, owned by it: replaced by the file's picture, or
// none when the file does not load. A file that does not load is logged at
// debug level, so it reaches the log file but never opens a window in front
// of the user.
bool LoadControlBitmap(std::unique_ptr<wxBitmap>& bitmap, const wxString& path);
