#pragma once
// An audio file opened once for reading and held in memory in large blocks,
// which every step of a read shares: format detection, tag parsing and the
// audio properties all ask it for bytes instead of reading the file again.
//
// It keeps three windows of the file: one that starts at offset 0 and grows
// (tags and headers lie at the start), the file's last block (tags and pages
// at the end) and one anywhere else, read block by block (frame walks, an
// MP4 movie atom after its media data). A window moved forward keeps the
// bytes it already holds, so that a read of a file takes each byte once.
// Bytes given out stay valid until the next request for other bytes; bytes
// given out shared (a tag's frames, a picture) stay valid while they are held.

#include "metadata/ByteHolder.h"

#include <cstdint>
#include <memory>

class InputFile
{
public:
    // Null when the file cannot be opened or is not a regular file.
    static std::unique_ptr<InputFile> Open(const wchar_t* path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int64_t Length() const { return m_length; }
    // Up to count bytes at offset (fewer at the end of the file: got tells
    // how many); null on a read error, or with got 0 at or past the end.
    const uint8_t* Bytes(int64_t offset, uint32_t count, uint32_t& got);
    // The same bytes held without a copy: the holder shares the memory they
    // were read into, which the input never changes while it is shared.
    // Empty on a read error or at or past the end.
    ByteHolder SharedBytes(int64_t offset, uint32_t count);
    // Copies up to count bytes at offset into out without keeping them (the
    // bulk copy of a save); the bytes copied, -1 on a read error.
    int64_t ReadDirect(int64_t offset, void* out, uint32_t count) const;
    // The bytes read from the file into the windows so far.
    int64_t BytesRead() const { return m_bytesRead; }
    // The reads those took.
    int Reads() const { return m_reads; }

private:
    struct Window
    {
        std::shared_ptr<uint8_t[]> data;
        uint32_t capacity = 0;
        int64_t start = 0;
        uint32_t size = 0;

        bool Holds(int64_t offset, uint64_t count) const
        {
            return data && offset >= start && uint64_t(offset - start) + count <= size;
        }
    };

    InputFile(int descriptor, int64_t length) : m_descriptor(descriptor), m_length(length) {}
    // Makes window hold size bytes at start, reading only those it does not
    // hold yet; false on a short read.
    bool Fill(Window& window, int64_t start, uint32_t size);

    int m_descriptor;
    int64_t m_length;
    int64_t m_bytesRead = 0;
    int m_reads = 0;
    Window m_head;
    Window m_tail;
    Window m_other;
};
