/*
 * Puts a script of its own in front of the real xdg-email for the object's lifetime. The
 * constructor writes the script and changes the environment, code under test then launches it, and
 * Arguments() reads back the log it left. The destructor restores the environment.
 */
#pragma once
// A stand-in xdg-email first on PATH that records its arguments, one per
// line, and exits with the code in ZM_STUB_EXIT.

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <wx/ffile.h>
#include <wx/utils.h>

namespace test {

class MailComposerStub
{
public:
    MailComposerStub() : m_path(wxGetenv(wxS("PATH")))
    {
        const wxString stub = m_dir.File(wxS("xdg-email"));
        // The temporary wxFFile closes at the end of this statement, so the script is complete on
        // disk before it is made executable.
        wxFFile(stub, wxS("w")).Write(wxS("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ZM_STUB_LOG\"\n"
                                          "exit ${ZM_STUB_EXIT:-0}\n"));
        test::RunShell(wxS("chmod 755 ") + test::ShellQuote(stub));
        wxSetEnv(wxS("PATH"), m_dir.Path() + wxS(":") + m_path);
        wxSetEnv(wxS("ZM_STUB_LOG"), Log());
    }
    ~MailComposerStub()
    {
        wxSetEnv(wxS("PATH"), m_path);
        wxUnsetEnv(wxS("ZM_STUB_LOG"));
        wxUnsetEnv(wxS("ZM_STUB_EXIT"));
    }
    MailComposerStub(const MailComposerStub&) = delete;
    MailComposerStub& operator=(const MailComposerStub&) = delete;

    wxString Log() const { return m_dir.File(wxS("arguments")); }
    wxArrayString Arguments() const
    {
        wxString text;
        wxFFile file;
        if (wxFileExists(Log()) && file.Open(Log(), wxS("r")))
            file.ReadAll(&text);
        // Dropping the last newline avoids a trailing empty entry; escape character 0 keeps
        // backslashes in arguments literal.
        return wxSplit(text.BeforeLast(wxS('\n')), wxS('\n'), 0);
    }
    const test::TempDir& Dir() const { return m_dir; }

private:
    test::TempDir m_dir;
    wxString m_path;
};

} // namespace test
