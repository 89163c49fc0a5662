#pragma once
// A protected song of the tests: a copy of an M4A whose sample entry says
// that it is encrypted.

#include "tests/common/TestSupport.h"

namespace test {

// Copies the M4A at plain to locked with its first "mp4a" entry made "drms".
inline bool MakeProtectedCopy(const wxString& plain, const wxString& locked)
{
    return RunShell(wxS("python3 -c \"import sys; b=open(sys.argv[1],'rb').read(); "
                        "open(sys.argv[2],'wb').write(b.replace(b'mp4a', b'drms', 1))\" ") +
                    ShellQuote(plain) + wxS(" ") + ShellQuote(locked)) == 0;
}

} // namespace test
