#pragma once
// The tag handlers' own strings. Tag formats mix 8-bit, UTF-16 and wide text,
// and a value must come back exactly as the file stored it, so these strings
// are plain owned arrays of units with an explicit length. A string that never
// held text has no buffer at all, which some comparisons tell apart from the
// empty text.
//
// wchar_t is 32 bits here: wide texts hold whole code points, and every UTF-16
// step goes through Utf16String (char16_t units, surrogate pairs kept).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

// Thrown by a checked unit access outside the string.
class OutOfRangeException
{
public:
    explicit OutOfRangeException(uint32_t index) : m_index(index) {}
    uint32_t GetIndex() const { return m_index; }

private:
    uint32_t m_index;
};

template <typename T>
class VDString
{
public:
    VDString() = default;
    VDString(const T* text) { Assign(text, CountUnits(text)); }
    // Exactly count units, zero units among them included.
    VDString(const T* text, uint32_t count) { Assign(text, text ? count : 0); }
    VDString(const VDString& other) { Assign(other.m_data.get(), other.m_length); }
    VDString(VDString&& other) noexcept
        : m_data(std::move(other.m_data)), m_length(other.m_length), m_capacity(other.m_capacity)
    {
        other.m_length = other.m_capacity = 0;
    }

    VDString& operator=(const VDString& other)
    {
        if (this != &other && m_data.get() != other.m_data.get())
            Assign(other.m_data.get(), other.m_length);
        return *this;
    }
    VDString& operator=(VDString&& other) noexcept
    {
        if (this != &other) {
            m_data = std::move(other.m_data);
            m_length = other.m_length;
            m_capacity = other.m_capacity;
            other.m_length = other.m_capacity = 0;
        }
        return *this;
    }
    VDString& operator=(const T* text)
    {
        if (text != m_data.get())
            Assign(text, CountUnits(text));
        return *this;
    }

    // Null for a string that never held text.
    const T* Data() const { return m_data.get(); }
    uint32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

    // The unit at index; the terminator is readable.
    T At(uint32_t index) const
    {
        if (!m_data || index > m_length)
            throw OutOfRangeException(index);
        return m_data[index];
    }

    // A string compares equal to its own buffer (so two strings without text
    // are equal), never to a null text.
    bool Equals(const T* text) const
    {
        if (text == m_data.get())
            return true;
        if (!text || CountUnits(text) != m_length)
            return false;
        return m_length == 0 || std::memcmp(text, m_data.get(), m_length * sizeof(T)) == 0;
    }
    bool Equals(const VDString& other) const { return Equals(other.m_data.get()); }
    bool NotEquals(const T* text) const { return !Equals(text); }
    bool NotEquals(const VDString& other) const { return !Equals(other); }

    // Grows the buffer geometrically: texts built a unit at a time take linear time.
    void Append(const T* text, uint32_t count)
    {
        if (!text || count == 0)
            return;
        if (m_length + count > m_capacity) {
            const uint64_t wanted = std::max<uint64_t>(uint64_t(m_length) + count, 2 * uint64_t(m_capacity));
            const uint32_t capacity = uint32_t(std::min<uint64_t>(wanted, UINT32_MAX - 1));
            std::unique_ptr<T[]> grown(new T[capacity + 1]);
            if (m_length)
                std::memcpy(grown.get(), m_data.get(), m_length * sizeof(T));
            // The text may lie in the old buffer.
            std::memcpy(grown.get() + m_length, text, count * sizeof(T));
            m_data = std::move(grown);
            m_capacity = capacity;
        } else {
            std::memcpy(m_data.get() + m_length, text, count * sizeof(T));
        }
        m_length += count;
        m_data[m_length] = T(0);
    }

    static uint32_t CountUnits(const T* text)
    {
        uint32_t n = 0;
        if (text)
            while (text[n])
                ++n;
        return n;
    }

private:
    // Copies count units of text with a terminator; null text leaves no buffer.
    void Assign(const T* text, uint32_t count)
    {
        if (!text) {
            m_data.reset();
            m_length = m_capacity = 0;
            return;
        }
        std::unique_ptr<T[]> copy(new T[count + 1]);
        if (count)
            std::memcpy(copy.get(), text, count * sizeof(T));
        copy[count] = T(0);
        m_data = std::move(copy);
        m_length = m_capacity = count;
    }

    std::unique_ptr<T[]> m_data;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0; // units the buffer holds besides the terminator
};

// UTF-16 text: tag field names and text taken from or given to tag blocks.
class Utf16String : public VDString<char16_t>
{
public:
    using VDString<char16_t>::VDString;
    using VDString<char16_t>::operator=;
    Utf16String() = default;
    Utf16String(const VDString<char16_t>& other) : VDString<char16_t>(other) {}
};

using NarrowString = VDString<char>;
using WideString = VDString<wchar_t>;
