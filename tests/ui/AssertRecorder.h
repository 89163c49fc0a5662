#pragma once
// Counts the toolkit's assertion failures for its lifetime instead of showing
// them, so that a GUI test reports them rather than hanging on a message box.

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

#include <vector>

namespace test {

class AssertRecorder
{
public:
    AssertRecorder()
    {
        Failures().clear();
        m_previous = wxSetAssertHandler(&AssertRecorder::Record);
    }
    ~AssertRecorder() { wxSetAssertHandler(m_previous); }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    static std::vector<wxString>& Failures()
    {
        static std::vector<wxString> failures;
        return failures;
    }

    // Each one recorded as a failure of the running test.
    static void ReportFailures()
    {
        for (const wxString& failure : Failures())
            ADD_FAILURE() << failure;
    }

private:
    static void Record(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
    {
        Failures().push_back(wxString::Format(wxS("%s:%d %s %s"), file, line, cond, msg));
    }

    wxAssertHandler_t m_previous;
};

} // namespace test
