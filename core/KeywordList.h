#pragma once
// An item's keywords. Stored in the database and in files as one text,
// split on commas and semicolons and joined with "; ".

#include <wx/arrstr.h>
#include <wx/string.h>

class KeywordList
{
public:
    void Clear() { m_keywords.Clear(); }
    void AddKeyword(const wxString& keyword) { m_keywords.Add(keyword); }

    // Replaces the list with the pieces of text between any of the delimiter
    // characters, leading blanks removed. An empty piece between two
    // delimiters is kept as an empty keyword; a trailing empty piece is not.
    void SetFromString(const wxString& text, const wxString& delimiters);
    // The keywords in order, each but the first preceded by the separator and
    // a blank (no blank before a keyword that starts with one).
    wxString Join(wxChar separator) const;

    size_t GetCount() const { return m_keywords.GetCount(); }
    const wxString& Item(size_t index) const { return m_keywords[index]; }

private:
    wxArrayString m_keywords;
};
