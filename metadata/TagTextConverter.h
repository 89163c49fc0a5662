#pragma once
// One text in its 8-bit form (the current locale's multibyte encoding) and its
// wide form, each produced from the other on first request. A failed
// conversion makes the converter invalid for good; callers then use their own
// marker text.

#include "metadata/VDString.h"

class TagTextConverter
{
public:
    explicit TagTextConverter(const char* narrow);
    explicit TagTextConverter(const wchar_t* wide);

    // Null when the converter is invalid or the conversion fails.
    const char* GetNarrow();
    const wchar_t* GetWide();
    // The text as UTF-16 (surrogate pairs for code points above U+FFFF);
    // empty when the converter is invalid.
    Utf16String ToUtf16String();
    bool IsValid() const { return m_valid; }

private:
    NarrowString m_narrow;
    WideString m_wide;
    bool m_valid;
};
