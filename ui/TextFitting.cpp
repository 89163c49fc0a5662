/*
 * Measures text in a device context and shortens or breaks it until it fits a pixel width.
 * DrawEllipsizedText cuts its single line by the running widths of the characters, while
 * WrapTextToWidth takes lines off the front of the text and leaves the last one to EllipsizeText.
 * Drawing uses the font set in the DC; the wrapping and ellipsizing functions measure with the
 * font passed to them, so the caller has to draw with the same one.
 */
#include "ui/TextFitting.h"

#include "core/TextUtils.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

namespace {

const wxString ELLIPSIS = wxS("...");
// The window icon, the iconify, maximise and close buttons of a title bar
// and the space around them.
const int TITLE_BAR_CONTROLS = 120;

int MeasureWidth(wxDC& dc, const wxString& text, const wxFont& font)
{
    if (text.empty())
        return 0;
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return width;
}

wxString TrimLeadingWhiteSpace(const wxString& text)
{
    size_t start = 0;
    while (start < text.length() && IsWhiteSpace(text[start]))
        ++start;
    return text.Mid(start);
}

} // namespace

void DrawEllipsizedText(wxDC& dc, int x, int y, int width, int height, const wxString& text,
                        bool centreHorizontally, bool centreVertically)
{
    if (text.empty())
        return;
    wxArrayInt extents;
    // Entry i is the width of the first i + 1 characters, so the last entry is the width of the
    // whole text.
    dc.GetPartialTextExtents(text, extents);
    wxCoord dotsWidth = 0;
    wxCoord dotsHeight = 0;
    dc.GetTextExtent(ELLIPSIS, &dotsWidth, &dotsHeight);
    const int fullWidth = extents.empty() ? 0 : extents.back();

    wxString shown = text;
    int textX = x;
    if (fullWidth > width) {
        const int available = width - dotsWidth;
        size_t k = 0;
        while (k < extents.size() && extents[k] <= available)
            ++k;
        shown = (k == 0 ? wxString() : text.Left(k - 1)) + ELLIPSIS;
        if (centreHorizontally)
            textX = x + (available - extents[k == 0 ? 0 : k - 1]) / 2;
    } else if (centreHorizontally) {
        textX = x + (width - fullWidth) / 2;
    }
    // The height of the dots stands for that of the line. In a rectangle 20 high with dots 14 high
    // the text starts at y + 3 when centred, else at y + 5.
    const int textY = centreVertically ? y + (height - dotsHeight) / 2 : y + height - dotsHeight - 1;
    dc.DrawText(shown, textX, textY);
}

wxString WrapTextToWidth(wxDC& dc, const wxString& text, int maxWidth, int maxLines, const wxFont& font)
{
    wxString result;
    wxString rest = text;
    size_t consumed = 0;
    int line = 1;
    bool wroteLines = false;
    while (!rest.empty()) {
        // The loop writes at most maxLines - 1 lines; with maxLines 3 it stops after two and the
        // rest becomes the third.
        if (MeasureWidth(dc, rest, font) < maxWidth || line >= maxLines)
            break;
        wxString cut = rest;
        wxUniChar nextLineStart = 0;
        while (!cut.empty() && MeasureWidth(dc, cut, font) >= maxWidth) {
            nextLineStart = cut.Last();
            cut.RemoveLast();
        }
        ++line;
        size_t n = cut.length();
        // If "one tw" of "one two" fits, n is 6 and the cut falls inside a word; the search goes
        // back to 4, so this line takes "one " and the next starts with "two". A cut that already
        // touches white space stays.
        if (n > 0 && !IsWhiteSpace(nextLineStart) && !IsWhiteSpace(cut.Last())) {
            // Break after the last white space; a word without one is broken.
            size_t space = n;
            while (space > 0 && !IsWhiteSpace(cut[space - 1]))
                --space;
            if (space >= 2)
                n = space;
        }
        // A width narrower than one character still moves on.
        if (n == 0)
            n = 1;
        if (wroteLines)
            result += wxS("\n");
        result += TrimLeadingWhiteSpace(rest.Left(n));
        wroteLines = true;
        consumed += n;
        rest = text.Right(text.length() - consumed);
    }
    if (wroteLines)
        result += wxS("\n");
    return result + EllipsizeText(dc, TrimLeadingWhiteSpace(rest), maxWidth, font);
}

wxString EllipsizeText(wxDC& dc, const wxString& text, int maxWidth, const wxFont& font)
{
    int width = MeasureWidth(dc, text, font);
    if (width <= maxWidth)
        return text;
    wxString dots = ELLIPSIS;
    int dotsWidth = MeasureWidth(dc, dots, font);
    wxString kept = text;
    // Widths are subtracted character by character. For eight characters of 10 pixels, dots of 12
    // and a limit of 50, three characters stay: 30 + 12 fits, 40 + 12 does not.
    while (width + dotsWidth > maxWidth && kept.length() > 1) {
        width -= MeasureWidth(dc, wxString(kept.Last()), font);
        kept.RemoveLast();
    }
    while (width + dotsWidth > maxWidth && !dots.empty()) {
        dots.RemoveLast();
        dotsWidth = MeasureWidth(dc, dots, font);
    }
    return kept + dots;
}

int TitleBarWidth(const wxWindow& window, const wxString& title)
{
    const wxFont bold = window.GetFont().Bold();
    int width = 0;
    window.GetTextExtent(title, &width, nullptr, nullptr, nullptr, &bold);
    return width + TITLE_BAR_CONTROLS;
}

wxString FormatSecondsAsHms(int seconds)
{
    // 3725 seconds give 1 hour, 2 minutes and 5 seconds, shown as 01:02:05.
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    return wxString::Format(wxS("%.2i:%.2i:%.2i"), hours, minutes, seconds % 60);
}
