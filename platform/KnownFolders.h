#pragma once
// The user's folders as the freedesktop conventions name them: the XDG base
// directories and the user directories of user-dirs.dirs.
//
// Callers may rely on: every answer is an absolute path without a trailing
// separator, read afresh from the environment at each call (nothing is
// cached), or the empty string when the desktop names no such folder.
// Nothing here creates a folder.

#include <wx/string.h>

namespace platform {

enum class UserFolder
{
    Documents,
    Pictures,
    Music,
    Videos,
    Desktop
};

// The folder configured for `which` in $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs) when that folder exists. Empty when it is not
// configured, does not exist, or is the home folder itself, which is how the
// convention switches a user folder off.
wxString GetUserFolder(UserFolder which);

// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
wxString GetDataHome();

// $XDG_CACHE_HOME when it holds an absolute path, else ~/.cache.
wxString GetCacheHome();

// The prefix the program is installed under: the folder above the "bin"
// folder that holds the executable, else /usr/local.
wxString GetInstallPrefix();

} // namespace platform
