#pragma once
// Where the creative editors find their skin pictures and the folders of
// clip art, label sheets and templates below the graphics folder.

#include <wx/string.h>

// A skin picture's full path, from the language sub-folder when it has it.
wxString ProjectGraphic(const wxString& name);
// The folder below the graphics folder named by the "/Paths/<key>" setting,
// absolute; a value that is not one plain folder name adds nothing, so the
// result never leaves the graphics folder.
wxString GraphicsSubFolder(const wxString& key);
