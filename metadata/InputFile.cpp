#include "metadata/InputFile.h"

#include "core/RegularFile.h"

#include <wx/string.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The smallest read: larger than most tags, and a whole short file at once.
const uint32_t kBlock = 32 * 1024;
// The file's last bytes, where the tags at the end lie (an ID3v1 tag and
// the APEv2 or Lyrics3 footer before it): a page.
const uint32_t kTailBlock = 4 * 1024;
// The head grows to this size for requests that do not need it to be larger;
// walks beyond it go through the other window, block by block.
const int64_t kHeadLimit = 256 * 1024;

// Buffers of files read before on this thread, kept for the next: a scan
// reads thousands of songs, and fresh large buffers each cost page faults.
const uint32_t kSpareLimit = 1024 * 1024;
struct Spare
{
    std::shared_ptr<uint8_t[]> data;
    uint32_t capacity = 0;
};
thread_local Spare t_spares[3];

} // namespace

std::unique_ptr<InputFile> InputFile::Open(const wchar_t* path)
{
    const int descriptor = OpenRegularFile(wxString(path ? path : L""));
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (fstat(descriptor, &info) != 0) {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<InputFile>(new InputFile(descriptor, int64_t(info.st_size)));
}

InputFile::~InputFile()
{
    close(m_descriptor);
    for (Window* window : {&m_head, &m_tail, &m_other}) {
        Spare* slot = std::min_element(std::begin(t_spares), std::end(t_spares),
                                       [](const Spare& a, const Spare& b) { return a.capacity < b.capacity; });
        // A buffer still shared (a picture kept beyond the file) is not written again.
        if (window->capacity > slot->capacity && window->capacity <= kSpareLimit && window->data.use_count() == 1) {
            slot->data = std::move(window->data);
            slot->capacity = window->capacity;
        }
    }
}

int64_t InputFile::ReadDirect(int64_t offset, void* out, uint32_t count) const
{
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = pread(m_descriptor, static_cast<uint8_t*>(out) + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += uint32_t(got);
    }
    return done;
}

bool InputFile::Fill(Window& window, int64_t start, uint32_t size)
{
    // What the window holds from start on is kept and only the rest is read;
    // a buffer is reused while it is large enough, and never zero-filled.
    uint32_t kept = 0;
    const uint8_t* keptBytes = nullptr;
    if (window.data && start >= window.start && start < window.start + int64_t(window.size)) {
        keptBytes = window.data.get() + (start - window.start);
        kept = uint32_t(std::min<int64_t>(window.start + window.size - start, size));
    }
    // Bytes given out shared are never moved or written over: a shared
    // buffer only grows in place past every byte it holds.
    const bool appends = keptBytes == window.data.get() && kept == window.size;
    if (size > window.capacity || (window.data.use_count() > 1 && !appends)) {
        std::shared_ptr<uint8_t[]> data;
        uint32_t capacity = size;
        for (Spare& spare : t_spares)
            if (!data && spare.capacity >= size) {
                data = std::move(spare.data);
                capacity = spare.capacity;
                spare.capacity = 0;
            }
        if (!data)
            data.reset(new uint8_t[size]);
        if (kept)
            std::memcpy(data.get(), keptBytes, kept);
        window.data = std::move(data);
        window.capacity = capacity;
    } else if (kept && keptBytes != window.data.get()) {
        std::memmove(window.data.get(), keptBytes, kept);
    }
    window.start = start;
    window.size = 0;
    m_reads += size > kept ? 1 : 0;
    const int64_t read = ReadDirect(start + kept, window.data.get() + kept, size - kept);
    if (read > 0)
        m_bytesRead += read;
    if (read != int64_t(size - kept))
        return false;
    window.size = size;
    return true;
}

const uint8_t* InputFile::Bytes(int64_t offset, uint32_t count, uint32_t& got)
{
    got = 0;
    if (offset < 0 || offset >= m_length)
        return nullptr;
    const uint32_t available = uint32_t(std::min<int64_t>(count, m_length - offset));
    for (const Window* window : {&m_head, &m_tail, &m_other})
        if (window->Holds(offset, available)) {
            got = available;
            return window->data.get() + (offset - window->start);
        }

    const int64_t end = offset + available;
    if (end <= kHeadLimit || offset < int64_t(m_head.size)) {
        // Bytes that start in the head (a large tag) make it grow to hold them whole.
        const int64_t size = std::min<int64_t>(m_length, std::max<int64_t>({end, 2 * int64_t(m_head.size), kBlock}));
        if (size > UINT32_MAX || !Fill(m_head, 0, uint32_t(size)))
            return nullptr;
    } else if (offset >= m_length - kTailBlock) {
        // The last block, in a window of its own: tags at the end, looked at
        // early, do not push out the bytes a walk forward still reads.
        if (!Fill(m_tail, m_length - kTailBlock, kTailBlock))
            return nullptr;
    } else {
        // Elsewhere a block from the offset on, or one that reaches the end of
        // the file: a walk forward comes in few reads.
        const int64_t size = std::min<int64_t>(std::max<int64_t>(available, kBlock), m_length);
        const int64_t start = std::min(offset, m_length - size);
        if (!Fill(m_other, start, uint32_t(size)))
            return nullptr;
    }
    got = available;
    return Bytes(offset, count, got);
}

ByteHolder InputFile::SharedBytes(int64_t offset, uint32_t count)
{
    uint32_t got = 0;
    const uint8_t* bytes = Bytes(offset, count, got);
    for (const Window* window : {&m_head, &m_tail, &m_other}) {
        const uint8_t* data = window->data.get();
        if (bytes && got && bytes >= data && bytes < data + window->size)
            return ByteHolder(window->data, uint32_t(bytes - data), got);
    }
    return ByteHolder();
}
