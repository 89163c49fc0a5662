#pragma once
// Small stateless text routines shared by several subsystems.

#include <wx/gdicmn.h>
#include <wx/string.h>

// Flags of EllipsizeText.
enum
{
    ELLIPSIZE_PATH = 2,  // cut before the file name of a path
    ELLIPSIZE_END = 4    // cut at the end
};

// The blank and the characters 9 to 13.
bool IsWhiteSpace(wxUniChar c);

// Plausible address: an "@" and a "." anywhere, and at least 6 characters.
bool IsValidEmailAddress(const wxString& address);

// "mm:ss", or "hh:mm:ss" from one hour on; every field at least two digits.
// Negative durations show as "00:00".
wxString FormatDuration(int seconds);

// Levenshtein distance (insert, delete, substitute, each 1; case matters).
unsigned GetEditDistance(const wxString& a, const wxString& b);

// (len a + len b - distance) / (len a + len b): 1 for equal texts, towards 0
// as they differ; 1 for two empty texts.
float GetStringSimilarity(const wxString& a, const wxString& b);

// Copy with each of * ? \ / : < > | " replaced by "_".
wxString MakeValidFileName(const wxString& text);

// Shortens text with "..." until it fits the width of box, measured in a
// memory device context (GUI thread only). With ELLIPSIZE_PATH the dots stand
// before the file name, with ELLIPSIZE_END they end the text; with neither the
// text is returned unchanged. Callers leave atEnd false.
wxString EllipsizeText(const wxString& text, const wxSize& box, int flags, bool atEnd = false);
