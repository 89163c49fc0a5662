// The date bar over a library of JPEGs dated by exiv2: which photos the grid
// shows for each choice of year, month and day, in date order; the day
// buttons of the chosen month; the filter text in the grid's status; and
// year buttons that stay clear of the months however many years there are.

#include "tests/views/PhotoLibraryFixture.h"
#include "ui/DlgDBDeletePrompt.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailControl.h"
#include "views/TimeLineFilterControl.h"
#include "views/ViewFunctions.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <set>

namespace {

const char* const TIMELINE_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <PhotoEnvelope>
    <Tools>
      <Item Type="TEXTCONTROL" Toolbar="TOP" ID="107"/>
    </Tools>
  </PhotoEnvelope>
  <ThumbnailControl>
    <Sizes ThumbSize="60" BetweenThumbsMargin="4" ImageToFrameMargin="4"/>
  </ThumbnailControl>
  <TimeLine>
    <Margins Left="8"/>
  </TimeLine>
</Skin>
)";

const int ID_SHOW_TIMELINE = 6106;

class TimeLineFilterGui : public test::PhotoLibraryFixture
{
protected:
    void SetUp() override
    {
        test::PhotoLibraryFixture::SetUp();
        ASSERT_TRUE(LoadSkin(wxString::FromUTF8(TIMELINE_SKIN)));
        // Five state images side by side, as the skin's buttons are drawn.
        const std::pair<const char*, int> buttons[] = {
            {"timeline_btn_all.png", 30}, {"timeline_btn_day.png", 20},
            {"timeline_btn_month.png", 30}, {"timeline_btn_year.png", 36}};
        for (const auto& [name, width] : buttons)
            WritePicture(name, width * 5, 18, *wxLIGHT_GREY);
        WritePicture(wxS("timeline_background.png"), 8, 24, *wxWHITE);
        MakeEnvelope(wxSize(700, 500));
        m_frame->SetClientSize(720, 520);
        m_frame->Show();
    }

    // The library of photos with these dates in the timeline view.
    void ShowTimeline(const std::vector<wxString>& dates)
    {
        m_list = MakeLibrary(static_cast<int>(dates.size()), wxS("40x30"), dates);
        m_envelope->SetContent(m_list);
        PumpAll();
        Post(ID_SHOW_TIMELINE);
        m_bar = m_envelope->GetTimelineControl();
        m_grid = m_envelope->GetThumbnailControl();
        ASSERT_TRUE(m_bar->IsShown());
        ASSERT_EQ(m_grid->GetTimeLineFilter(), m_bar);
    }

    void Post(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_envelope->GetEventHandler()->ProcessEvent(click);
        PumpAll();
    }

    // A click on a bar button, travelling from the button as the toolkit's does.
    void Click(XMLBitmapButton* button)
    {
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        PumpAll();
    }

    XMLBitmapButton* YearButton(int year) const
    {
        for (const auto& record : m_bar->GetYears()) {
            if (record->year == year)
                return record->button;
        }
        return nullptr;
    }

    // The dates shown by the grid, in its order.
    std::vector<wxDateTime> ShownDates() const
    {
        std::vector<wxDateTime> dates;
        for (int position = 0; position < m_grid->GetVisibleCount(); ++position)
            dates.push_back(static_cast<CIPhoto*>(m_list->GetItem(m_grid->PositionToIndex(position)))->GetDateTaken());
        return dates;
    }

    std::set<int> EnabledDays() const
    {
        std::set<int> days;
        for (int day = 0; day <= 31; ++day) {
            if (m_bar->GetDayButton(day)->IsEnabled())
                days.insert(day);
        }
        return days;
    }

    int ShownDayCount() const
    {
        int shown = 0;
        for (int day = 1; day <= 31; ++day)
            shown += m_bar->GetDayButton(day)->IsShown() ? 1 : 0;
        return shown;
    }

    ContentList* m_list = nullptr;
    TimeLineFilterControl* m_bar = nullptr;
    ThumbnailControl* m_grid = nullptr;
};

// A photo's sides, as ImageMagick reads its file.
wxString SidesOf(const ContentItem* photo)
{
    return test::CaptureShell(wxS("identify -format '%w %h' ") + test::ShellQuote(photo->GetPath()));
}

// A click: a year, a month (0 = January, -1 = "All") or a day (0 = "All").
struct BarClick
{
    enum Row
    {
        YEAR,
        MONTH,
        DAY
    } row;
    int value;
};

struct DateCase
{
    const char* name;
    std::vector<BarClick> clicks;
    size_t shown;
    int daysShown;
    std::set<int> enabledDays;
    const char* filterText;
};

TEST_F(TimeLineFilterGui, EachChoiceShowsItsPhotosInDateOrder)
{
    // Out of date order in the folder; two on one day; 2008 is a leap year.
    ShowTimeline({wxS("2009:07:04 10:00:00"), wxS("2008:03:31 09:00:00"), wxS("2008:02:29 12:00:00"),
                  wxS("2009:07:04 08:00:00"), wxS("2008:02:03 07:00:00")});
    ASSERT_EQ(m_list->GetCount(), 5);
    ASSERT_EQ(m_bar->GetYears().size(), 3u) << "all years, 2008 and 2009";

    using C = BarClick;
    const DateCase cases[] = {
        {"all dates", {}, 5, 31, {0, 3, 4, 29, 31}, ""},
        {"a year", {{C::YEAR, 2008}}, 3, 31, {0, 3, 29, 31}, " 2008"},
        {"February of a leap year", {{C::YEAR, 2008}, {C::MONTH, 1}}, 2, 29, {0, 3, 29}, " February 2008"},
        {"a day", {{C::YEAR, 2008}, {C::MONTH, 2}, {C::DAY, 31}}, 1, 31, {0, 31}, " 31 March 2008"},
        {"day 31 kept in February",
         {{C::YEAR, 2008}, {C::MONTH, 2}, {C::DAY, 31}, {C::MONTH, 1}},
         0, 29, {0, 3, 29}, " 31 February 2008"},
        {"then all days",
         {{C::YEAR, 2008}, {C::MONTH, 2}, {C::DAY, 31}, {C::MONTH, 1}, {C::DAY, 0}},
         2, 29, {0, 3, 29}, " February 2008"},
        {"a month of all years", {{C::MONTH, 6}}, 2, 31, {0, 4}, " July"},
        {"back to all years", {{C::YEAR, 2009}, {C::YEAR, 0}}, 5, 31, {0, 3, 4, 29, 31}, ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-showing the list returns the bar to all dates.
        m_envelope->RefreshContent();
        PumpAll();
        ASSERT_EQ(m_bar->GetYearFilter(), 0);
        ASSERT_EQ(m_bar->GetMonthFilter(), -1);
        ASSERT_EQ(m_bar->GetDayFilter(), -1);
        for (const BarClick& click : c.clicks) {
            if (click.row == BarClick::YEAR)
                Click(YearButton(click.value));
            else if (click.row == BarClick::MONTH)
                Click(m_bar->GetMonthButton(click.value + 1));
            else
                Click(m_bar->GetDayButton(click.value));
        }
        const std::vector<wxDateTime> dates = ShownDates();
        EXPECT_EQ(dates.size(), c.shown);
        EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end(),
                                   [](const wxDateTime& a, const wxDateTime& b) { return a.IsEarlierThan(b); }));
        EXPECT_EQ(ShownDayCount(), c.daysShown);
        EXPECT_EQ(EnabledDays(), c.enabledDays);
        EXPECT_EQ(m_bar->GetFilterText(), wxString::FromUTF8(c.filterText));
    }
}

// The status names the chosen dates after one blank.
TEST_F(TimeLineFilterGui, TheStatusNamesTheChosenDatesAfterOneBlank)
{
    ShowTimeline({wxS("2009:05:01 10:00:00"), wxS("2010:05:01 10:00:00")});
    Click(YearButton(2009));
    EXPECT_EQ(m_bar->GetFilterText(), wxS(" 2009"));
    EXPECT_EQ(m_grid->GetStatusText(), wxS("My Computer, 1 photo for 2009"));
    Click(m_bar->GetMonthButton(5));
    EXPECT_EQ(m_grid->GetStatusText(), wxS("My Computer, 1 photo for May 2009"));
}

TEST_F(TimeLineFilterGui, FiftyOneYearsGiveFiftyTwoButtonsClearOfTheMonths)
{
    std::vector<wxString> dates;
    for (int year = 1960; year <= 2010; ++year)
        dates.push_back(wxString::Format(wxS("%d:03:15 12:00:00"), year));
    ShowTimeline(dates);
    ASSERT_EQ(m_bar->GetYears().size(), 52u);

    Click(m_bar->GetMonthButton(3));  // March
    ASSERT_EQ(m_bar->GetMonthFilter(), 2);
    // The 50th and 51st years: 2009 and 2010.
    for (size_t k : {50u, 51u}) {
        SCOPED_TRACE(k);
        const auto& record = m_bar->GetYears()[k];
        Click(record->button);
        EXPECT_EQ(m_bar->GetYearFilter(), record->year);
        EXPECT_EQ(record->year, static_cast<int>(1959 + k));
        EXPECT_TRUE(record->button->IsSelected());
        EXPECT_EQ(m_bar->GetMonthFilter(), 2);
        EXPECT_TRUE(m_bar->GetMonthButton(3)->IsSelected());
        EXPECT_FALSE(m_bar->GetMonthButton(0)->IsSelected());
        EXPECT_EQ(m_grid->GetVisibleCount(), 1);
    }
}

TEST_F(TimeLineFilterGui, AListWithoutPhotosLeavesTheYearsEmpty)
{
    ShowTimeline({wxS("2009:05:01 10:00:00")});
    Click(YearButton(2009));
    ASSERT_FALSE(m_bar->GetDayButton(2)->IsEnabled());
    ContentList empty(m_library.get());
    m_bar->SetContentList(&empty);
    EXPECT_TRUE(m_bar->GetYears().empty());
    EXPECT_EQ(m_bar->GetYearFilter(), -1);
    EXPECT_FALSE(m_bar->GetDayButton(2)->IsEnabled()) << "the enabled states stay";
    EXPECT_TRUE(m_bar->GetDayButton(1)->IsEnabled());
}

TEST_F(TimeLineFilterGui, CommandsOnTheSelectionLeaveThePhotosTheBarHides)
{
    ShowTimeline({wxS("2021:06:01 10:00:00"), wxS("2023:06:01 10:00:00"), wxS("2023:07:01 10:00:00")});
    ContentItem* hidden = m_list->GetItem(0);
    ContentItem* shown = m_list->GetItem(1);
    ASSERT_TRUE(hidden->GetPath().EndsWith(wxS("photo0001.jpg")));
    hidden->SetSelected(true);
    shown->SetSelected(true);
    Click(YearButton(2023));
    ASSERT_EQ(m_grid->GetVisibleCount(), 2);
    EXPECT_TRUE(hidden->IsSelected()) << "hidden, the photo stays selected";

    // Print, e-mail, albums and uploads take this list.
    const std::unique_ptr<ContentList> going = CloneShownSelection(m_list, m_grid);
    ASSERT_EQ(going->GetCount(), 1);
    EXPECT_EQ(going->GetItem(0), shown);

    wxCommandEvent rotate(wxEVT_BUTTON, 6103);
    m_grid->GetEventHandler()->ProcessEvent(rotate);
    PumpAll();
    EXPECT_EQ(SidesOf(shown), wxS("30 40"));
    EXPECT_EQ(SidesOf(hidden), wxS("40 30"));

    // The prompt names the photo; its default answer takes the record only.
    wxString question;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* prompt = dynamic_cast<DlgDBDeletePrompt*>(window);
            if (!prompt || !prompt->IsModal())
                continue;
            answer.Stop();
            // The first text; the answers have texts of their own.
            for (wxWindow* child : prompt->GetChildren()) {
                auto* text = dynamic_cast<wxTrnspStaticText*>(child);
                if (text && question.empty())
                    question = text->GetLabel();
            }
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            prompt->GetEventHandler()->ProcessEvent(ok);
            return;
        }
    });
    answer.Start(50);
    const wxString shownName = wxFileName(shown->GetPath()).GetFullName();
    wxCommandEvent remove(wxEVT_MENU, PhotoEnvelope::ID_DELETE);
    m_envelope->GetEventHandler()->ProcessEvent(remove);
    PumpAll();
    EXPECT_FALSE(answer.IsRunning()) << "the prompt showed";
    EXPECT_EQ(question, wxString::Format(wxS("Remove \"%s\" from:"), shownName));
    ASSERT_EQ(m_list->GetCount(), 2);
    EXPECT_EQ(m_list->GetItem(0), hidden);
    EXPECT_EQ(m_list->IndexOf(shown), -1);
}

// A selection the bar hides whole: Delete says that no photo shown is
// selected, asks nothing and deletes nothing.
TEST_F(TimeLineFilterGui, DeleteOverAHiddenSelectionSaysNothingShownIsSelected)
{
    ShowTimeline({wxS("2021:06:01 10:00:00"), wxS("2023:06:01 10:00:00")});
    ContentItem* hidden = m_list->GetItem(0);
    hidden->SetSelected(true);
    Click(YearButton(2023));
    ASSERT_EQ(m_grid->GetVisibleCount(), 1);
    ASSERT_TRUE(hidden->IsSelected());

    wxCommandEvent remove(wxEVT_MENU, PhotoEnvelope::ID_DELETE);
    m_envelope->GetEventHandler()->ProcessEvent(remove);
    PumpAll();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("No photo shown is selected: nothing was deleted."));
    EXPECT_EQ(m_list->GetCount(), 2);
    EXPECT_TRUE(wxFileName::FileExists(hidden->GetPath()));
}

// Tab, pressed for real from the grid, reaches every button of the bar that
// a click works: the years, the months and the days shown and enabled, the
// years also when the bar had been through the toolkit's idle time without
// any, as at a start.
TEST_F(TimeLineFilterGui, TabReachesEveryButtonOfTheBarAClickWorks)
{
    wxTheApp->ProcessIdle();
    ShowTimeline({wxS("2008:02:03 07:00:00"), wxS("2009:07:04 10:00:00")});
    m_frame->Raise();
    m_grid->SetFocus();
    ASSERT_TRUE(test::PumpUntil([this] { return m_grid->HasFocus(); }));
    std::set<wxWindow*> wanted;
    for (const auto& record : m_bar->GetYears())
        wanted.insert(record->button);
    for (int slot = 0; slot <= 12; ++slot)
        wanted.insert(m_bar->GetMonthButton(slot));
    for (int day = 0; day <= 31; ++day)
        wanted.insert(m_bar->GetDayButton(day));
    for (auto it = wanted.begin(); it != wanted.end();)
        it = (*it)->IsShown() && (*it)->IsEnabled() ? std::next(it) : wanted.erase(it);
    ASSERT_EQ(wanted.size(), 3u + 3u + 3u) << "all and two years, all and two months, all and two days";

    std::set<wxWindow*> reached;
    wxUIActionSimulator input;
    for (int i = 0; i < 40 && reached.size() < wanted.size(); ++i) {
        wxWindow* before = wxWindow::FindFocus();
        input.Char(WXK_TAB);
        test::PumpUntil([before] { return wxWindow::FindFocus() != before; }, 2000);
        if (wanted.count(wxWindow::FindFocus()))
            reached.insert(wxWindow::FindFocus());
    }
    for (wxWindow* button : wanted)
        EXPECT_TRUE(reached.count(button)) << button->GetLabel() << " (id " << button->GetId() << ") not reached";
}

} // namespace
