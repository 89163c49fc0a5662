/*
 * Keeps a keyword text whole until a reader or AddKeyword needs its pieces, then splits it once
 * under a lock. While m_whole is true the keywords are in m_text and m_keywords is empty;
 * afterwards it is the other way round.
 */
#include "core/KeywordList.h"

#include <mutex>

namespace {

// Splitting is rare (once per list): one lock serves every list.
std::mutex& SplitLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void KeywordList::Clear()
{
    m_whole.store(false, std::memory_order_release);
    m_text.clear();
    m_keywords.Clear();
}

void KeywordList::AddKeyword(const wxString& keyword)
{
    // A pending text is split first, so that the new keyword lands behind its pieces.
    Split();
    m_keywords.Add(keyword);
}

void KeywordList::SetFromString(const wxString& text)
{
    Clear();
    if (text.empty())
        return;
    m_text = text;
    m_whole.store(true, std::memory_order_release);
}

void KeywordList::Split() const
{
    if (!m_whole.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(SplitLock());
    // Another thread may have finished the split while this one waited for the lock.
    if (!m_whole.load(std::memory_order_relaxed))
        return;
    wxString piece;
    for (wxString::const_iterator it = m_text.begin(); it != m_text.end(); ++it) {
        if (*it != wxS(',') && *it != wxS(';')) {
            piece += *it;
            continue;
        }
        // Only the left side is trimmed: "a, b ;c" gives "a", "b " and "c".
        m_keywords.Add(piece.Trim(false));
        piece.clear();
    }
    if (!piece.empty())
        m_keywords.Add(piece.Trim(false));
    m_text = wxString();
    // Lowered last: a thread that reads false without the lock then also sees the finished list.
    m_whole.store(false, std::memory_order_release);
}

size_t KeywordList::GetCount() const
{
    Split();
    return m_keywords.GetCount();
}

const wxString& KeywordList::Item(size_t index) const
{
    Split();
    return m_keywords[index];
}

wxString KeywordList::Join(wxChar separator) const
{
    Split();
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
