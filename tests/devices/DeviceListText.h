#pragma once
// The device list of the get-media and copy-to-device windows as one text:
// the entries joined by ",", the selected one marked "*".

#include <wx/listbox.h>
#include <wx/string.h>

namespace test {

inline wxString DeviceListText(const wxListBox* list)
{
    wxString text;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        text << (i ? wxS(",") : wxS("")) << list->GetString(i)
             << (static_cast<int>(i) == list->GetSelection() ? wxS("*") : wxS(""));
    return text;
}

} // namespace test
