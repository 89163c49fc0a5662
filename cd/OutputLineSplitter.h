#pragma once
// Cuts a tool's output bytes into text lines. A line ends at LF, CR or CR LF
// (the CD tools rewrite progress lines with a lone CR), also when the CR and
// the LF arrive in different reads. Lines are decoded as UTF-8, falling back
// to Latin-1, and handed out without their end.

#include <wx/string.h>

#include <cstddef>
#include <string>

class OutputLineSplitter
{
public:
    void Append(const char* data, size_t size);
    // Takes the next complete line; false when none is complete.
    bool TakeLine(wxString& line);
    // At the end of the stream the unended rest counts as a line.
    bool TakeRest(wxString& line);

private:
    std::string m_pending;
    size_t m_scanned = 0;
    bool m_skipLineFeed = false;
};
