/*
 * Turns a message into option and value pairs for xdg-email, runs it as a child process and waits
 * for its exit code, which decides the result.
 */
#include "platform/MailComposer.h"

#include "platform/ChildProcess.h"

#include <wx/filename.h>

namespace platform {

bool ComposeMail(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                 const wxString& body)
{
    wxArrayString args;
    if (!subject.empty()) {
        args.Add(wxS("--subject"));
        args.Add(subject);
    }
    if (!body.empty()) {
        args.Add(wxS("--body"));
        args.Add(body);
    }
    for (const wxString& path : attachments) {
        wxFileName file(path);
        file.MakeAbsolute();
        args.Add(wxS("--attach"));
        args.Add(file.GetFullPath());
    }
    if (!recipient.empty())
        args.Add(recipient);

    ChildProcess composer;
    // Start comes first in the &&, so Wait runs only on a process that was started.
    return composer.Start(wxS("xdg-email"), args) && composer.Wait() == 0;
}

} // namespace platform
