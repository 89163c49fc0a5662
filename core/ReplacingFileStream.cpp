#include "core/ReplacingFileStream.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Created with mode 0666 so that the process's umask decides, as for any new file.
int CreateUniqueFile(const wxString& folder, const wxString& name, wxString* path)
{
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString candidate = wxFileName(folder, wxString::Format(".%s.%08x.part", name.Left(64),
                                                                      static_cast<unsigned>(random())))
                                       .GetFullPath();
        const int fd = ::open(candidate.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    return -1;
}

} // namespace

ReplacingFileStream::ReplacingFileStream(const wxString& targetPath)
    : m_targetPath(targetPath)
{
    const wxFileName target(targetPath);
    m_fd = CreateUniqueFile(target.GetPath(), target.GetFullName(), &m_tempPath);
    if (m_fd < 0) {
        m_failed = true;
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return;
    }
    struct stat existing;
    if (::stat(targetPath.fn_str(), &existing) == 0)
        ::fchmod(m_fd, existing.st_mode & 07777);
}

ReplacingFileStream::~ReplacingFileStream()
{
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
    while (done < size) {
        const ssize_t written = ::write(m_fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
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

bool ReplacingFileStream::Commit()
{
    if (!IsOk())
        return false;
    // Some file systems report a full disk only when the data is flushed or closed.
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed || std::rename(m_tempPath.fn_str(), m_targetPath.fn_str()) != 0) {
        m_failed = true;
        Discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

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
}
