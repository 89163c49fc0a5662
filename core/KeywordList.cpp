#include "core/KeywordList.h"

void KeywordList::SetFromString(const wxString& text, const wxString& delimiters)
{
    m_keywords.Clear();
    wxString piece;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (delimiters.Find(*it) == wxNOT_FOUND) {
            piece += *it;
            continue;
        }
        AddKeyword(piece.Trim(false));
        piece.clear();
    }
    if (!piece.empty())
        AddKeyword(piece.Trim(false));
}

wxString KeywordList::Join(wxChar separator) const
{
    wxString joined;
    for (size_t i = 0; i < m_keywords.GetCount(); ++i) {
        const wxString& keyword = m_keywords[i];
        if (i > 0) {
            joined += separator;
            if (!keyword.StartsWith(wxS(" ")))
                joined += wxS(' ');
        }
        joined += keyword;
    }
    return joined;
}
