#pragma once
// An item's keywords. Stored in the database and in files as one text,
// split on commas and semicolons and joined with "; ". A text given whole is
// split only when the keywords are first asked for: a library of many photos
// holds one text per photo, not a list.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>

class KeywordList
{
public:
    KeywordList() = default;
    KeywordList(const KeywordList&) = delete;
    KeywordList& operator=(const KeywordList&) = delete;

    void Clear();
    void AddKeyword(const wxString& keyword);

    // Replaces the list with the pieces of text between commas and
    // semicolons, leading blanks removed. An empty piece between two
    // delimiters is kept as an empty keyword; a trailing empty piece is not.
    void SetFromString(const wxString& text);
    // The keywords in order, each but the first preceded by the separator and
    // a blank (no blank before a keyword that starts with one).
    wxString Join(wxChar separator) const;

    // These split a text still held whole; readers of any thread may race.
    size_t GetCount() const;
    const wxString& Item(size_t index) const;

private:
    void Split() const;

    mutable wxArrayString m_keywords;
    // The text of SetFromString while it is not split yet.
    mutable wxString m_text;
    mutable std::atomic<bool> m_whole{false};
};
