/*
 * Drives the diary date picker and the new chapter dialog against a StoryProjectStore, mostly with
 * events made by hand instead of real input. Each test fills the store, or the stories file it
 * reads, before it builds the dialog, then sends clicks or calendar events and reads the outcome
 * from the dialog's getters. Messages to the user are collected in m_ui, where their count shows
 * whether a step was refused. One test sends real key presses to a modal dialog and therefore
 * needs a timer to end it if they go astray.
 */
#include "projects/DlgCreateChapter.h"
#include "projects/DlgDiaryDatePicker.h"
#include "projects/StoryProjectStore.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/ui/ControlFixture.h"

#include <gtest/gtest.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

// Every colour differs from the others, so a mix-up of two settings shows. The picker test expects
// TextColor1 as the text of marked days, and TextColor2 both as their background and as the colour
// of the header text.
const char* const kCalendarSkin = "<Controls><DiaryMaker><Calendar>"
                                  "<Font Face='Sans' Size='10'><TextColor1 Red='200' Green='10' Blue='20'/>"
                                  "<TextColor2 Red='250' Green='240' Blue='200'/></Font>"
                                  "<HighlightForColor Red='1' Green='2' Blue='3'/>"
                                  "<HighlightBackColor Red='4' Green='5' Blue='6'/>"
                                  "</Calendar></DiaryMaker></Controls>";

class StoryDialogsGui : public test::ControlFixture
{
protected:
    void WriteStories(const wxString& text)
    {
        // An ASSERT in a helper leaves just the helper; the calling test carries on after a
        // failure here.
        ASSERT_TRUE(test::WriteTextFile(StoryProjectStore::GetStoriesFilePath(), text));
    }

    static void ClickOK(wxDialog* dialog)
    {
        // The event goes straight to the dialog's handlers, so this works on a dialog that is not
        // on screen or has no focus.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->ProcessWindowEvent(click);
    }

    // Moves the calendar to the date as a click on a day does.
    static void PickDay(wxGenericCalendarCtrl* calendar, const wxDateTime& date, wxEventType type)
    {
        // SetDate moves the calendar without notifying handlers, so the matching event is sent
        // separately. The type decides what the picker sees: a change of month or the choice of a
        // day.
        calendar->SetDate(date);
        wxCalendarEvent event(calendar, date, type);
        calendar->GetEventHandler()->ProcessEvent(event);
    }

    static std::vector<int> HighlightedDays(wxGenericCalendarCtrl* calendar)
    {
        std::vector<int> days;
        // A day without an attribute is unmarked. Going up to 31 in shorter months also catches
        // marks left over from a longer one.
        for (size_t day = 1; day <= 31; ++day) {
            if (calendar->GetAttr(day))
                days.push_back(static_cast<int>(day));
        }
        return days;
    }

    test::HomeSandbox m_home;
    test::ActiveEventLoop m_loop;
    // Holds the messages with text and caption in order. The tests compare the running count, so
    // an unexpected extra message fails as well as a missing one.
    test::RecordingUserInterface m_ui;
};

TEST_F(StoryDialogsGui, DiaryPickerMarksTheEntriesOfTheMonthShown)
{
    ASSERT_TRUE(LoadSkin(kCalendarSkin));
    const wxDateTime today = wxDateTime::Today();
    // The third exists in every month, so going back a month keeps the day and both entries fall
    // on the same number.
    const wxDateTime thisMonth(3, today.GetMonth(), today.GetYear());
    wxDateTime lastMonth = thisMonth;
    lastMonth.Subtract(wxDateSpan::Month());
    StoryProjectStore store;
    store.m_projectType = StoryProjectStore::TYPE_DIARY;
    store.AddEntryDate(thisMonth);
    store.AddEntryDate(lastMonth);

    DlgDiaryDatePicker picker(m_frame, &store, 10000, wxS("Create new diary entry"), wxDefaultPosition,
                              wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    wxGenericCalendarCtrl* calendar = picker.GetCalendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->GetName(), wxS("CalendarCtrl"));
    EXPECT_EQ(calendar->GetDate(), today);
    EXPECT_EQ(calendar->GetHighlightColourFg(), wxColour(1, 2, 3));
    EXPECT_EQ(calendar->GetHighlightColourBg(), wxColour(4, 5, 6));
    EXPECT_EQ(calendar->GetHeaderColourFg(), wxColour(250, 240, 200));
    // Marks the month of today's date, where the store has one entry; the entry of last month must
    // not add a second mark.
    picker.HighlightEntryDates();
    EXPECT_EQ(HighlightedDays(calendar), std::vector<int>{3});
    EXPECT_EQ(calendar->GetAttr(3)->GetTextColour(), wxColour(200, 10, 20));
    EXPECT_EQ(calendar->GetAttr(3)->GetBackgroundColour(), wxColour(250, 240, 200));

    // SetDay changes the object it is called on, so a copy is used and lastMonth stays on the
    // third for the next step.
    PickDay(calendar, wxDateTime(lastMonth).SetDay(20), wxEVT_CALENDAR_PAGE_CHANGED);
    EXPECT_EQ(HighlightedDays(calendar), std::vector<int>{3}) << "last month's third";

    // Two months back has no entries, so an empty list shows that the marks of the month before
    // were removed.
    lastMonth.Subtract(wxDateSpan::Month());
    PickDay(calendar, lastMonth, wxEVT_CALENDAR_PAGE_CHANGED);
    EXPECT_TRUE(HighlightedDays(calendar).empty());

    picker.Show();
    ASSERT_TRUE(test::PumpUntil([&picker] { return picker.IsShownOnScreen(); }));
    // Paging onto a date that has an entry is no choice and brings no message; the same date sent
    // as a selection below is refused.
    PickDay(calendar, thisMonth, wxEVT_CALENDAR_PAGE_CHANGED);
    EXPECT_TRUE(test::SaveScreenshot(&picker, wxS("DiaryDatePicker.png")));
    EXPECT_TRUE(m_ui.messages.empty());
    PickDay(calendar, thisMonth, wxEVT_CALENDAR_SEL_CHANGED);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("There is already an existing diary entry for this date"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Entry already exists"));
    EXPECT_TRUE(picker.IsShown());
    // A refused day leaves no selected date behind, and the picker stays open for another try.
    EXPECT_FALSE(picker.GetSelectedDate().IsValid());

    // The fourth has no entry, so it is accepted and the message count stays at one.
    PickDay(calendar, wxDateTime(thisMonth).SetDay(4), wxEVT_CALENDAR_SEL_CHANGED);
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(picker.GetSelectedDate(), wxDateTime(thisMonth).SetDay(4));
}

TEST_F(StoryDialogsGui, WithoutTheSkinsCalendarTheDefaultHighlightStays)
{
    ASSERT_TRUE(LoadSkin(wxS("<Controls><DiaryMaker/></Controls>")));
    wxColour foreground(9, 9, 9);
    wxColour background(8, 8, 8);
    // Without a Calendar element the function returns false and must leave both colours as they
    // were passed in.
    EXPECT_FALSE(ReadDiaryCalendarColours(foreground, background));
    EXPECT_EQ(foreground, wxColour(9, 9, 9));
    EXPECT_EQ(background, wxColour(8, 8, 8));

    // An untouched calendar supplies the default colours, so the test does not depend on
    // particular values.
    wxGenericCalendarCtrl plain(m_frame, wxID_ANY);
    StoryProjectStore store;
    DlgDiaryDatePicker picker(m_frame, &store, 10000, wxS("Create new diary entry"));
    EXPECT_EQ(picker.GetCalendar()->GetHighlightColourFg(), plain.GetHighlightColourFg());
    EXPECT_EQ(picker.GetCalendar()->GetHighlightColourBg(), plain.GetHighlightColourBg());
}

// Real key presses need the display to themselves.
using StoryDialogsScreenGui = StoryDialogsGui;

// The alias gives this test a suite name of its own, by which it can be filtered and run apart
// from the others.
TEST_F(StoryDialogsScreenGui, ReturnOnTheDiaryCalendarAnswersAsOK)
{
    ASSERT_TRUE(LoadSkin(kCalendarSkin));
    StoryProjectStore store;
    store.m_projectType = StoryProjectStore::TYPE_DIARY;
    DlgDiaryDatePicker picker(m_frame, &store, 10000, wxS("Create new diary entry"), wxDefaultPosition,
                              wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    wxGenericCalendarCtrl* calendar = picker.GetCalendar();
    // Ends the dialog with wxID_NONE if the keys never arrive, so the test fails instead of
    // hanging. Declared after the picker, the timer is destroyed first, and its handler cannot
    // outlive the picker it refers to.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&picker](wxTimerEvent&) {
        if (picker.IsModal())
            picker.EndModal(wxID_NONE);
    });
    // ShowModal blocks until the dialog ends, so the input has to be queued beforehand; it runs
    // once the dialog's event loop handles pending events.
    picker.CallAfter([calendar, &guard] {
        calendar->SetFocus();
        test::PumpUntil([calendar] { return calendar->HasFocus(); }, 2000);
        wxUIActionSimulator input;
        // The next day, then Return.
        input.Char(WXK_RIGHT);
        input.Char(WXK_RETURN);
        // The countdown starts after the keys are sent, so the wait for focus does not use it up.
        guard.StartOnce(3000);
    });
    EXPECT_EQ(picker.ShowModal(), wxID_OK);
    EXPECT_EQ(picker.GetSelectedDate(), wxDateTime::Today() + wxDateSpan::Day());
}

TEST_F(StoryDialogsGui, ChapterDialogOffersThePagesAndRefusesTakenNames)
{
    // Both projects are in the one file; m_projectName picks the one whose chapters the dialog
    // lists.
    WriteStories(wxS("<projects><project type='0' name='Empty'/>"
                     "<project type='0' name='Book'><chapter id='Day one'/><chapter id='Day two'/></project>"
                     "</projects>"));
    StoryProjectStore store;
    store.m_projectName = wxS("Empty");
    {
        DlgCreateChapter dialog(m_frame, &store);
        EXPECT_EQ(dialog.GetTitle(), wxS("Create New Chapter"));
        EXPECT_EQ(dialog.GetPrompt(), wxS("Enter chapter name:"));
        ASSERT_EQ(dialog.GetPageList()->GetCount(), 1u);
        EXPECT_EQ(dialog.GetPageList()->GetStringSelection(), wxS("Cover page"));
    }

    store.m_projectName = wxS("Book");
    auto* dialog = new DlgCreateChapter(m_frame, &store);
    EXPECT_EQ(dialog->GetPageList()->GetStringSelection(), wxS("Day two")) << "the last page";
    dialog->Show();
    ASSERT_TRUE(test::PumpUntil([dialog] { return dialog->IsShownOnScreen(); }));
    EXPECT_TRUE(test::SaveScreenshot(dialog, wxS("CreateChapter.png")));
    // Differs from the existing chapter in case alone, so the check for taken names must ignore
    // case.
    dialog->GetNameField()->ChangeValue(wxS("day ONE"));
    ClickOK(dialog);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Chapter 'day ONE' already exists. Please select a new name and try again"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    EXPECT_TRUE(dialog->IsShown());
    // A refused name leaves the place to insert unset, although a page was selected in the list.
    EXPECT_EQ(dialog->GetInsertAfter(), wxString());

    // The spaces around the name must be gone from the result.
    dialog->GetNameField()->ChangeValue(wxS(" Day three "));
    // The cover page comes first in the list, so index 1 is Day one.
    dialog->GetPageList()->SetSelection(1);
    ClickOK(dialog);
    EXPECT_EQ(m_ui.messages.size(), 1u);
    EXPECT_FALSE(dialog->IsShown()) << "closed by OK";
    EXPECT_EQ(dialog->GetName(), wxS("Day three"));
    EXPECT_EQ(dialog->GetInsertAfter(), wxS("Day one"));
    // OK merely hid the dialog, which was shown without ShowModal; it was created with new and
    // still has to be destroyed.
    dialog->Destroy();
}

} // namespace
