/*
 * Checks that a folder exists, turns its path into a file: URI and has GIO launch the default
 * handler.
 */
#include "platform/FolderWindow.h"

#include <wx/filename.h>

#include <gio/gio.h>

namespace platform {

bool OpenFolderWindow(const wxString& folder)
{
    if (folder.empty() || !wxFileName::DirExists(folder))
        return false;
    const wxString absolute = wxFileName::DirName(folder).GetAbsolutePath();
    // GLib refuses a relative path here; the returned string is ours to g_free.
    gchar* uri = g_filename_to_uri(absolute.fn_str(), nullptr, nullptr);
    if (!uri)
        return false;
    const bool launched = g_app_info_launch_default_for_uri(uri, nullptr, nullptr) != FALSE;
    g_free(uri);
    return launched;
}

} // namespace platform
