#pragma once
// The settings as any thread may read and change them. The toolkit's
// configuration object is not thread-safe: each read of an entry moves its
// current group there and back, so two threads reading at once can find
// nothing (an empty certificate authority, a service without an address).
// Workers therefore never touch it: they read a copy that the GUI thread
// takes of the global configuration when it is installed or saved and
// whenever the GUI thread starts a worker (VDThread::Start), and their
// changes are made on the GUI thread. On the GUI thread reads go to the
// configuration itself.

#include <wx/string.h>

#include <functional>

class wxConfigBase;

class SharedSettings
{
public:
    // GUI thread: copies every entry of the global configuration for the
    // workers (nothing when there is none).
    static void Publish();

    // Any thread: the text of the entry, named from the root
    // ("/Network/CertificateAuthority"); false, with value emptied, when the
    // setting is missing.
    static bool Read(const wxString& entry, wxString* value);
    // The entry as text; fallback when it is missing.
    static wxString Read(const wxString& entry, const wxString& fallback);
    // The entry as a whole number; fallback when it is missing or no number.
    static long ReadLong(const wxString& entry, long fallback);
    // Of the reads with a fallback, only those on the GUI thread write it
    // back when the configuration records its defaults: a worker writes
    // nothing.

    // Any thread: makes the change on the global configuration and saves it,
    // at once on the GUI thread, else queued to it (a worker never waits for
    // the GUI thread). Nothing when there is no configuration.
    static void Change(std::function<void(wxConfigBase&)> change);
};
