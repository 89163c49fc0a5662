#pragma once
// A growable byte buffer holding tag bytes exactly as a file stores them.
// New capacity is always zero-filled, so bytes past the length read as zero.
//
// Copies are deep. Share hands out a part of the bytes without copying them
// (a large picture inside the frame that holds it): the two holders then keep
// one block of memory alive, and whichever is changed first through Data,
// Append or TerminateAt takes a copy of its own before the change.

#include <cstdint>
#include <memory>

class ByteHolder
{
public:
    explicit ByteHolder(uint32_t capacity = 0);
    // A buffer holding a copy of count bytes (empty for null bytes).
    ByteHolder(const void* bytes, uint32_t count);
    // count bytes from offset in storage, sharing that memory (bytes read
    // from a file, held without a copy).
    ByteHolder(std::shared_ptr<uint8_t[]> storage, uint32_t offset, uint32_t count);
    ByteHolder(const ByteHolder& other);
    ByteHolder(ByteHolder&& other) noexcept;
    ByteHolder& operator=(const ByteHolder& other);
    ByteHolder& operator=(ByteHolder&& other) noexcept;
    ~ByteHolder() = default;

    // Writable bytes: a holder that shares its bytes copies them first.
    uint8_t* Data();
    const uint8_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }

    // The count bytes from offset on (cut at the length), sharing this
    // holder's memory instead of copying it.
    ByteHolder Share(uint32_t offset, uint32_t count) const;

    // Lengths above the capacity are ignored; returns n either way.
    uint32_t SetLength(uint32_t n);
    // Writes a zero byte at n when n lies inside the capacity.
    void TerminateAt(uint32_t n);

    bool Append(const void* bytes, uint32_t count);
    void AppendByte(uint8_t value);
    // Little-endian, as the ASF format and field values store numbers.
    void AppendU16(uint16_t value);
    void AppendU32(uint32_t value);
    void AppendU64(uint64_t value);

private:
    // Makes the bytes this holder's own before they change.
    void Unshare();
    // Replaces the memory by capacity zero-filled bytes holding the first
    // length bytes of the old ones.
    void Reallocate(uint32_t capacity);

    std::shared_ptr<uint8_t[]> m_storage;  // the memory, shared only after Share
    uint8_t* m_data = nullptr;             // the first byte, inside m_storage
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
};
