/*
 * Keeps a byte buffer in reference-counted memory, with a raw pointer to where this holder's part
 * begins. Changes go through Data or Append, which first give a holder with shared memory a block
 * of its own. Unshare and Append's growth both end in Reallocate, which moves the pointer, so an
 * address taken earlier must not be used after a change. The length never exceeds the capacity.
 */
#include "metadata/ByteHolder.h"

#include <algorithm>
#include <cstring>
#include <utility>

ByteHolder::ByteHolder(uint32_t capacity)
    : m_storage(capacity ? new uint8_t[capacity]() : nullptr), m_data(m_storage.get()), m_capacity(capacity)
{
}

ByteHolder::ByteHolder(const void* bytes, uint32_t count)
{
    // Every byte of the capacity is copied in: no zero-fill first.
    if (bytes && count) {
        m_storage.reset(new uint8_t[count]);
        m_data = m_storage.get();
        std::memcpy(m_data, bytes, count);
        m_capacity = m_length = count;
    }
}

// The caller vouches that offset plus count lies inside storage. Capacity equals count, so an
// Append reallocates instead of running into the bytes behind this part.
ByteHolder::ByteHolder(std::shared_ptr<uint8_t[]> storage, uint32_t offset, uint32_t count)
    : m_storage(std::move(storage)), m_data(m_storage.get() + offset), m_capacity(count), m_length(count)
{
}

ByteHolder::ByteHolder(const ByteHolder& other) : ByteHolder(other.m_capacity)
{
    // The whole capacity is copied, so bytes past the length carry over too.
    if (m_capacity)
        std::memcpy(m_data, other.m_data, m_capacity);
    m_length = other.m_length;
}

ByteHolder::ByteHolder(ByteHolder&& other) noexcept
    : m_storage(std::move(other.m_storage)), m_data(other.m_data), m_capacity(other.m_capacity),
      m_length(other.m_length)
{
    // The raw pointer does not clear itself on a move; left set, it would point into memory the
    // source no longer holds.
    other.m_data = nullptr;
    other.m_capacity = other.m_length = 0;
}

ByteHolder& ByteHolder::operator=(const ByteHolder& other)
{
    if (this == &other || (m_data && m_data == other.m_data))
        return *this;
    // Shared memory is never written into: the others still read it.
    if (m_capacity < other.m_capacity || m_storage.use_count() > 1) {
        // The capacity never shrinks here: 100 assigned from 10 stays 100. No zero-fill is needed,
        // since the copy and the memset below write every byte.
        const uint32_t capacity = std::max(m_capacity, other.m_capacity);
        m_storage.reset(capacity ? new uint8_t[capacity] : nullptr);
        m_data = m_storage.get();
        m_capacity = capacity;
    }
    if (other.m_capacity)
        std::memcpy(m_data, other.m_data, other.m_capacity);
    if (m_capacity > other.m_capacity)
        std::memset(m_data + other.m_capacity, 0, m_capacity - other.m_capacity);
    m_length = other.m_length;
    return *this;
}

ByteHolder& ByteHolder::operator=(ByteHolder&& other) noexcept
{
    if (this != &other) {
        m_storage = std::move(other.m_storage);
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        other.m_data = nullptr;
        other.m_capacity = other.m_length = 0;
    }
    return *this;
}

uint8_t* ByteHolder::Data()
{
    Unshare();
    return m_data;
}

ByteHolder ByteHolder::Share(uint32_t offset, uint32_t count) const
{
    if (offset >= m_length || count == 0)
        return ByteHolder();
    // The offset counts from this holder's first byte, so a part of a part works. With length 10,
    // offset 8 and count 5 give 2 bytes.
    return ByteHolder(m_storage, uint32_t(m_data - m_storage.get()) + offset, std::min(count, m_length - offset));
}

void ByteHolder::Unshare()
{
    if (m_storage.use_count() > 1)
        Reallocate(m_capacity);
}

void ByteHolder::Reallocate(uint32_t capacity)
{
    std::shared_ptr<uint8_t[]> grown(new uint8_t[capacity]());
    if (m_length)
        std::memcpy(grown.get(), m_data, m_length);
    m_storage = std::move(grown);
    m_data = m_storage.get();
    m_capacity = capacity;
}

uint32_t ByteHolder::SetLength(uint32_t n)
{
    if (n <= m_capacity)
        m_length = n;
    return n;
}

void ByteHolder::TerminateAt(uint32_t n)
{
    if (n < m_capacity)
        Data()[n] = 0;
}

bool ByteHolder::Append(const void* bytes, uint32_t count)
{
    if (!bytes)
        return false;
    if (count == 0)
        return true;
    const uint64_t needed = uint64_t(m_length) + count;
    if (needed > m_capacity) {
        // Growth doubles what is needed: length 10 plus 6 gives 32. When doubling passes 32 bits,
        // the exact need is taken. The source must not lie in this holder, whose old block may be
        // freed before the copy.
        const uint64_t wanted = needed * 2 > UINT32_MAX ? needed : needed * 2;
        if (wanted > UINT32_MAX)
            return false;
        Reallocate(uint32_t(wanted));
    } else {
        Unshare();
    }
    std::memcpy(m_data + m_length, bytes, count);
    m_length += count;
    return true;
}

void ByteHolder::AppendByte(uint8_t value)
{
    Append(&value, 1);
}

void ByteHolder::AppendU16(uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    Append(bytes, 2);
}

void ByteHolder::AppendU32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Append(bytes, 4);
}

void ByteHolder::AppendU64(uint64_t value)
{
    AppendU32(uint32_t(value));
    AppendU32(uint32_t(value >> 32));
}
