// The update program: when the scheduled check runs it, the arguments it
// gets, the formats that are refused, and the "Product update" dialog.

#include "app/DlgUpdates.h"
#include "app/UpdateCheck.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/ControlFixture.h"
#include "ui/XMLCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLRadioButton.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/utils.h>

namespace {

// A recording stand-in for the update program: one argument per line.
class UpdateCheckGui : public test::ControlFixture
{
protected:
    UpdateCheckGui()
    {
        m_program = m_updater.File(wxS("updater"));
        // The script writes to a temporary name and renames it when complete, so a test polling
        // for the .args file cannot read half of it. The temporary wxFFile closes at the end of
        // this statement, before the script is made executable and started.
        wxFFile(m_program, wxS("w")).Write(wxS("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n"));
        test::RunShell(wxS("chmod 755 '") + m_program + wxS("'"));
        m_config->Write(wxS("/Updates/Setup"), m_program);
        // The scheduled check uses this format and the dialog's button the next one. Their
        // different words show which of the two started the program.
        m_config->Write(wxS("/Updates/SilentCmd"), wxS("-pid %u -v %s -l %s"));
        m_config->Write(wxS("/Updates/Cmd"), wxS("--now %u %s %s"));
    }

    // The arguments of the last run, once it has written them.
    wxArrayString WaitForArguments()
    {
        const wxString path = m_program + wxS(".args");
        wxString text;
        // The program runs as a separate process, so its output has to be waited for.
        test::PumpUntil([&] { return wxFileExists(path); }, 10000);
        wxFFile file;
        if (wxFileExists(path) && file.Open(path, wxS("r")))
            file.ReadAll(&text);
        file.Close();
        // Removed once read, so that the next wait cannot return this run's arguments.
        wxRemoveFile(path);
        // The last newline is cut off first, or it would add an empty argument: "a\nb\n" becomes
        // "a" and "b". The 0 turns off escaping, so backslashes stay as they are.
        return wxSplit(text.BeforeLast(wxS('\n')), wxS('\n'), 0);
    }

    bool Ran() { return wxFileExists(m_program + wxS(".args")); }

    // Dates carry the time 9:30 while LastCheck stores only the day, so the day counts must come
    // out right despite the hour.
    static wxDateTime Day(int year, wxDateTime::Month month, int day) { return wxDateTime(day, month, year, 9, 30); }

    test::TempDir m_updater;
    wxString m_program;
};

} // namespace

TEST_F(UpdateCheckGui, TheScheduleDecidesAndTheProgramGetsSeparateArguments)
{
    const wxDateTime today = Day(2026, wxDateTime::Mar, 10);
    // No LastCheck was written before this, and a check without an earlier one is due at once.
    ASSERT_TRUE(RunScheduledUpdateCheck(today, wxS("en_US")));
    const wxArrayString args = WaitForArguments();
    // Each word of the format has to arrive as an argument of its own, with %u replaced by this
    // process's id.
    EXPECT_EQ(args, wxSplit(wxString::Format(wxS("-pid|%lu|-v|1.9.44|-l|en_US"), wxGetProcessId()), '|', 0));
    EXPECT_EQ(m_config->Read(wxS("/Updates/LastCheck"), wxString()), wxS("2026-03-10"));

    struct Case
    {
        const char* name;
        wxString period;
        int daysLater;
        bool runs;
    };
    // Both periods are tried on the last day that is too early and on the first that is due: from
    // 10 March, six days later is the 16th and not due, seven is the 17th and due. Text that is no
    // number acts like period 0.
    const Case cases[] = {
        {"weekly, six days", wxS("0"), 6, false},
        {"weekly, seven days", wxS("0"), 7, true},
        {"not a number is weekly", wxS("soon"), 7, true},
        {"every four weeks, 27 days", wxS("2"), 27, false},
        {"every four weeks, 28 days", wxS("2"), 28, true},
        {"never", wxS("-1"), 400, false},
    };
    for (const Case& c : cases) {
        // Set again for each case, since a check that ran has moved it.
        m_config->Write(wxS("/Updates/LastCheck"), wxS("2026-03-10"));
        m_config->Write(wxS("/Updates/PeriodId"), c.period);
        EXPECT_EQ(RunScheduledUpdateCheck(today + wxDateSpan::Days(c.daysLater), wxS("en_US")), c.runs) << c.name;
        // Waiting also removes the .args file, so a run does not leak into the next case. A check
        // that is not due must leave the stored day alone.
        if (c.runs)
            WaitForArguments();
        else
            EXPECT_EQ(m_config->Read(wxS("/Updates/LastCheck"), wxString()), wxS("2026-03-10")) << c.name;
    }
}

TEST_F(UpdateCheckGui, UnsafeFormatsAndMissingProgramsRunNothing)
{
    const wxDateTime today = Day(2026, wxDateTime::Mar, 10);
    // The values are a number and two strings, in that order. The formats fail by having no %u, a
    // conversion other than %s, the wrong order, one conversion too few, and a lone percent sign
    // at the end.
    for (const wxString format : {wxS("%s %s %s %s"), wxS("%u %s %n"), wxS("%s %u %s"), wxS("%u %s"), wxS("%u %s %s%")})
    {
        m_config->Write(wxS("/Updates/SilentCmd"), format);
        EXPECT_FALSE(RunScheduledUpdateCheck(today, wxS("en_US"))) << format;
        // A refused run is not recorded as a check, so the next start is still due.
        EXPECT_FALSE(m_config->HasEntry(wxS("/Updates/LastCheck"))) << format;
    }
    // A doubled percent sign is literal text and does not count as a conversion.
    EXPECT_TRUE(IsUpdateArgumentFormat(wxS("100%% -p %u -v %s -l %s")));

    // A good format again, so that the refusals below can come only from the program's path.
    m_config->Write(wxS("/Updates/SilentCmd"), wxS("-pid %u -v %s -l %s"));
    const wxString plain = m_updater.File(wxS("not-a-program"));
    wxFFile(plain, wxS("w")).Write(wxS("text"));
    // First no program at all, then a file that exists but has no execute permission.
    for (const wxString& setup : {wxString(), plain}) {
        m_config->Write(wxS("/Updates/Setup"), setup);
        EXPECT_FALSE(RunScheduledUpdateCheck(today, wxS("en_US"))) << setup;
        EXPECT_FALSE(m_config->HasEntry(wxS("/Updates/LastCheck")));
    }
    EXPECT_FALSE(Ran());
}

TEST_F(UpdateCheckGui, TheDialogShowsAndStoresThePeriod)
{
    // Neither radio button stands for period 2, so the dialog opens with the check on and none of
    // the two selected.
    m_config->Write(wxS("/Updates/PeriodId"), wxS("2"));
    {
        DlgUpdates dialog;
        EXPECT_TRUE(dialog.GetAutoCheck()->GetValue());
        EXPECT_FALSE(dialog.GetWeekly()->GetValue());
        EXPECT_FALSE(dialog.GetMonthly()->GetValue());
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    }
    // OK without a selection stores 1, monthly. The fallback 99 is no period, so a missing entry
    // could not pass for a stored one.
    EXPECT_EQ(m_config->ReadLong(wxS("/Updates/PeriodId"), 99), 1);
    {
        DlgUpdates dialog;
        EXPECT_TRUE(dialog.GetMonthly()->GetValue());
        dialog.GetAutoCheck()->SetValue(false);
        // Changing the value in code is no click, so the event is sent by hand to run the handler
        // that disables the radio buttons.
        wxCommandEvent clicked(wxEVT_CHECKBOX, DlgUpdates::ID_AUTO_CHECK);
        dialog.GetEventHandler()->ProcessEvent(clicked);
        EXPECT_FALSE(dialog.GetWeekly()->GetRadioButton()->IsEnabled());
        EXPECT_FALSE(dialog.GetMonthly()->GetRadioButton()->IsEnabled());
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    }
    // Switching the automatic check off is stored as -1, the period that does not come due.
    EXPECT_EQ(m_config->ReadLong(wxS("/Updates/PeriodId"), 99), -1);

    m_config->Write(wxS("/Updates/PeriodId"), wxS("5"));
    // Created on the heap and released with Destroy, the usual way for a window that must outlast
    // event pumping.
    auto* dialog = new DlgUpdates;
    wxCommandEvent now(wxEVT_BUTTON, DlgUpdates::ID_CHECK_NOW);
    dialog->GetEventHandler()->ProcessEvent(now);
    EXPECT_EQ(WaitForArguments(), wxSplit(wxString::Format(wxS("--now|%lu|1.9.44|en_US"), wxGetProcessId()), '|', 0));
    // Stored as OK would: an unknown period becomes monthly.
    EXPECT_TRUE(test::PumpUntil([&] { return m_config->ReadLong(wxS("/Updates/PeriodId"), 99) == 1; }));
    // A check asked for by hand does not move the schedule.
    EXPECT_FALSE(m_config->HasEntry(wxS("/Updates/LastCheck")));
    dialog->Destroy();
}
