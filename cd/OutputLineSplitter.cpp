/*
 * Collects raw bytes in m_pending and cuts finished lines off its front, so a line spread over
 * several reads comes out whole; decoding waits until the line is complete.
 */
#include "cd/OutputLineSplitter.h"

#include <wx/convauto.h>

namespace {

wxString Decode(const std::string& bytes, size_t length)
{
    return wxString(bytes.data(), wxConvAuto(), length);
}

} // namespace

void OutputLineSplitter::Append(const char* data, size_t size)
{
    // This LF belongs to a CR that ended the previous data: "50%\r" followed by "\n51%" gives no
    // empty line between them.
    if (size && m_skipLineFeed && m_pending.empty() && data[0] == '\n') {
        ++data;
        --size;
    }
    m_skipLineFeed = false;
    m_pending.append(data, size);
}

bool OutputLineSplitter::TakeLine(wxString& line)
{
    // Starts behind the bytes already searched without success.
    const size_t end = m_pending.find_first_of("\r\n", m_scanned);
    if (end == std::string::npos) {
        m_scanned = m_pending.size();
        return false;
    }
    line = Decode(m_pending, end);
    size_t next = end + 1;
    if (m_pending[end] == '\r') {
        if (next < m_pending.size()) {
            if (m_pending[next] == '\n')
                ++next;
        } else {
            m_skipLineFeed = true;  // its LF may come with the next read
        }
    }
    m_pending.erase(0, next);
    m_scanned = 0;
    return true;
}

bool OutputLineSplitter::TakeRest(wxString& line)
{
    if (TakeLine(line))
        return true;
    if (m_pending.empty())
        return false;
    line = Decode(m_pending, m_pending.size());
    m_pending.clear();
    m_scanned = 0;
    return true;
}
