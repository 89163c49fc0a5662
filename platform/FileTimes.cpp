/*
 * Asks statx for both times in one call and answers the earlier one, in whole seconds.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

wxDateTime GetFileCreationTime(const wxString& path)
{
    struct statx info;
    if (path.empty() || statx(AT_FDCWD, path.fn_str(), 0, STATX_MTIME | STATX_BTIME, &info) != 0)
        return wxDateTime();
    time_t created = info.stx_mtime.tv_sec;
    // The mask tells whether the file system supplied a birth time; without it stx_btime holds
    // nothing usable.
    if ((info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec < created)
        created = info.stx_btime.tv_sec;
    return wxDateTime(created);
}

} // namespace platform
