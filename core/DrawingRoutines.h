#pragma once
// Drawing helpers of the editors and owner-drawn controls, and the system's
// font and paper names for the text and print tools. GUI thread.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// Fills rect with colour, without an outline.
void FillRectangle(wxDC& dc, const wxRect& rect, const wxColour& colour);
// A black dashed frame; with handles, a 4 x 4 black square centred on each
// corner. The pen and brush stay selected.
void DrawSelectionFrame(wxDC& dc, int x, int y, int width, int height, bool handles);

// All font face names of the system encoding, fixed-width and proportional.
void GetFontFaceNames(wxArrayString& names);
// The names of the toolkit's paper database in its order; answers the index
// of A4 (0 when there is none).
int GetPaperNames(wxArrayString& names);
