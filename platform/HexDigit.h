#pragma once
// Reading hexadecimal text: addresses, escapes, ids.

// The value of a hexadecimal digit of either case; -1 for any other
// character (a negative char included, which converts to a large value).
inline int HexDigit(unsigned long c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}
