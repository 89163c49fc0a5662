#pragma once
// Hands a message to the user's own mail program, which opens it in its
// compose window; the user sends it from there. Shows nothing itself: the
// caller tells the user when it answers false (no mail program, or it
// refused). Attachments must stay until the mail program has read them.

#include <wx/arrstr.h>
#include <wx/string.h>

bool SendMapiMessage(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                     const wxString& body);
