#pragma once
// Why a write of a file failed, kept for the message that tells the user. The
// writers of whole files (the replacing stream, the tag saves) note the
// system's answer on the thread that wrote; the code that reports a failed
// save reads it back through a watch made before the save.

#include <wx/string.h>

class wxFFile;

struct WriteFailure
{
    int error = 0;  // an errno value; 0 when nothing was noted
    wxString path;  // the file, or the folder, that could not be written
    bool folder = false;  // path names the folder meant to hold the file
};

// Keeps the first failure noted since the current watch began; folder when
// path is the folder the file was to be made in.
void NoteWriteFailure(int error, const wxString& path, bool folder = false);

// Notes why the file at path could not be deleted (or moved to the trash):
// it no longer exists, or the folder holding it cannot be written; nothing
// when neither explains it.
void NoteRemovalFailure(const wxString& path);

// 0 when this user may make files in folder; else the reason (EACCES, EROFS;
// for a missing folder, why its nearest existing parent cannot be written,
// or ENOENT).
int CheckWritableFolder(const wxString& folder);

// Closes a file written through wxFFile exactly once: its Close keeps a
// FILE* whose fclose failed, which its destructor would close again. False,
// with the cause noted, when the close fails (a full disk may first answer
// there).
bool CloseWrittenFile(wxFFile& file);

// The cause in words, to follow "Reason: " or a colon: "the file ... is
// write-protected", "the disk holding ... is full", "the file (or folder) ...
// no longer exists", "the file ... is in use"; empty when nothing was noted.
wxString DescribeWriteFailure(const WriteFailure& failure);

class WriteFailureWatch
{
public:
    // Forgets what was noted before, so that it answers for what follows.
    WriteFailureWatch();
    WriteFailure GetFailure() const;
    // The cause noted since, or that the file at path (when given) could not
    // be written.
    wxString DescribeCause(const wxString& path) const;
};
