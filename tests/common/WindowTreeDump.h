#pragma once
// The window listing of the GUI tests, and where they keep their artefacts.

#include "ui/WindowTreeDump.h"

#include <wx/string.h>

class wxWindow;

namespace test {

using ::WindowTreeDump;

// The folder of the test artefacts (screenshots, dumps) in the build tree,
// created when missing.
wxString ArtefactFolder();
// Saves what the screen shows of the window, once its latest paint has
// reached the display, as a PNG in the artefact folder; false when it could not.
bool SaveScreenshot(wxWindow* window, const wxString& name);

} // namespace test
