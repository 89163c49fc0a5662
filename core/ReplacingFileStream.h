#pragma once
// An output stream for rewriting a file safely: it writes to a new hidden file
// in the target's folder and puts it in the target's place only on Commit(),
// after everything reached the disk. Until then, and when any write failed,
// the target stays exactly as it was; an uncommitted stream removes its file.

#include <wx/stream.h>
#include <wx/string.h>

class ReplacingFileStream : public wxOutputStream
{
public:
    explicit ReplacingFileStream(const wxString& targetPath);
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

    wxString m_targetPath;
    wxString m_tempPath;
    int m_fd = -1;
    bool m_failed = false;
};
