#pragma once
// What an envelope shows of a blank disc node's capacity and which kind of
// disc it burns; the blank disc node implements it beside ZoltNode.

#include <wx/string.h>

class BlankDiscCapacity
{
public:
    enum
    {
        BURN_DATA = 0,
        BURN_AUDIO = 1
    };

    virtual ~BlankDiscCapacity() = default;
    // The used and free space as the capacity tool shows it.
    virtual wxString GetCapacityText() const = 0;
    // 0 to 100.
    virtual int GetUsedPercent() const = 0;
    virtual int GetBurnMode() const = 0;
    virtual void SetBurnMode(int mode) = 0;
};
