/*
 * Keeps one failure record per thread and turns it into a translated sentence. Writers store an
 * errno value and a path; a WriteFailureWatch made before the save clears the record and reads it
 * afterwards. The watch holds no data of its own, so it must be made and asked on the thread that
 * writes, and a second watch on that thread wipes what the first would have reported.
 */
#include "core/WriteFailure.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

thread_local WriteFailure t_failure;

// The folder a path names, or the one that holds it.
wxString FolderOf(const wxString& path)
{
    if (wxFileName::DirExists(path))
        return path;
    // A bare file name has no folder part and so means the current folder.
    const wxString folder = wxFileName(path).GetPath();
    return folder.empty() ? wxString(wxS(".")) : folder;
}

} // namespace

void NoteWriteFailure(int error, const wxString& path, bool folder)
{
    // An error of 0 is dropped, so callers may pass on a check's result unexamined. With ENOSPC on
    // record, a later EACCES changes nothing.
    if (t_failure.error == 0 && error != 0)
        t_failure = WriteFailure{error, path, folder};
}

void NoteRemovalFailure(const wxString& path)
{
    if (!wxFileName::Exists(path)) {
        NoteWriteFailure(ENOENT, path);
        return;
    }
    const wxString folder = FolderOf(path);
    NoteWriteFailure(CheckWritableFolder(folder), folder, true);
}

int CheckWritableFolder(const wxString& folder)
{
    // Making a file takes both write and search permission on its folder.
    if (::access(folder.fn_str(), W_OK | X_OK) == 0)
        return 0;
    // Saved at once, because the calls below may overwrite errno.
    const int error = errno;
    // A folder that could not be made: why its nearest existing parent refused.
    if (error == ENOENT) {
        // For a missing /a/b/c where only /a exists, the loop tries /a/b, then /a: ENOENT when /a
        // is writable, else the error access gave for /a.
        for (wxFileName parent = wxFileName::DirName(folder); parent.GetDirCount() > 0;) {
            parent.RemoveLastDir();
            if (wxFileName::DirExists(parent.GetPath()))
                return ::access(parent.GetPath().fn_str(), W_OK | X_OK) == 0 ? ENOENT : errno;
        }
    }
    return error;
}

bool CloseWrittenFile(wxFFile& file)
{
    FILE* stream = file.fp();
    const wxString path = file.GetName();
    // From here the stream is closed only by the fclose below; a file that holds no stream counts
    // as closed.
    file.Detach();
    if (!stream || std::fclose(stream) == 0)
        return true;
    NoteWriteFailure(errno, path);
    return false;
}

wxString DescribeWriteFailure(const WriteFailure& failure)
{
    const wxString& path = failure.path;
    switch (failure.error) {
    case 0:
        return wxString();
    case EACCES:
    case EPERM:
        if (wxFileName::DirExists(path))
            return wxString::Format(_("the folder %s cannot be written"), path);
        return wxString::Format(_("the file %s is write-protected"), path);
    case EROFS:
        return wxString::Format(_("the disk holding the folder %s is read-only"), FolderOf(path));
    case ENOSPC:
    case EDQUOT:
        return wxString::Format(_("the disk holding the folder %s is full"), FolderOf(path));
    case ENOENT:
    case ENOTDIR:
        if (failure.folder)
            return wxString::Format(_("the folder %s no longer exists"), path);
        if (failure.error == ENOENT)
            return wxString::Format(_("the file %s no longer exists"), path);
        // ENOTDIR on a file's path ends in the general message with the system's own text.
        break;
    case EBUSY:
    case ETXTBSY:
        return wxString::Format(_("the file %s is in use"), path);
    default:
        break;
    }
    return wxString::Format(_("%s could not be written (%s)"), path, wxString(std::strerror(failure.error)));
}

WriteFailureWatch::WriteFailureWatch()
{
    t_failure = WriteFailure();
}

WriteFailure WriteFailureWatch::GetFailure() const
{
    return t_failure;
}

wxString WriteFailureWatch::DescribeCause(const wxString& path) const
{
    const wxString cause = DescribeWriteFailure(t_failure);
    if (!cause.empty())
        return cause;
    return path.empty() ? _("the file could not be written")
                        : wxString::Format(_("the file %s could not be written"), path);
}
