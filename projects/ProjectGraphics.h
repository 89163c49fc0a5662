#pragma once
// Where the creative editors find their skin pictures and the folders of
// clip art, label sheets and templates below the graphics folder.

#include <wx/gdicmn.h>
#include <wx/string.h>

class ZoltNode;
class wxArrayString;
class wxDC;
class wxImage;

// A skin picture's full path, from the language sub-folder when it has it.
wxString ProjectGraphic(const wxString& name);
// The folder below the graphics folder named by the "/Paths/<key>" setting,
// absolute; a value that is not one plain folder name adds nothing, so the
// result never leaves the graphics folder.
wxString GraphicsSubFolder(const wxString& key);

// Puts the language's variant of a stock picture of folder (its copy in the
// sub-folder named after the language) in the stock file's place, when the
// variant exists. A failed copy (say, a read-only install) is logged and
// keeps the stock file.
void CopyLanguageVariant(const wxString& folder, const wxString& fileName, const wxString& language);
// Appends the names of the sub-folders of the folder GraphicsSubFolder gives
// for the key, each cut at its last dot, sorted; files are skipped.
void ListGraphicsCategories(wxArrayString& names, const wxString& key);
// Frames (x, y, width, height) with pieces cut from one frame picture: its
// left half is the top-left corner, its right half a stretch of the top edge,
// both drawn at half their size times scale. With outside set the frame lies
// around the rectangle instead of inside it. The inside is not filled. The
// size of one piece; (0, 0), nothing drawn, for an invalid picture.
wxSize DrawImageFrame(wxDC& dc, const wxImage& frame, int x, int y, int width, int height, float scale,
                      bool outside);

// Has the application's top window show the album of the library anew.
void NotifyPhotoAlbumChanged(ZoltNode* library, const wxString& album);
