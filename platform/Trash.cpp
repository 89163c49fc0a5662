/*
 * Hands a path to GIO's trash call and reports whether it moved; a failure leaves only a debug log
 * line and a false result.
 */
#include "platform/Trash.h"

#include <wx/log.h>

#include <gio/gio.h>

namespace platform {

bool MoveToTrash(const wxString& path)
{
    if (path.empty())
        return false;
    GFile* file = g_file_new_for_path(path.fn_str());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    if (!moved) {
        wxLogDebug("Cannot move %s to the trash: %s", path, error ? error->message : "unknown error");
        g_clear_error(&error);
    }
    g_object_unref(file);
    return moved;
}

} // namespace platform
