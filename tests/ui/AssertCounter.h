#pragma once
// Counts the toolkit's assertion failures for its lifetime instead of letting
// them stop the test in a message box; the messages are kept for reports.

#include <wx/debug.h>
#include <wx/string.h>

#include <vector>

namespace test {

class AssertCounter
{
public:
    AssertCounter() : m_previous(wxSetAssertHandler(&AssertCounter::Record)) { Messages().clear(); }
    ~AssertCounter() { wxSetAssertHandler(m_previous); }
    AssertCounter(const AssertCounter&) = delete;
    AssertCounter& operator=(const AssertCounter&) = delete;

    static const std::vector<wxString>& Failures() { return Messages(); }

private:
    static std::vector<wxString>& Messages()
    {
        static std::vector<wxString> messages;
        return messages;
    }

    static void Record(const wxString& file, int line, const wxString& func, const wxString& cond,
                       const wxString& msg)
    {
        Messages().push_back(wxString::Format(wxS("%s(%d) %s: %s %s"), file, line, func, cond, msg));
    }

    wxAssertHandler_t m_previous;
};

} // namespace test
