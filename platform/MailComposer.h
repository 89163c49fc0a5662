#pragma once
// Hands a message to the desktop's own mail program (xdg-email), which opens
// its compose window already filled in; the user sends it from there.
//
// Callers may rely on:
// - The composer starts from an argument vector, never a shell: a subject, a
//   body or a file name reaches it whole, whatever characters it holds.
// - Only non-empty fields are passed (the composer refuses empty ones), one
//   attachment per absolute path, the recipient last.
// - True once the composer accepted the message (exit code 0); it returns as
//   soon as the mail program started, so attachments must outlive the call.
// - False when xdg-email is missing or refuses. Blocking; any thread.

#include <wx/arrstr.h>
#include <wx/string.h>

namespace platform {

bool ComposeMail(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                 const wxString& body);

} // namespace platform
