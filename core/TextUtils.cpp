/*
 * Independent helpers that check, format, compare and shorten text. GetStringSimilarity rests on
 * GetEditDistance, and EllipsizeText calls itself at most once, when cutting before a file name
 * does not make the text fit.
 */
#include "core/TextUtils.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

bool IsWhiteSpace(wxUniChar c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool IsValidEmailAddress(const wxString& address)
{
    return address.length() >= 6 && address.Find('@') != wxNOT_FOUND && address.Find('.') != wxNOT_FOUND;
}

wxString FormatDuration(int seconds)
{
    seconds = std::max(seconds, 0);
    // 3725 seconds give 1 hour, (3725 - 3600) / 60 = 2 minutes and 5 seconds: "01:02:05".
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    const int rest = seconds % 60;
    if (hours != 0)
        return wxString::Format(wxS("%.2i:%.2i:%.2i"), hours, minutes, rest);
    return wxString::Format(wxS("%.2i:%.2i"), minutes, rest);
}

unsigned GetEditDistance(const wxString& a, const wxString& b)
{
    const size_t n = a.length();
    const size_t m = b.length();
    if (n == 0 || m == 0)
        return unsigned(n + m);

    // One row of the distance table, kept from the previous character of b.
    std::vector<unsigned> row(n + 1);
    // Turning the first i characters of a into an empty text takes i deletions.
    for (size_t i = 0; i <= n; ++i)
        row[i] = unsigned(i);

    size_t j = 0;
    for (wxString::const_iterator bj = b.begin(); bj != b.end(); ++bj) {
        unsigned diagonal = row[0];
        row[0] = unsigned(++j);
        size_t i = 1;
        for (wxString::const_iterator ai = a.begin(); ai != a.end(); ++ai, ++i) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            // For "ab" and "b" the row goes from 0 1 2 to 1 1 1, so the distance is 1.
            const unsigned above = row[i];
            row[i] = std::min({diagonal + (*ai == *bj ? 0u : 1u), row[i - 1] + 1, above + 1});
            diagonal = above;
        }
    }
    return row[n];
}

float GetStringSimilarity(const wxString& a, const wxString& b)
{
    const float total = float(a.length() + b.length());
    if (total == 0)
        return 1.0f;
    // The distance never exceeds the longer length, so texts of equal length score at least 0.5,
    // and 0 needs one empty text.
    return (total - float(GetEditDistance(a, b))) / total;
}

wxString MakeValidFileName(const wxString& text)
{
    static const wxString forbidden = wxS("*?\\/:<>|\"");
    wxString result(text);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it) {
        if (forbidden.Find(*it) != wxNOT_FOUND)
            *it = '_';
    }
    return result;
}

wxString EllipsizeText(const wxString& text, const wxSize& box, int flags, bool atEnd)
{
    const bool pathMode = (flags & ELLIPSIZE_PATH) && !atEnd;
    long cut;
    if (pathMode) {
        // Searches from the end; the separator itself stays with the file name after the dots.
        const int separator = text.Find(wxFileName::GetPathSeparator(), true);
        cut = separator != wxNOT_FOUND ? separator : long(text.length() / 2);
    } else if ((flags & ELLIPSIZE_END) || atEnd) {
        cut = long(text.length());
    } else {
        return text;
    }

    wxBitmap bitmap(std::max(box.GetWidth(), 1), std::max(box.GetHeight(), 1));
    wxMemoryDC dc(bitmap);

    wxString result = text;
    // Each round takes three more characters before the cut.
    for (long budget = cut - 6, taken = 0;; budget -= 3, taken += 3) {
        const int width = dc.GetTextExtent(result).GetWidth();
        if (width >= box.GetWidth()) {
            // budget is the number of characters left before the dots. Stopping below 1 keeps a
            // negative count from reaching Left as a huge size_t.
            if (budget < 1) {
                if (pathMode)
                    result = EllipsizeText(result, box, flags, true);
                break;
            }
            // Cut from the original text each time, so dots do not pile up. For
            // "/home/user/file.txt" cut is 10, and the rounds give "/hom.../file.txt", then
            // "/.../file.txt".
            result = wxString::Format(wxS("%s...%s"), text.Left(size_t(cut - 6 - taken)), text.Mid(size_t(cut)));
        }
        if (width <= box.GetWidth())
            break;
    }
    return result;
}
