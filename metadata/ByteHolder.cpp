#include "metadata/ByteHolder.h"

#include <cstring>
#include <utility>

ByteHolder::ByteHolder(uint32_t capacity)
    : m_data(capacity ? new uint8_t[capacity]() : nullptr), m_capacity(capacity)
{
}

ByteHolder::ByteHolder(const void* bytes, uint32_t count)
{
    // Every byte of the capacity is copied in: no zero-fill first.
    if (bytes && count) {
        m_data.reset(new uint8_t[count]);
        std::memcpy(m_data.get(), bytes, count);
        m_capacity = m_length = count;
    }
}

ByteHolder::ByteHolder(const ByteHolder& other) : ByteHolder(other.m_capacity)
{
    if (m_capacity)
        std::memcpy(m_data.get(), other.m_data.get(), m_capacity);
    m_length = other.m_length;
}

ByteHolder::ByteHolder(ByteHolder&& other) noexcept
    : m_data(std::move(other.m_data)), m_capacity(other.m_capacity), m_length(other.m_length)
{
    other.m_capacity = other.m_length = 0;
}

ByteHolder& ByteHolder::operator=(const ByteHolder& other)
{
    if (this == &other || (m_data && m_data.get() == other.m_data.get()))
        return *this;
    if (m_capacity < other.m_capacity) {
        m_data.reset(new uint8_t[other.m_capacity]);
        m_capacity = other.m_capacity;
    }
    if (other.m_capacity)
        std::memcpy(m_data.get(), other.m_data.get(), other.m_capacity);
    if (m_capacity > other.m_capacity)
        std::memset(m_data.get() + other.m_capacity, 0, m_capacity - other.m_capacity);
    m_length = other.m_length;
    return *this;
}

ByteHolder& ByteHolder::operator=(ByteHolder&& other) noexcept
{
    if (this != &other) {
        m_data = std::move(other.m_data);
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        other.m_capacity = other.m_length = 0;
    }
    return *this;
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
        m_data[n] = 0;
}

bool ByteHolder::Append(const void* bytes, uint32_t count)
{
    if (!bytes)
        return false;
    if (count == 0)
        return true;
    const uint64_t needed = uint64_t(m_length) + count;
    if (needed > m_capacity) {
        const uint64_t wanted = needed * 2 > UINT32_MAX ? needed : needed * 2;
        if (wanted > UINT32_MAX)
            return false;
        std::unique_ptr<uint8_t[]> grown(new uint8_t[wanted]());
        if (m_length)
            std::memcpy(grown.get(), m_data.get(), m_length);
        m_data = std::move(grown);
        m_capacity = uint32_t(wanted);
    }
    std::memcpy(m_data.get() + m_length, bytes, count);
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
