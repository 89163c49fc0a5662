/*
 * Three rows of buttons, for years, months and days, filter a content list by the date its photos
 * were taken. SetContentList scans the list, notes which dates occur and builds the year row from
 * them; UpdateDayButtons then disables the months and days without photos. A click changes one of
 * the three filter values, drops the collected entries and queues wxEVT_TIMELINE_FILTER_CHANGED.
 * Matches tests an item against the filters, AddEntry collects entries in any order, and
 * SetEntriesStale(false) sorts them by date and makes the lookup from list index to sorted
 * position.
 */
#include "views/TimeLineFilterControl.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/XmlFunctions.h"
#include "ui/ControlsDocument.h"
#include "ui/Toolbar.h"
#include "ui/XMLBitmapButton.h"
#include "views/PhotoOrder.h"

#include <wx/intl.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

const wxChar* const SKIN_CONTAINER = wxS("TimeLine");
const wxChar* const BACKGROUND = wxS("timeline_background.png");
const wxChar* const ALL_GRAPHIC = wxS("timeline_btn_all.png");
const int DAYS = 31;
const int MONTHS = 12;

// The photo's date taken; invalid for other items and photos without one.
wxDateTime DateTaken(const ContentItem* item)
{
    // The cast of a null pointer gives null, so a null item yields an invalid date as well.
    const auto* photo = dynamic_cast<const CIPhoto*>(item);
    return photo ? photo->GetDateTaken() : wxDateTime();
}

} // namespace

TimeLineFilterControl::TimeLineFilterControl()
{
    Init();
}

TimeLineFilterControl::TimeLineFilterControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, long style, const wxString& name)
{
    Init();
    Create(parent, id, position, size, style, name);
}

TimeLineFilterControl::~TimeLineFilterControl() = default;

// Reads the left margin from the skin and has to run before Create, since CreateRow starts each
// row with a spacer of that width. Without a skin, container or margin node the member keeps its
// value.
void TimeLineFilterControl::Init()
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* container = skin ? skin->FindContainer(SKIN_CONTAINER) : nullptr;
    if (wxXmlNode* margins = container ? FindXmlChild(container, wxS("Margins")) : nullptr)
        m_leftMargin = GetXmlAttrInt(margins, wxS("Left"));
}

bool TimeLineFilterControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                   long style, const wxString& name)
{
    if (!wxWindow::Create(parent, id, position, size, style, name))
        return false;
    Hide();
    m_yearsBar = CreateRow();
    m_monthsBar = CreateRow();
    m_daysBar = CreateRow();

    m_dayButtons.push_back(CreateAllButton(m_daysBar, ID_ALL_DAYS));
    // The index in m_dayButtons equals the day of the month, with "All" at 0, and the id is
    // ID_ALL_DAYS plus the same number. OnDayButton and UpdateDayButtons rely on this.
    for (int day = 1; day <= DAYS; ++day)
        m_dayButtons.push_back(
            CreateButton(m_daysBar, ID_ALL_DAYS + day, wxS("timeline_btn_day.png"), wxString::Format(wxS("%i"), day)));
    m_dayButtons.front()->SetSelected(true);
    Bind(wxEVT_BUTTON, &TimeLineFilterControl::OnDayButton, this, ID_ALL_DAYS, ID_ALL_DAYS + DAYS);

    m_monthButtons.push_back(CreateAllButton(m_monthsBar, ID_ALL_MONTHS));
    // Slot 0 is "All", so January (month 0) sits in slot 1 and December in slot 12. The captions
    // are empty here and filled by Retranslate, which also touches the first day button and so has
    // to come after the day row.
    for (int month = 0; month < MONTHS; ++month)
        m_monthButtons.push_back(CreateButton(m_monthsBar, ID_ALL_MONTHS + 1 + month, wxS("timeline_btn_month.png"),
                                              wxString()));
    Retranslate();
    m_monthButtons.front()->SetSelected(true);
    UpdateDayButtons();
    Bind(wxEVT_BUTTON, &TimeLineFilterControl::OnMonthButton, this, ID_ALL_MONTHS, ID_ALL_MONTHS + MONTHS);
    Bind(wxEVT_BUTTON, &TimeLineFilterControl::OnYearButton, this, YEAR_ID_FIRST, YEAR_ID_LAST);
    return true;
}

Toolbar* TimeLineFilterControl::CreateRow()
{
    auto* row = new Toolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("Toolbar"));
    row->SetBackground(BACKGROUND, BACKGROUND, BACKGROUND);
    row->AddSpacer(m_leftMargin);
    return row;
}

XMLBitmapButton* TimeLineFilterControl::CreateButton(Toolbar* row, int id, const wxString& graphic,
                                                     const wxString& caption)
{
    auto* button = new XMLBitmapButton(row, id, graphic, caption, caption, SKIN_CONTAINER);
    row->AddItem(button, 0, 0, 0);
    return button;
}

XMLBitmapButton* TimeLineFilterControl::CreateAllButton(Toolbar* row, int id)
{
    auto* button = new XMLBitmapButton(row, id, ALL_GRAPHIC, wxS("All"), _("All"), SKIN_CONTAINER);
    button->SetToolTipKey(wxS("All"));
    row->AddItem(button, 0, 0, 0);
    return button;
}

XMLBitmapButton* TimeLineFilterControl::GetMonthButton(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_monthButtons.size()) ? m_monthButtons[slot] : nullptr;
}

XMLBitmapButton* TimeLineFilterControl::GetDayButton(int day) const
{
    return day >= 0 && day < static_cast<int>(m_dayButtons.size()) ? m_dayButtons[day] : nullptr;
}

// Goes back to the state without photos: no year buttons, all filters at -1, "All" selected in the
// month and day rows. The records in m_years point to the year buttons, so both are dropped
// together. Needs the rows made by Create.
void TimeLineFilterControl::ClearButtons()
{
    m_yearsBar->ClearItems();
    m_yearsBar->AddSpacer(m_leftMargin);
    m_years.clear();
    m_yearsBar->SetSize(0, 0, GetClientSize().x, m_yearsBar->GetSize().y);
    m_yearFilter = -1;
    m_monthFilter = -1;
    m_dayFilter = -1;
    SelectOnly(m_monthButtons, m_monthButtons.front());
    SelectOnly(m_dayButtons, m_dayButtons.front());
}

TimeLineFilterControl::YearRecord* TimeLineFilterControl::FindYear(int year) const
{
    for (const auto& record : m_years) {
        if (record->year == year)
            return record.get();
    }
    return nullptr;
}

// Keeps m_years ascending and without duplicates: with 0, 2019 and 2022 present, 2021 goes in
// before 2022. Year 0 stands for all years and so stays in front. The records live on the heap, so
// a reference returned here survives later insertions, until m_years is cleared.
TimeLineFilterControl::YearRecord& TimeLineFilterControl::FindOrMakeYear(int year)
{
    if (YearRecord* found = FindYear(year))
        return *found;
    auto record = std::make_unique<YearRecord>();
    record->year = year;
    // Slot 0 of the months and day 0 stand for "All", which a year with a record can always offer.
    record->months[0].days[0] = true;
    record->months[0].hasPhotos = true;
    const auto at = std::upper_bound(m_years.begin(), m_years.end(), year,
                                     [](int wanted, const std::unique_ptr<YearRecord>& r) { return wanted < r->year; });
    return **m_years.insert(at, std::move(record));
}

void TimeLineFilterControl::SetContentList(ContentList* list)
{
    m_building = true;
    Freeze();
    ClearButtons();
    const int count = list ? list->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const wxDateTime date = DateTaken(list->GetItem(i));
        if (!date.IsValid())
            continue;
        const wxDateTime::Tm parts = date.GetTm();
        // The first dated photo makes the record for all years and moves the year filter from -1
        // to 0. A list without dated photos leaves m_years empty and gets no year buttons.
        if (m_years.empty()) {
            FindOrMakeYear(0);
            m_yearFilter = 0;
        }
        const int slot = parts.mon + 1;
        // Marks the photo in its own year and in the record for all years. One taken on 14 March
        // 2021 has slot 3 and sets, in both 2021 and 0, day 14 and "All" under March, and day 14
        // under all months.
        for (YearRecord* record : {&FindOrMakeYear(parts.year), FindYear(0)}) {
            record->months[slot].hasPhotos = true;
            record->months[slot].days[0] = true;
            record->months[0].days[parts.mday] = true;
            record->months[slot].days[parts.mday] = true;
        }
    }
    if (!m_years.empty()) {
        CreateYearButtons();
        UpdateDayButtons();
        // The toolkit's Tab order of the bar, made at idle time, leaves out a
        // row without buttons and is not made again when the row gets some.
        m_yearsBar->MoveBeforeInTabOrder(m_monthsBar);
    }
    Thaw();
    m_yearsBar->Layout();
    m_yearsBar->Refresh();
    m_yearsBar->Show();
    Refresh();
    m_building = false;
}

void TimeLineFilterControl::CreateYearButtons()
{
    for (size_t k = 0; k < m_years.size(); ++k) {
        YearRecord& record = *m_years[k];
        // The id is the position in m_years, which OnYearButton turns back into a record. The
        // buttons can therefore be made only once all years are in, as a later insertion would
        // shift the positions.
        const int id = YEAR_ID_FIRST + static_cast<int>(k);
        if (record.year == 0) {
            record.button = CreateAllButton(m_yearsBar, id);
            record.button->SetSelected(m_yearFilter < 1);
        } else {
            record.button =
                CreateButton(m_yearsBar, id, wxS("timeline_btn_year.png"), wxString::Format(wxS("%i"), record.year));
            record.button->SetSelected(m_yearFilter == record.year);
        }
    }
}

// Brings the month and day rows in line with the year and month filters; called after either
// changes and after the list is scanned.
void TimeLineFilterControl::UpdateDayButtons()
{
    int shown = DAYS;
    // The length of a month is certain only with a year: February 2023 shows 28 days, February
    // 2024 shows 29. With all years or all months the full 31 stay visible.
    if (m_yearFilter > 0 && m_monthFilter >= 0)
        shown = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(m_monthFilter), m_yearFilter);
    for (int day = 1; day <= DAYS; ++day)
        m_dayButtons[day]->Show(day <= shown);
    m_daysBar->Layout();

    // A year filter of -1 is looked up as 0, the record for all years.
    const YearRecord* record = FindYear(std::max(m_yearFilter, 0));
    if (m_years.empty() || !record)
        return;
    for (size_t slot = 0; slot < m_monthButtons.size(); ++slot)
        m_monthButtons[slot]->SetDisabled(!record->months[slot].hasPhotos);
    // A month filter of -1 gives slot 0, the days found in any month; March, as 2, gives slot 3.
    const MonthFlags& month = record->months[m_monthFilter + 1];
    for (size_t day = 0; day < m_dayButtons.size(); ++day)
        m_dayButtons[day]->SetDisabled(!month.days[day]);
}

void TimeLineFilterControl::SelectOnly(const std::vector<XMLBitmapButton*>& buttons, XMLBitmapButton* chosen)
{
    for (XMLBitmapButton* button : buttons)
        button->SetSelected(button == chosen);
}

// The entries were collected under the old filters, so they are dropped at once, while the event
// is handled later from the queue. QueueEvent takes ownership of the event, hence the allocation
// with new.
void TimeLineFilterControl::PostChanged()
{
    SetEntriesStale(true);
    auto* event = new wxCommandEvent(wxEVT_TIMELINE_FILTER_CHANGED, 0);
    event->SetEventObject(this);
    GetEventHandler()->QueueEvent(event);
}

void TimeLineFilterControl::OnYearButton(wxCommandEvent& event)
{
    // An id below the first one wraps round to a huge unsigned number, so the single comparison
    // with the size rejects both ends.
    const size_t k = static_cast<size_t>(event.GetId() - YEAR_ID_FIRST);
    if (k >= m_years.size())
        return;
    for (const auto& record : m_years)
        record->button->SetSelected(false);
    m_years[k]->button->SetSelected(true);
    m_yearFilter = m_years[k]->year;
    UpdateDayButtons();
    PostChanged();
}

void TimeLineFilterControl::OnMonthButton(wxCommandEvent& event)
{
    const int k = event.GetId() - ID_ALL_MONTHS;
    SelectOnly(m_monthButtons, m_monthButtons[k]);
    // "All" (k 0) becomes -1 and March (k 3) becomes 2, the numbering of wxDateTime::Month.
    m_monthFilter = k - 1;
    UpdateDayButtons();
    PostChanged();
}

void TimeLineFilterControl::OnDayButton(wxCommandEvent& event)
{
    const int k = event.GetId() - ID_ALL_DAYS;
    SelectOnly(m_dayButtons, m_dayButtons[k]);
    // Here 0 means all days, so no shift is needed as for months. The day has no influence on
    // which buttons are enabled, hence no UpdateDayButtons.
    m_dayFilter = k;
    PostChanged();
}

bool TimeLineFilterControl::Matches(const ContentList* list, int index) const
{
    const ContentItem* item = list ? list->GetItem(index) : nullptr;
    if (!item)
        return false;
    const wxDateTime date = DateTaken(item);
    // Items without a date, including those that are not photos, pass only while no filter is set.
    // Both -1 and 0 mean no filter for year and day, but for the month 0 is January, so only -1
    // does.
    const bool anyDate = m_yearFilter <= 0 && m_monthFilter < 0 && m_dayFilter <= 0;
    if (!date.IsValid())
        return anyDate;
    const wxDateTime::Tm parts = date.GetTm();
    return (m_yearFilter <= 0 || parts.year == m_yearFilter) && (m_monthFilter < 0 || parts.mon == m_monthFilter) &&
           (m_dayFilter <= 0 || parts.mday == m_dayFilter);
}

// Does not touch m_positions, so SetEntriesStale(false) has to follow the last entry added.
void TimeLineFilterControl::AddEntry(ContentItem* item, int index)
{
    m_entries.push_back(TimelineEntry{item, index, DateTaken(item)});
}

void TimeLineFilterControl::SetEntriesStale(bool stale)
{
    m_entriesStale = stale;
    m_positions.clear();
    if (stale) {
        m_entries.clear();
        return;
    }
    // Sorted once all are in, so that adding stays linear.
    // Photos of the same moment by name, as the photo area orders them.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const TimelineEntry& a, const TimelineEntry& b) {
        // Entries without a date come before all dated ones; two without a date fall through to
        // the comparison by name.
        if (!a.date.IsValid() || !b.date.IsValid()) {
            if (a.date.IsValid() != b.date.IsValid())
                return !a.date.IsValid();
        } else if (a.date != b.date) {
            return a.date.IsEarlierThan(b.date);
        }
        return a.item && b.item && PhotoOrder::Compare(*a.item, *b.item) < 0;
    });
    // Builds the inverse of the sorted order: entries with list indices 4, 0, 2 give m_positions
    // 1, -1, 2, -1, 0, where -1 marks an index that was filtered out.
    for (size_t position = 0; position < m_entries.size(); ++position) {
        const int index = m_entries[position].index;
        if (index < 0)
            continue;
        if (static_cast<size_t>(index) >= m_positions.size())
            m_positions.resize(static_cast<size_t>(index) + 1, -1);
        // If an index was added twice, its first position counts.
        if (m_positions[index] < 0)
            m_positions[index] = static_cast<int>(position);
    }
}

int TimeLineFilterControl::GetFilteredIndex(int position) const
{
    if (position < 0 || position >= GetEntryCount())
        return -1;
    return m_entries[position].index;
}

int TimeLineFilterControl::IndexToPosition(int index) const
{
    if (index >= 0 && static_cast<size_t>(index) < m_positions.size())
        return m_positions[index];
    // A filled table is complete, so an index beyond its end has no entry. The linear search below
    // is only for the time before the table is made.
    if (!m_positions.empty() || m_entries.empty())
        return -1;
    // Entries still being added.
    for (size_t position = 0; position < m_entries.size(); ++position) {
        if (m_entries[position].index == index)
            return static_cast<int>(position);
    }
    return -1;
}

// Each part brings its own leading space, so a day of 5, month 4 and year 2023 give " 5 May 2023"
// in English, and no filter gives an empty text.
wxString TimeLineFilterControl::GetFilterText() const
{
    wxString text;
    if (m_dayFilter > 0)
        text += wxString::Format(wxS(" %d"), m_dayFilter);
    if (m_monthFilter >= 0)
        text += wxS(" ") + wxGetTranslation(wxDateTime::GetEnglishMonthName(
                               static_cast<wxDateTime::Month>(m_monthFilter), wxDateTime::Name_Full));
    if (m_yearFilter >= 1)
        text += wxString::Format(wxS(" %d"), m_yearFilter);
    return text;
}

int TimeLineFilterControl::RowHeight(const Toolbar* row) const
{
    // A minimum height that was never set is -1, in which case the best size decides.
    const int minimum = row->GetMinSize().y;
    return minimum > 0 ? minimum : row->GetBestSize().y;
}

int TimeLineFilterControl::GetPreferredHeight() const
{
    if (!m_yearsBar)
        return 0;
    return RowHeight(m_yearsBar) + RowHeight(m_monthsBar) + RowHeight(m_daysBar);
}

// Stacks the rows from the top, years first, each with the full width and its own height. The
// heights come from RowHeight, as in GetPreferredHeight, so a rectangle of that height fits the
// rows exactly.
void TimeLineFilterControl::SetRect(const wxRect& rect)
{
    SetSize(rect);
    int top = 0;
    for (Toolbar* row : {m_yearsBar, m_monthsBar, m_daysBar}) {
        const int height = RowHeight(row);
        row->SetSize(0, top, rect.width, height);
        row->Layout();
        row->Refresh();
        top += height;
    }
}

// Renews only the texts that depend on the language: month names and the "All" buttons. Numbers of
// years and days stay as they are.
void TimeLineFilterControl::Retranslate()
{
    for (int month = 0; month < MONTHS; ++month) {
        XMLBitmapButton* button = m_monthButtons[month + 1];
        const auto name = static_cast<wxDateTime::Month>(month);
        button->SetText(wxDateTime::GetMonthName(name, wxDateTime::Name_Abbr));
        button->SetToolTipKey(wxDateTime::GetMonthName(name, wxDateTime::Name_Full));
        button->Retranslate();
    }
    // The front record is year 0, whose button is the "All" of the year row. During Create there
    // are no years yet.
    if (!m_years.empty())
        m_years.front()->button->Retranslate();
    m_dayButtons.front()->Retranslate();
    m_monthButtons.front()->Retranslate();
}
