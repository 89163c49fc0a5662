// The two tag-cleaning preference dialogs: the search language and the
// AutoClean choice, what OK stores and what Cancel leaves.

#include "properties/MusicPreferences.h"
#include "properties/RoviSearchPrefs.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/ui/SkinFixture.h"
#include "ui/AppState.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <functional>

namespace {

// Two-letter codes are packed with the first letter in the high byte. "en" is 0x65 and 0x6E, so
// 0x656E or 25966; "ja" is 0x6A61 and "ko" is 0x6B6F.
const int kEnglish = ('e' << 8) | 'n';
const int kJapanese = ('j' << 8) | 'a';
const int kKorean = ('k' << 8) | 'o';

// Each test gets a nearly empty skin and a shown frame as the dialogs' parent. A test seeds
// m_state, opens a dialog on the stack, drives it from inside its modal loop, and then reads
// m_state and the configuration.
class TagPreferencesGui : public test::SkinFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkin(wxS("<Skin><Dialogs/><PhotoWizard/></Skin>")));
        m_top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
        m_top->Show();
    }

    void TearDown() override { m_top->Destroy(); }

    // Runs the dialog modally; act runs inside the modal loop and ends it.
    static int RunModal(wxDialog& dialog, const std::function<void()>& act)
    {
        // The call is only queued here and runs once ShowModal dispatches events, when the dialog
        // is already on the screen. act must end the dialog, or ShowModal never returns and the
        // test hangs.
        dialog.CallAfter(act);
        return dialog.ShowModal();
    }

    // Sends the button event straight to the window's handlers, so no real mouse, focus or button
    // position is involved. ProcessEvent returns after the handlers have run.
    static void Click(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(click);
    }

    test::ActiveEventLoop m_loop;
    AppState m_state;
    wxFrame* m_top = nullptr;
};

TEST_F(TagPreferencesGui, TheStoredLanguageIsSelectedAndOKStoresTheChoice)
{
    struct Case
    {
        int stored;
        const char* selected;
    };
    // 0x7878 is "xx", which is none of the languages tested here; the list must then fall back to
    // English rather than show no selection.
    for (const Case& c : {Case{kJapanese, "Japanese"}, Case{0x7878, "English"}, Case{kKorean, "Korean"}}) {
        m_state.SetSearchLanguage(c.stored);
        RoviSearchPrefs dialog(m_top, wxID_ANY);
        EXPECT_EQ(dialog.GetTitle(), wxS("Tag cleaning preferences"));
        EXPECT_EQ(dialog.GetLanguageList()->GetStringSelection(), wxString::FromUTF8(c.selected));
        RunModal(dialog, [&dialog] { Click(&dialog, wxID_CANCEL); });
    }

    m_state.SetSearchLanguage(kEnglish);
    RoviSearchPrefs dialog(m_top, wxID_ANY);
    EXPECT_GE(dialog.GetMinSize().GetWidth(), 350);
    EXPECT_GE(dialog.GetMinSize().GetHeight(), 350);
    // Asks for less than the minimum on purpose: 100x100 must be held at 350 or more each way.
    dialog.SetSize(wxSize(100, 100));
    EXPECT_GE(dialog.GetSize().GetWidth(), 350);
    EXPECT_GE(dialog.GetSize().GetHeight(), 350);
    const int result = RunModal(dialog, [&dialog] {
        test::SaveScreenshot(&dialog, wxS("search_preferences.png"));
        dialog.GetLanguageList()->SetStringSelection(wxS("Korean"));
        Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_state.GetSearchLanguage(), kKorean);
    // The default of 0 differs from the Korean code, so a missing entry fails the check instead of
    // passing unnoticed.
    EXPECT_EQ(m_config->ReadLong(wxS("/SearchLanguage"), 0), kKorean);
}

TEST_F(TagPreferencesGui, CancelChangesNoLanguage)
{
    m_state.SetSearchLanguage(kJapanese);
    RoviSearchPrefs dialog(m_top, wxID_ANY);
    const int result = RunModal(dialog, [&dialog] {
        dialog.GetLanguageList()->SetStringSelection(wxS("Korean"));
        Click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(m_state.GetSearchLanguage(), kJapanese);
    // SetSearchLanguage above changed only the state in memory, so any entry found here would have
    // been written by the cancelled dialog.
    EXPECT_FALSE(m_config->HasEntry(wxS("/SearchLanguage")));
}

TEST_F(TagPreferencesGui, TheDialogIsCreatedByItsClassName)
{
    for (const char* name : {"RoviSearchPrefs", "MusicPreferences"}) {
        // Looks the class up by name in the wxWidgets class table and builds it with its default
        // constructor; the result is null for a name that is not registered. No window is created,
        // so a plain delete is enough.
        wxObject* object = wxCreateDynamicObject(wxString::FromUTF8(name));
        ASSERT_NE(object, nullptr) << name;
        delete object;
    }
}

TEST_F(TagPreferencesGui, AutoCleanIsConservativeAtFirstAndOKStoresTheChoice)
{
    {
        // The inner block destroys this dialog before the configuration is read, so the dialogs
        // opened further down must get their state from what was stored.
        MusicPreferences dialog(m_top, MusicPreferences::ID_DIALOG, wxS("Tag cleaning preferences"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        EXPECT_TRUE(dialog.GetConservativeChoice()->GetValue());
        EXPECT_FALSE(dialog.GetBoldChoice()->GetValue());
        EXPECT_FALSE(dialog.GetSaveAsDefault()->GetValue());
        const int result = RunModal(dialog, [&dialog] {
            test::SaveScreenshot(&dialog, wxS("autoclean_preferences.png"));
            dialog.GetBoldChoice()->SetValue(true);
            dialog.GetSaveAsDefault()->SetValue(true);
            Click(&dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
    }
    // Both defaults are the opposite of the value expected, so an entry that OK failed to write
    // shows up as a failure.
    EXPECT_FALSE(m_config->ReadBool(wxS("/MusicPreferences/ApplyAllConservative"), true));
    EXPECT_TRUE(m_config->ReadBool(wxS("/MusicPreferences/SetAsDefault"), false));

    // The stored choice is shown again; Cancel and the close box keep it.
    for (bool closeBox : {false, true}) {
        MusicPreferences dialog(m_top, MusicPreferences::ID_DIALOG, wxS("Tag cleaning preferences"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        EXPECT_TRUE(dialog.GetBoldChoice()->GetValue());
        EXPECT_TRUE(dialog.GetSaveAsDefault()->GetValue());
        const int result = RunModal(dialog, [&dialog, closeBox] {
            // Both controls are turned away from the stored values first. If cancelling or closing
            // stored anything, the two reads below would see Conservative and an unset default.
            dialog.GetConservativeChoice()->SetValue(true);
            dialog.GetSaveAsDefault()->SetValue(false);
            if (closeBox)
                dialog.Close();
            else
                Click(&dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_FALSE(m_config->ReadBool(wxS("/MusicPreferences/ApplyAllConservative"), true));
        EXPECT_TRUE(m_config->ReadBool(wxS("/MusicPreferences/SetAsDefault"), false));
    }
}

} // namespace
