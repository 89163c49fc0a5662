#pragma once
// The date bar of the photo envelope's timeline view: three rows of skinned
// buttons (years, months, days), each headed by "All". The years row lists
// the years of the shown photos; months and days without photos are
// disabled. A click narrows the filter and posts wxEVT_TIMELINE_FILTER_CHANGED
// (id 0) to the bar itself, which travels up to the envelope.
//
// The bar also holds the filter's entries, the matching list items sorted by
// date taken (equal dates keep the list's order): the thumbnail grid adds
// every index that Matches lets through while the entries are stale, then
// marks them fresh; grid positions map to list indices through them.
//
// Button ids: days 6479 ("All") and 6480-6510, months 6449 ("All") and
// 6450-6461; years have a range of their own, YEAR_ID_FIRST ("All") and
// YEAR_ID_FIRST + k for the k-th year, so that any number of years stays
// clear of the months. Tab walks through the rows' buttons; the bar takes no
// focus itself. GUI thread.

#include <wx/containr.h>
#include <wx/datetime.h>
#include <wx/window.h>

#include <array>
#include <memory>
#include <vector>

class ContentItem;
class ContentList;
class Toolbar;
class XMLBitmapButton;

class TimeLineFilterControl : public wxNavigationEnabled<wxWindow>
{
public:
    enum
    {
        ID_ALL_MONTHS = 6449,
        ID_ALL_DAYS = 6479,
        YEAR_ID_FIRST = 30000,
        YEAR_ID_LAST = 39999
    };

    // Flags of one month slot: index 0 of days says the slot has any photo,
    // index d a photo on day d.
    struct MonthFlags
    {
        std::array<bool, 32> days{};
        bool hasPhotos = false;
    };
    // Year 0 stands for all years. Slot 0 of months is all months, slot m + 1
    // month m (January = 0).
    struct YearRecord
    {
        int year = 0;
        XMLBitmapButton* button = nullptr;
        std::array<MonthFlags, 13> months;
    };
    struct TimelineEntry
    {
        ContentItem* item = nullptr;
        int index = -1;
        wxDateTime date;
    };

    TimeLineFilterControl();
    TimeLineFilterControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = wxS("TimelineControl"));
    ~TimeLineFilterControl() override;

    // Creates the window hidden, with its day and month rows; the years come
    // with content.
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = wxS("TimelineControl"));

    // Remakes the years and the content flags from the list and returns the
    // choice to all dates.
    void SetContentList(ContentList* list);
    // Whether the list's item at index passes the chosen year, month and day.
    bool Matches(const ContentList* list, int index) const;
    void AddEntry(ContentItem* item, int index);
    // The list index at the position among the entries; -1 beyond them.
    int GetFilteredIndex(int position) const;
    // The position of the list index among the entries; -1 when absent.
    int IndexToPosition(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // True forgets the entries; false says the grid has added them all.
    void SetEntriesStale(bool stale);
    bool AreEntriesStale() const { return m_entriesStale; }
    bool IsBuilding() const { return m_building; }

    // " day month year", each part only when chosen; empty for all dates.
    wxString GetFilterText() const;
    // The three rows' heights together.
    int GetPreferredHeight() const;
    // Places the bar and its rows.
    void SetRect(const wxRect& rect);
    // Month names of the current language; "All" captions translated again.
    void Retranslate();

    int GetYearFilter() const { return m_yearFilter; }
    int GetMonthFilter() const { return m_monthFilter; }
    int GetDayFilter() const { return m_dayFilter; }
    // Records in button order, all years first; empty before content.
    const std::vector<std::unique_ptr<YearRecord>>& GetYears() const { return m_years; }
    // slot 0 is "All", slot m + 1 month m; slot 0 of days is "All", d day d.
    XMLBitmapButton* GetMonthButton(int slot) const;
    XMLBitmapButton* GetDayButton(int day) const;

private:
    void Init();
    Toolbar* CreateRow();
    XMLBitmapButton* CreateButton(Toolbar* row, int id, const wxString& graphic, const wxString& caption);
    // The "All" button that heads a row.
    XMLBitmapButton* CreateAllButton(Toolbar* row, int id);
    // Empties the years row and the records; the choice returns to all dates.
    void ClearButtons();
    void CreateYearButtons();
    // Shows the days of the chosen month and enables what has photos.
    void UpdateDayButtons();
    YearRecord* FindYear(int year) const;
    YearRecord& FindOrMakeYear(int year);
    // Selects the one button of the row.
    static void SelectOnly(const std::vector<XMLBitmapButton*>& buttons, XMLBitmapButton* chosen);
    int RowHeight(const Toolbar* row) const;
    void PostChanged();

    void OnYearButton(wxCommandEvent& event);
    void OnMonthButton(wxCommandEvent& event);
    void OnDayButton(wxCommandEvent& event);

    Toolbar* m_yearsBar = nullptr;
    Toolbar* m_monthsBar = nullptr;
    Toolbar* m_daysBar = nullptr;
    int m_yearFilter = -1;
    int m_monthFilter = -1;
    int m_dayFilter = -1;
    std::vector<std::unique_ptr<YearRecord>> m_years;
    // All and 1-31; All and the twelve months.
    std::vector<XMLBitmapButton*> m_dayButtons;
    std::vector<XMLBitmapButton*> m_monthButtons;
    std::vector<TimelineEntry> m_entries;
    // List index to position, filled once the entries are complete.
    std::vector<int> m_positions;
    bool m_entriesStale = true;
    bool m_building = false;
    int m_leftMargin = 0;
};
