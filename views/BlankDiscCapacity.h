#pragma once
// What an envelope shows of a blank disc node's capacity; the blank disc
// node implements it beside ZoltNode.

#include <wx/string.h>

class BlankDiscCapacity
{
public:
    virtual ~BlankDiscCapacity() = default;
    // The used and free space as the capacity tool shows it.
    virtual wxString GetCapacityText() const = 0;
    // 0 to 100.
    virtual int GetUsedPercent() const = 0;
};
