/*
 * Converts one text between the current locale's multibyte form and the wide form, building each
 * on first request and then keeping it in a member. The locale in force at that first call decides
 * the result. A character that cannot be converted clears m_valid, and from then on both getters
 * return null, even for the form the converter was made from.
 */
#include "metadata/TagTextConverter.h"

#include "metadata/TagCodecs.h"

#include <climits>
#include <cwchar>

TagTextConverter::TagTextConverter(const char* narrow) : m_narrow(narrow), m_valid(narrow != nullptr)
{
}

TagTextConverter::TagTextConverter(const wchar_t* wide) : m_wide(wide), m_valid(wide != nullptr)
{
}

const char* TagTextConverter::GetNarrow()
{
    if (!m_valid)
        return nullptr;
    if (m_narrow.IsEmpty()) {
        NarrowString made("");
        std::mbstate_t state{};
        char bytes[MB_LEN_MAX];
        for (uint32_t i = 0; i < m_wide.Length(); ++i) {
            const size_t n = std::wcrtomb(bytes, m_wide.At(i), &state);
            if (n == size_t(-1) || n == 0) {
                m_valid = false;
                return nullptr;
            }
            made.Append(bytes, uint32_t(n));
        }
        m_narrow = made;
    }
    return m_narrow.Data();
}

const wchar_t* TagTextConverter::GetWide()
{
    if (!m_valid)
        return nullptr;
    if (m_wide.IsEmpty()) {
        WideString made(L"");
        std::mbstate_t state{};
        // A converter made from an empty wide text has no narrow buffer, hence the empty literal.
        const char* next = m_narrow.Data() ? m_narrow.Data() : "";
        size_t left = m_narrow.Length();
        while (left > 0) {
            wchar_t unit;
            const size_t n = std::mbrtowc(&unit, next, left, &state);
            // A result of -2 means the text ends inside a character; 0 would never advance the
            // loop.
            if (n == 0 || n == size_t(-1) || n == size_t(-2)) {
                m_valid = false;
                return nullptr;
            }
            made.Append(&unit, 1);
            next += n;
            left -= n;
        }
        m_wide = made;
    }
    return m_wide.Data();
}

Utf16String TagTextConverter::ToUtf16String()
{
    const wchar_t* wide = GetWide();
    return wide ? WideToUtf16(wide) : Utf16String();
}
