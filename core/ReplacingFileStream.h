#pragma once
// An output stream for rewriting a file safely: it writes to a new hidden file
// in the target's folder and puts it in the target's place only on Commit(),
// after everything reached the disk. Until then, and when any write failed,
// the target stays exactly as it was; an uncommitted stream removes its file.
// A file left by a save that a crash cut short is removed by the next save of
// the same target; a noted stream's (a movie render's, as large as the movie
// got) also by the next start. The functions below make and tidy such files
// for the other writers of whole files (the tag saves).

#include <wx/stream.h>
#include <wx/string.h>

// 0 when this user may replace the file at path: it does not exist yet, or
// it may be written; else the reason (EACCES, EPERM for an immutable file,
// EROFS).
int CheckReplaceable(const wxString& path);

// Creates, exclusively, a new hidden file beside targetPath for its
// replacement: ".<name>.<8 hex digits><suffix>" (the name cut to 64
// characters), with mode (before the umask). The file stays locked while its
// descriptor is open, so that a save in progress is told from a leftover.
// The descriptor, and the file's path in tempPath; -1 when none could be made
// or the target may not be replaced (CheckReplaceable).
int CreateReplacementFile(const wxString& targetPath, const wxString& suffix, int mode, wxString* tempPath);
// Removes the files CreateReplacementFile made for targetPath with suffix
// that no open descriptor holds any more: the leftovers of saves cut short.
// Other files, ours or the user's, are never touched.
void RemoveStaleReplacements(const wxString& targetPath, const wxString& suffix);

// Removes the new files of noted streams that no writer holds any more (their
// process was killed or crashed), with their notes. At start, once the user's
// folder is known.
void RemoveUnfinishedReplacements();

// Creates a new empty file at path, never one that exists, so that the name is
// reserved against every other writer: 0, or the error (EEXIST when taken).
int CreateNewFile(const wxString& path);

class ReplacingFileStream : public wxOutputStream
{
public:
    // A noted stream's new file is noted in the user's folder while it is
    // written (RemoveUnfinishedReplacements): for writes that take minutes.
    explicit ReplacingFileStream(const wxString& targetPath, bool noted = false);
    ~ReplacingFileStream() override;
    ReplacingFileStream(const ReplacingFileStream&) = delete;
    ReplacingFileStream& operator=(const ReplacingFileStream&) = delete;

    // False when the new file could not be made or any write so far failed.
    bool IsOk() const override;

    // Syncs the new file and renames it over the target (which takes over the
    // target's permissions). False, with the target untouched, after any failure.
    bool Commit();

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override;

private:
    void Discard();
    void ForgetNote();

    wxString m_targetPath;
    wxString m_tempPath;
    // The note of a noted stream; empty without one.
    wxString m_notePath;
    int m_fd = -1;
    bool m_failed = false;
};
