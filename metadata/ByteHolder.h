#pragma once
// A growable byte buffer holding tag bytes exactly as a file stores them.
// New capacity is always zero-filled, so bytes past the length read as zero.

#include <cstdint>
#include <memory>

class ByteHolder
{
public:
    explicit ByteHolder(uint32_t capacity = 0);
    // A buffer holding a copy of count bytes (empty for null bytes).
    ByteHolder(const void* bytes, uint32_t count);
    ByteHolder(const ByteHolder& other);
    ByteHolder(ByteHolder&& other) noexcept;
    ByteHolder& operator=(const ByteHolder& other);
    ByteHolder& operator=(ByteHolder&& other) noexcept;
    ~ByteHolder() = default;

    uint8_t* Data() { return m_data.get(); }
    const uint8_t* Data() const { return m_data.get(); }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }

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
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
};
