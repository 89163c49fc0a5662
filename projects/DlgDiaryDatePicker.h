#pragma once
// The day of a new diary entry: a calendar on which the days that already
// have an entry stand out in the skin's colours; picking one of them is
// refused, and the dialog then answers the invalid date. The story editor
// keeps one for its whole life and highlights before each showing. GUI
// thread.

#include "ui/FontSpec.h"

#include <wx/datetime.h>
#include <wx/dialog.h>

class StoryProjectStore;
class wxCalendarEvent;
class wxGenericCalendarCtrl;

// The skin's highlight colours of the diary calendar ("DiaryMaker",
// "Calendar": "HighlightForColor", "HighlightBackColor"); false, with both
// left alone, when the skin has no such container.
bool ReadDiaryCalendarColours(wxColour& foreground, wxColour& background);

class DlgDiaryDatePicker : public wxDialog
{
public:
    enum
    {
        ID_CALENDAR = 10001
    };

    DlgDiaryDatePicker() = default;
    DlgDiaryDatePicker(wxWindow* parent, StoryProjectStore* store, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // Marks the entry days of the month shown.
    void HighlightEntryDates();
    // Invalid when the day shown already has an entry.
    wxDateTime GetSelectedDate() const;
    wxGenericCalendarCtrl* GetCalendar() const { return m_calendar; }

private:
    void CreateControls();
    void OnDateSelected(wxCalendarEvent& event);
    void OnMonthChanged(wxCalendarEvent& event);
    void OnDateChosen(wxCalendarEvent& event);

    wxGenericCalendarCtrl* m_calendar = nullptr;
    StoryProjectStore* m_store = nullptr;
    FontSpec m_fontSpec;
    bool m_hasFont = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgDiaryDatePicker);
    wxDECLARE_EVENT_TABLE();
};
