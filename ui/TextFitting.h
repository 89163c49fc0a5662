#pragma once
// Fitting text into a pixel width for the owner-drawn windows (tree, views,
// player bars, movie maker) and the "hh:mm:ss" time they show. Stateless;
// GUI thread (they measure in a device context).

#include <wx/string.h>

class wxDC;
class wxFont;
class wxWindow;

// Draws one line in the DC's current font into the rectangle, shortened with
// "..." when too wide. Not centred vertically, the text sits on the
// rectangle's bottom line. Nothing is drawn for an empty text.
void DrawEllipsizedText(wxDC& dc, int x, int y, int width, int height, const wxString& text,
                        bool centreHorizontally, bool centreVertically);

// The text broken into lines narrower than maxWidth, at white space where a
// line has some, at most maxLines lines; the last line is ellipsized. Every
// line takes at least one character, however narrow the width.
wxString WrapTextToWidth(wxDC& dc, const wxString& text, int maxWidth, int maxLines, const wxFont& font);

// The text itself when it fits maxWidth; else its start followed by "...",
// keeping at least one character and shortening the dots when even they
// do not fit beside it.
wxString EllipsizeText(wxDC& dc, const wxString& text, int maxWidth, const wxFont& font);

// The width a top-level window needs for the window manager's title bar to
// show its title whole: the title in the window's font made bold (no
// narrower than the bars' usual font) and room for the bar's icon and
// buttons.
int TitleBarWidth(const wxWindow& window, const wxString& title);

// "%.2i:%.2i:%.2i" of hours, minutes and seconds; hours are not limited.
wxString FormatSecondsAsHms(int seconds);
