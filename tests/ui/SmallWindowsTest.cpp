// The progress window, the information dialog and the keyword list dialog.

#include "core/AppEvents.h"
#include "tests/ui/ControlFixture.h"
#include "ui/DlgEditKeywords.h"
#include "ui/DlgShowInfo.h"
#include "ui/ProgressDialog.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <memory>

// Holds what the window tests share: the parent frame from the base fixture and a recorder for
// messages. Buttons are pressed by handing wxEVT_BUTTON events to a dialog's event handler, so no
// dialog has to run modally and the test goes on after each press.
class SmallWindowsGui : public test::ControlFixture
{
protected:
    test::RecordingUserInterface m_ui;
};

TEST_F(SmallWindowsGui, ProgressCancelOnlyTellsTheParent)
{
    int cancels = 0;
    m_frame->Bind(wxEVT_PROGRESS_CANCELLED, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), wxID_ANY);
        ++cancels;
    });
    auto* progress = new ProgressDialog(m_frame, wxS("Busy"));
    progress->Show();
    EXPECT_EQ(progress->GetId(), ProgressDialog::ID);
    EXPECT_EQ(progress->GetMessageText(), wxS("Working..."));
    // Two presses must give two events, so a first cancel may neither close the dialog nor stop it
    // from reporting again.
    for (int press = 0; press < 2; ++press) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        progress->GetEventHandler()->ProcessEvent(click);
    }
    // The count is awaited because the event may reach the parent only once the event queue runs.
    EXPECT_TRUE(test::PumpUntil([&] { return cancels == 2; }));
    EXPECT_TRUE(progress->IsShown());

    test::TempDir catalogs;
    ASSERT_TRUE(test::WriteCatalog(catalogs.Path(), wxS("fr"), wxS("ZoltSmall"),
                                   wxS("msgid \"Resizing photos\"\nmsgstr \"Photos en cours\"\n")));
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.Path());
    // wxTranslations::Set takes ownership, so this object is freed by the Set(nullptr) below,
    // which also keeps the French catalog out of later tests.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltSmall")));
    progress->SetMessage(wxS("Resizing photos"));
    EXPECT_EQ(progress->GetMessageText(), wxS("Photos en cours"));
    wxTranslations::Set(nullptr);
    progress->Destroy();
}

TEST_F(SmallWindowsGui, TheInformationDialogShowsItsTextReadOnly)
{
    auto* info = new DlgShowInfo(wxS("Details"), wxS("Advanced"), wxS("line 1\nline 2"), m_frame);
    auto* text = dynamic_cast<wxTextCtrl*>(info->FindWindowByName(wxS("text"), info));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), wxS("line 1\nline 2"));
    EXPECT_FALSE(text->IsEditable());
    EXPECT_NE(info->FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(info->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(info->GetSize(), wxSize(320, 400));
    info->Destroy();
}

TEST_F(SmallWindowsGui, KeywordsAreAddedOnceRemovedAndWrittenBackOnlyOnOK)
{
    wxArrayString keywords;
    keywords.Add(wxS("tag"));
    keywords.Add(wxS("sea"));
    std::unique_ptr<DlgEditKeywords> dialog(CreateKeywordsDialog());
    // The dialog writes through this pointer on OK, so the array is declared first and outlives
    // the dialog.
    dialog->SetKeywords(&keywords);
    const auto add = [&](const wxString& value) {
        dialog->GetField()->SetValue(value);
        wxCommandEvent click(wxEVT_BUTTON, DlgEditKeywords::ID_ADD);
        dialog->GetEventHandler()->ProcessEvent(click);
    };
    // Trailing blanks are dropped before the comparison, so "tag " clashes with "tag" and is
    // refused with a message.
    add(wxS("tag "));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("New value already exists"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
    // Blanks alone add nothing and raise no message: the count is still 1 until the removal below.
    // A leading blank and a different case both make a new value.
    add(wxS("   "));
    add(wxS(" tag"));
    add(wxS("Tag"));
    EXPECT_EQ(dialog->GetList()->GetStrings(), wxSplit(wxS("tag|sea| tag|Tag"), '|', 0));
    EXPECT_TRUE(dialog->GetField()->IsEmpty());

    wxCommandEvent remove(wxEVT_BUTTON, DlgEditKeywords::ID_REMOVE);
    dialog->GetEventHandler()->ProcessEvent(remove);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, wxS("No Item selected for Removal"));
    // Index 1 is "sea", so OK later writes back "tag", " tag" and "Tag".
    dialog->GetList()->SetSelection(1);
    dialog->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(keywords, wxSplit(wxS("tag|sea"), '|', 0)) << "nothing is written before OK";

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(keywords, wxSplit(wxS("tag| tag|Tag"), '|', 0));

    std::unique_ptr<DlgEditKeywords> unset(CreateKeywordsDialog());
    wxCommandEvent okWithout(wxEVT_BUTTON, wxID_OK);
    unset->GetEventHandler()->ProcessEvent(okWithout);  // no array: nothing to write
}
