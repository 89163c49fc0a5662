// The log file target and the assertion handler.

#include "app/ProgramLog.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

namespace {

// Keeps empty tokens, the one after the final newline included: "a\nb\n" gives "a", "b" and "". A
// file that cannot be opened is read as empty text.
wxArrayString ReadLines(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return wxStringTokenize(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
}

// Makes the target active for its lifetime and then deletes it, which closes the file.
class ActiveTarget
{
public:
    // SetActiveTarget returns the target it replaces, which is kept for the destructor to put
    // back.
    explicit ActiveTarget(wxLog* target) : m_target(target), m_previous(wxLog::SetActiveTarget(target)) {}
    ~ActiveTarget()
    {
        // wxLog can hold back a repeated message, so the flush comes while this target is still
        // active. The old target is restored before the delete, or wxLog would be left with a
        // dangling pointer.
        wxLog::FlushActive();
        wxLog::SetActiveTarget(m_previous);
        delete m_target;
    }

private:
    wxLog* m_target;
    wxLog* m_previous;
};

TEST(ProgramLog, FileStartsEmptyAndHoldsOneStampedLinePerMessage)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("Logfile.txt"));
    // Old content that must be gone afterwards, which shows that opening truncates the file
    // instead of appending.
    ASSERT_TRUE(test::WriteTextFile(path, wxS("line of an earlier run\n")));
    {
        LogFileTarget* target = LogFileTarget::Open(path);
        ASSERT_NE(target, nullptr);
        ActiveTarget active(target);
        wxLogError(wxS("Cannot read %s"), wxS("a.jpg"));
        // The non-ASCII name shows that the file is written as UTF-8, the encoding ReadLines
        // decodes.
        wxLogWarning(wxS("Odd tag in %s"), wxString::FromUTF8("Zoë.mp3"));
        wxLogMessage(wxS("Imported %d photos"), 3);
    }
    const wxArrayString lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);  // three lines and the end of the last one
    EXPECT_EQ(lines[3], wxString());
    const char* const expected[] = {"Error: Cannot read a.jpg", "Warning: Odd tag in Zoë.mp3", "Imported 3 photos"};
    wxRegEx stamp(wxS("^[0-9]{2}:[0-9]{2}:[0-9]{2}: (.*)$"), wxRE_EXTENDED);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(stamp.Matches(lines[i])) << lines[i];
        // Group 1 is the text after the time stamp, so the comparison does not depend on the
        // clock.
        EXPECT_EQ(stamp.GetMatch(lines[i], 1), wxString::FromUTF8(expected[i]));
    }
}

TEST(ProgramLog, UnwritableFileGivesNoTarget)
{
    test::TempDir dir;
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_EQ(LogFileTarget::Open(dir.Path() + wxS("/missing/Logfile.txt")), nullptr);
}

TEST(ProgramLog, FailedAssertionIsLoggedNotShown)
{
    test::TempDir dir;
    const wxString path = dir.File(wxS("Logfile.txt"));
    // The handler is global to the process; the old one is put back below so that later tests keep
    // theirs.
    const wxAssertHandler_t previous = wxSetAssertHandler(LogAssertFailure);
    {
        ActiveTarget active(LogFileTarget::Open(path));
        wxFAIL_MSG(wxS("sizer flags clash"));
        // Fails without a message of its own, so the logged line has to carry the text of the
        // condition.
        wxASSERT(1 + 1 == 3);
    }
    wxSetAssertHandler(previous);
    const wxArrayString lines = ReadLines(path);
    // Two failures and the empty end of the last line: each assertion takes exactly one line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(wxS("ProgramLogTest.cpp")), wxString::npos) << lines[0];
    EXPECT_NE(lines[0].find(wxS("sizer flags clash")), wxString::npos) << lines[0];
    EXPECT_NE(lines[1].find(wxS("1 + 1 == 3")), wxString::npos) << lines[1];
}

} // namespace
