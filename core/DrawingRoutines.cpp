/*
 * Small drawing calls that work on the caller's device context and leave their brush and pen set
 * in it, next to two lookups that fill string arrays.
 */
#include "core/DrawingRoutines.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/fontenum.h>
#include <wx/paper.h>

void FillRectangle(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void DrawSelectionFrame(wxDC& dc, int x, int y, int width, int height, bool handles)
{
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_DASHED_PEN);
    dc.DrawRectangle(x, y, width, height);
    if (!handles)
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxBLACK_BRUSH);
    // Starting 2 before the corner centres the square on it: a corner at x = 10 covers pixels 8 to
    // 11.
    dc.DrawRectangle(x - 2, y - 2, 4, 4);
    dc.DrawRectangle(x + width - 2, y - 2, 4, 4);
    dc.DrawRectangle(x + width - 2, y + height - 2, 4, 4);
    dc.DrawRectangle(x - 2, y + height - 2, 4, 4);
}

void GetFontFaceNames(wxArrayString& names)
{
    names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
}

int GetPaperNames(wxArrayString& names)
{
    int a4 = 0;
    if (!wxThePrintPaperDatabase)
        return a4;
    for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
        const wxPrintPaperType* paper = wxThePrintPaperDatabase->Item(i);
        if (paper->GetId() == wxPAPER_A4)
            a4 = int(i);
        // Names are appended, so the returned index fits the array only if it was empty at the
        // call.
        names.Add(paper->GetName());
    }
    return a4;
}
