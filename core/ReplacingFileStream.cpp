/*
 * Rewrites whole files by filling a hidden neighbour of the target and renaming it into place. The
 * constructor sweeps leftovers, creates the new file and, when asked, links a note to it;
 * OnSysWrite() fills it, and either Commit() renames it or Discard() removes it. The flock taken
 * at creation and kept by the open descriptor ties the parts together: both sweeps try the same
 * lock and leave a file alone while it is held. Failures are passed to NoteWriteFailure() for the
 * message, and a failed write also sets m_failed, which bars Commit().
 */
#include "core/ReplacingFileStream.h"

#include "core/ProgramFolders.h"
#include "core/WriteFailure.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The sweeps recognise files by this suffix, so it must stay the one the constructor hands to
// CreateReplacementFile().
const wxString kSuffix = wxS(".part");
const size_t kRandomDigits = 8;
// In the user's folder: a symbolic link to the new file of each noted
// stream, named as that file, while it is written.
const wxString kNotesFolder = wxS("Unfinished");

// Targets in one folder whose names agree in their first 64 characters share a prefix, so a sweep
// for one also meets the files of the other; the lock keeps those still being written.
wxString ReplacementPrefix(const wxFileName& target)
{
    return wxS(".") + target.GetFullName().Left(64) + wxS(".");
}

// ".<name>.<8 hex digits><suffix>", as CreateReplacementFile names its files.
bool IsReplacementName(const wxString& name, const wxString& suffix)
{
    // For a name shorter than the suffix this wraps around, which does no harm because the length
    // test below comes before any use as an index.
    const size_t digitsEnd = name.length() - suffix.length();
    // For ".a.mp3.0123abcd.part" the length is 20 and digitsEnd is 15, so the dot is expected at
    // index 6 and the digits at 7 to 14. The least length counts two dots, one character of the
    // name, the digits and the suffix.
    if (name.length() < 2 + 1 + kRandomDigits + suffix.length() || !name.StartsWith(wxS(".")) ||
        !name.EndsWith(suffix) || name[digitsEnd - kRandomDigits - 1] != '.')
        return false;
    const wxString digits = name.Mid(digitsEnd - kRandomDigits, kRandomDigits);
    return digits.find_first_not_of(wxS("0123456789abcdef")) == wxString::npos;
}

// What became of a file that RemoveUnlessHeld() tried to remove.
enum class Leftover
{
    // Removed now, or missing already.
    GONE,
    // A writer holds its lock.
    HELD,
    // Not a plain file: never ours to remove.
    FOREIGN
};

// Removes the file at path unless a writer still holds it.
Leftover RemoveUnlessHeld(const wxString& path)
{
    // O_NOFOLLOW refuses a symbolic link, which ends as FOREIGN, and O_NONBLOCK keeps a FIFO from
    // stalling the sweep.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Leftover::GONE : Leftover::FOREIGN;
    struct stat info;
    Leftover left = Leftover::FOREIGN;
    // The lock is tried through a descriptor of its own, so it conflicts with a writer's even
    // inside the same process. The unlink happens while the lock is held; if it fails, the file
    // counts as FOREIGN.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        left = ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? Leftover::HELD
               : ::unlink(path.fn_str()) == 0      ? Leftover::GONE
                                                   : Leftover::FOREIGN;
    ::close(fd);
    return left;
}

wxString NotesFolder()
{
    return JoinPath(GetUserDataFolder(), kNotesFolder);
}

wxString FolderOf(const wxFileName& target)
{
    return target.GetPath().empty() ? wxString(wxS(".")) : target.GetPath();
}

} // namespace

// Renaming over a file needs write permission on its folder, not on the file, so without this
// check a read-only target would be replaced.
int CheckReplaceable(const wxString& path)
{
    // access() answers for the user who runs the program, and says EPERM for
    // an immutable file even to the superuser.
    if (::access(path.fn_str(), W_OK) == 0 || errno == ENOENT)
        return 0;
    // Other errors count as no objection here and are left to the steps that follow.
    return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
}

int CreateReplacementFile(const wxString& targetPath, const wxString& suffix, int mode, wxString* tempPath)
{
    // One generator per thread needs no lock. Its 32-bit values fill exactly the eight hex digits
    // that IsReplacementName() expects.
    thread_local std::mt19937 random{std::random_device{}()};
    const wxFileName target(targetPath);
    if (const int refused = CheckReplaceable(targetPath)) {
        NoteWriteFailure(refused, targetPath);
        // Set again because noting the failure may have changed errno.
        errno = refused;
        return -1;
    }
    // A name already taken is the one error worth another try with new digits; any other ends the
    // loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString name = ReplacementPrefix(target) +
                              wxString::Format("%08x", static_cast<unsigned>(random())) + suffix;
        const wxString candidate = wxFileName(target.GetPath(), name).GetFullPath();
        const int fd = ::open(candidate.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Nobody else can have it yet: the lock is ours at once.
            ::flock(fd, LOCK_EX | LOCK_NB);
            *tempPath = candidate;
            // The caller must keep this descriptor open while it writes, since closing it gives up
            // the lock and makes the file look like a leftover.
            return fd;
        }
        if (errno != EEXIST) {
            NoteWriteFailure(errno, FolderOf(target), true);
            break;
        }
    }
    return -1;
}

int CreateNewFile(const wxString& path)
{
    // O_EXCL makes the test for an existing file and the creation one step, so two writers cannot
    // both get the name.
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

void RemoveStaleReplacements(const wxString& targetPath, const wxString& suffix)
{
    const wxFileName target(targetPath);
    const wxString prefix = ReplacementPrefix(target);
    wxLogNull quiet;
    wxDir folder(target.GetPath().empty() ? wxString(wxS(".")) : target.GetPath());
    if (!folder.IsOpened())
        return;
    // Gathered first, so that the folder does not change while it is being read.
    std::vector<wxString> stale;
    wxString name;
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN | wxDIR_NO_FOLLOW); more;
         more = folder.GetNext(&name)) {
        // The exact length keeps other targets' files out: for "song" the prefix ".song." also
        // starts ".song.x.0123abcd.part", but that has 21 characters where 19 are due.
        if (name.length() == prefix.length() + kRandomDigits + suffix.length() && name.StartsWith(prefix) &&
            IsReplacementName(name, suffix))
            stale.push_back(wxFileName(folder.GetName(), name).GetFullPath());
    }
    // A save in progress holds its lock; only a plain file left unheld goes.
    for (const wxString& path : stale)
        RemoveUnlessHeld(path);
}

void RemoveUnfinishedReplacements()
{
    const wxString notes = NotesFolder();
    wxLogNull quiet;
    wxDir folder(notes);
    if (!folder.IsOpened())
        return;
    std::vector<wxString> names;
    wxString name;
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = folder.GetNext(&name))
        names.push_back(name);
    for (const wxString& noted : names) {
        const wxString note = JoinPath(notes, noted);
        char target[PATH_MAX];
        // readlink() adds no terminator, hence the byte kept free for it. It fails for anything
        // but a symbolic link, and such an entry is left where it is.
        const ssize_t length = ::readlink(note.fn_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        target[length] = '\0';
        const wxString part(target, *wxConvFileName);
        // A note leads only to a new file of ours, of the name it bears.
        if (wxFileName(part).GetFullName() != noted || !IsReplacementName(noted, kSuffix) ||
            RemoveUnlessHeld(part) != Leftover::HELD)
            ::unlink(note.fn_str());
    }
}

// The new file is created and locked before its note exists, so a note never points to a file
// whose writer has yet to lock it.
ReplacingFileStream::ReplacingFileStream(const wxString& targetPath, bool noted)
    : m_targetPath(targetPath)
{
    RemoveStaleReplacements(targetPath, kSuffix);
    // Created with mode 0666 so that the process's umask decides, as for any new file.
    m_fd = CreateReplacementFile(targetPath, kSuffix, 0666, &m_tempPath);
    if (m_fd < 0) {
        m_failed = true;
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return;
    }
    if (noted) {
        const wxString notes = NotesFolder();
        const wxString note = JoinPath(notes, wxFileName(m_tempPath).GetFullName());
        // A relative link would be resolved from the notes folder, not from the working folder,
        // and miss the file.
        const wxString absolute = wxFileName(m_tempPath).GetAbsolutePath();
        // Without its note the write goes on: only a kill would leave the file.
        if ((::mkdir(notes.fn_str(), 0700) == 0 || errno == EEXIST) &&
            ::symlink(absolute.fn_str(), note.fn_str()) == 0)
            m_notePath = note;
    }
    // Done before any data is written. A target that does not exist yet leaves the mode the umask
    // gave.
    struct stat existing;
    if (::stat(targetPath.fn_str(), &existing) == 0)
        ::fchmod(m_fd, existing.st_mode & 07777);
}

ReplacingFileStream::~ReplacingFileStream()
{
    // After a successful Commit() the descriptor, path and note are already cleared, so nothing is
    // undone.
    Discard();
}

bool ReplacingFileStream::IsOk() const
{
    return m_fd >= 0 && !m_failed;
}

size_t ReplacingFileStream::OnSysWrite(const void* buffer, size_t size)
{
    if (!IsOk()) {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
    const char* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    // write() may take less than it was given: if 4 of 10 bytes go through, the next turn offers
    // the 6 from bytes + 4.
    while (done < size) {
        const ssize_t written = ::write(m_fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so a full disk is given as the cause.
            NoteWriteFailure(written < 0 ? errno : ENOSPC, m_targetPath);
            m_failed = true;
            m_lasterror = wxSTREAM_WRITE_ERROR;
            break;
        }
        done += static_cast<size_t>(written);
    }
    return done;
}

wxFileOffset ReplacingFileStream::OnSysSeek(wxFileOffset offset, wxSeekMode mode)
{
    // Asks for the descriptor rather than IsOk(), so the position can still be had after a failed
    // write.
    if (m_fd < 0)
        return wxInvalidOffset;
    const int whence = mode == wxFromStart ? SEEK_SET : mode == wxFromCurrent ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_fd, offset, whence);
    return position < 0 ? wxInvalidOffset : position;
}

wxFileOffset ReplacingFileStream::OnSysTell() const
{
    if (m_fd < 0)
        return wxInvalidOffset;
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    return position < 0 ? wxInvalidOffset : position;
}

// Sync, close and rename must keep this order: the target's name may pass only to data already on
// disk. The first error is the one reported. The stream is finished either way, and a second call
// returns false.
bool ReplacingFileStream::Commit()
{
    if (!IsOk())
        return false;
    // Some file systems report a full disk only when the data is flushed or closed.
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(m_fd) != 0 && !error)
        error = errno;
    // Cleared even when close() failed, so that Discard() does not close the same number again.
    m_fd = -1;
    if (!error && std::rename(m_tempPath.fn_str(), m_targetPath.fn_str()) != 0)
        error = errno;
    if (error) {
        NoteWriteFailure(error, m_targetPath);
        m_failed = true;
        Discard();
        return false;
    }
    m_tempPath.clear();
    ForgetNote();
    return true;
}

// May be called repeatedly, since each part is cleared once handled. The file goes before its
// note: a kill in between leaves a note to a missing file, which the next start drops, and not a
// file nobody knows of.
void ReplacingFileStream::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.fn_str());
        m_tempPath.clear();
    }
    ForgetNote();
}

void ReplacingFileStream::ForgetNote()
{
    if (!m_notePath.empty())
        ::unlink(m_notePath.fn_str());
    m_notePath.clear();
}
