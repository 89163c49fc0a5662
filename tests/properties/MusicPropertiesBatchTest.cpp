// The "Song properties" window over a batch lookup's album rows, as the main
// frame hands it in: reviewing an album song by song, copying tags after the
// preferences question, closing while the lookup thread still runs, and
// Escape on the rows. The songs are copies of the fixture in the library; a
// recognition client that answers itself stands in for the service.

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/SingleFingerprintManager.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/properties/CountingSongLookup.h"
#include "tests/properties/PropertiesFixture.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <memory>

namespace {

using test::CountingPanel;
using Field = SingleFingerprintManager::Field;
using Label = SingleFingerprintManager::ResultLabel;

class MusicPropertiesBatchGui : public test::PropertiesWindowFixture<MusicProperties>
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        WritePicture(wxS("btn_fp_expand.png"), 24, 24, *wxLIGHT_GREY);
        WritePicture(wxS("blank_amg_album_group.png"), 90, 90, *wxBLUE);
        WritePicture(wxS("blank_amg_album.png"), 100, 100, *wxRED);
        m_parent->Bind(wxEVT_ITEM_TAGS_CHANGED, [this](wxCommandEvent& event) { m_closeCodes.push_back(event.GetInt()); });
        m_parent->Bind(wxEVT_CONTENT_LIST_UPDATED, [this](wxCommandEvent& event) { m_updates.push_back(event.GetInt()); });
        // The main frame's part: the thread's reports go to the window.
        m_parent->Bind(wxEVT_MANUAL_TAG_LOOKUP_RESULTS, [this](wxCommandEvent& event) {
            if (m_window && m_showResults)
                m_window->ShowResults(event.GetInt());
        });
        m_parent->Bind(wxEVT_MANUAL_TAG_LOOKUP_DONE, [this](wxCommandEvent&) {
            m_lookupEnded = true;
            if (m_window)
                m_window->OnLookupFinished();
        });
        // Two songs found on album "Found A", one on "Found B".
        for (const char* name : {"A_1.mp3", "A_2.mp3", "B_1.mp3"})
            m_paths.push_back(AddSong(wxString::FromUTF8(name)));
    }

    void TearDown() override
    {
        DeleteWindow();
        m_panel.reset();
        PropertiesFixture::TearDown();
    }

    // The batch panel over every song with the main frame's progress panel,
    // and the window built on it.
    CountingPanel& Panel()
    {
        m_panel = std::make_unique<CountingPanel>(m_parent, &m_progress);
        m_panel->SetItems(Items(3, true), true);
        m_panel->counting->albumOf = [](const wxString& path) {
            return wxS("Found ") + path.AfterLast(wxS('/')).BeforeFirst(wxS('_'));
        };
        return *m_panel;
    }

    MusicProperties* OpenWindow()
    {
        auto* window = new MusicProperties(m_panel->GetEditedItems(), m_parent, false, true, m_panel.get());
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window;
    }

    // Every song looked up as one batch and shown, as the thread and the
    // main frame would.
    void ShowEveryResult()
    {
        std::vector<wxString> paths;
        ContentList* edited = m_panel->GetEditedItems();
        for (int i = 0; i < edited->GetCount(); ++i)
            paths.push_back(edited->GetItem(i)->GetPath());
        ASSERT_TRUE(m_panel->counting->LookupSongs(paths, 0, 0, nullptr, false, true));
        m_window->ShowResults(edited->GetCount());
    }

    int RowOf(const wxString& album) const
    {
        for (int row = 0; row < m_panel->GetRowCount(); ++row)
            if (m_panel->GetMatchText(row, MultiFingerprintManager::MATCH_ALBUM) == album)
                return row;
        return -1;
    }

    // Chooses entry of the row's choice as the user would.
    void Choose(int row, int entry)
    {
        XMLChoice* choice = m_panel->GetTrackChoice(row);
        choice->SetSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        chosen.SetInt(entry);
        choice->GetEventHandler()->ProcessEvent(chosen);
    }

    // Ends the preferences dialog with code once it runs modally.
    void AnswerPreferences(int code)
    {
        m_window->CallAfter([code] {
            if (auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(MusicPreferences::ID_DIALOG)))
                dialog->EndModal(code);
        });
    }

    wxString EditedAlbum(int index) const
    {
        return static_cast<CISong*>(m_panel->GetEditedItems()->GetItem(index))->GetAlbum();
    }

    bool PreviousEnabled() const { return m_window->FindWindow(MusicProperties::ID_PREVIOUS_SONG)->IsEnabled(); }
    bool NextEnabled() const { return m_window->FindWindow(MusicProperties::ID_NEXT_SONG)->IsEnabled(); }

    ThreadRegistry m_threads;
    ProgressCallback m_progress;
    std::vector<wxString> m_paths;
    std::unique_ptr<CountingPanel> m_panel;
    std::vector<int> m_closeCodes;
    std::vector<int> m_updates;
    bool m_lookupEnded = false;
    bool m_showResults = true;
};

TEST_F(MusicPropertiesBatchGui, AnAlbumIsReviewedSongBySongWithEachSongsOwnResult)
{
    Panel();
    MusicProperties* window = OpenWindow();
    EXPECT_EQ(window->GetSize(), wxSize(900, 520));
    EXPECT_EQ(window->GetActivePanel(), static_cast<PropertiesManagerBase*>(m_panel.get()));
    ShowEveryResult();
    const int row = RowOf(wxS("Found A"));
    ASSERT_GE(row, 0);
    EXPECT_FALSE(window->FindWindow(MusicProperties::ID_PREVIOUS_SONG)->IsShown());
    test::SaveScreenshot(window, wxS("song_properties_album_rows.png"));

    // The album's first song, with its own result.
    Choose(row, 1);
    Press(MultiFingerprintManager::ID_REVIEW + row);
    ASSERT_EQ(window->GetReviewedAlbum(), row);
    SingleFingerprintManager* single = window->GetSinglePanel();
    EXPECT_EQ(window->GetActivePanel(), static_cast<PropertiesManagerBase*>(single));
    EXPECT_TRUE(single->GetPanel()->IsShown());
    EXPECT_FALSE(m_panel->GetPanel()->IsShown());
    EXPECT_EQ(single->GetResultText(Label::RESULT_TITLE), wxS("Found A_1"));
    EXPECT_FALSE(PreviousEnabled());
    EXPECT_TRUE(NextEnabled());
    test::SaveScreenshot(window, wxS("song_properties_review.png"));

    // Next keeps the edited title in that song's working copy and shows the
    // next song with its result.
    const wxString first = single->GetCurrentSong()->GetPath();
    single->GetField(Field::FIELD_TITLE)->SetValue(wxS("Edited Title"));
    Press(MusicProperties::ID_NEXT_SONG);
    EXPECT_EQ(static_cast<CISong*>(m_panel->GetEditedItems()->FindByPath(first))->GetTitle(), wxS("Edited Title"));
    EXPECT_NE(single->GetCurrentSong()->GetPath(), first);
    EXPECT_EQ(single->GetResultText(Label::RESULT_TITLE), wxS("Found A_2"));
    EXPECT_TRUE(PreviousEnabled());
    EXPECT_FALSE(NextEnabled());

    // Cancel goes back to the album rows; so does OK, which also keeps.
    Press(wxID_CANCEL);
    EXPECT_EQ(window->GetReviewedAlbum(), -1);
    EXPECT_EQ(window->GetActivePanel(), static_cast<PropertiesManagerBase*>(m_panel.get()));
    EXPECT_TRUE(m_panel->GetPanel()->IsShown());
    EXPECT_FALSE(window->FindWindow(MusicProperties::ID_PREVIOUS_SONG)->IsShown());
    ASSERT_TRUE(m_window);
    Choose(row, 2);
    Press(MultiFingerprintManager::ID_REVIEW + row);
    ASSERT_EQ(window->GetReviewedAlbum(), row);
    EXPECT_EQ(single->GetResultText(Label::RESULT_TITLE), wxS("Found A_2"));
    Press(wxID_OK);
    EXPECT_EQ(window->GetReviewedAlbum(), -1);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(m_closeCodes.empty());

    // OK on the rows saves, tells the parent and closes with 1.
    Press(wxID_OK);
    ASSERT_TRUE(WindowGone(20000));
    test::PumpUntil([this] { return !m_closeCodes.empty(); }, 5000);
    EXPECT_EQ(m_updates, std::vector<int>{3});
    EXPECT_EQ(m_closeCodes, std::vector<int>{1});
    EXPECT_EQ(Probe(first, wxS("title")), wxS("Edited Title"));
}

// Escape pressed for real in a field of the album rows, made once the
// window was up, closes the window as Cancel does: nothing is written.
TEST_F(MusicPropertiesBatchGui, EscapeOnTheAlbumRowsClosesAsCancel)
{
    Panel();
    MusicProperties* window = OpenWindow();
    ShowEveryResult();
    const int row = RowOf(wxS("Found A"));
    ASSERT_GE(row, 0);
    Choose(row, 1);
    wxWindow* field = m_panel->GetAlbumField(row);
    ASSERT_TRUE(field->IsEnabled());
    const wxString album = Probe(m_paths[0], wxS("album"));
    window->Raise();
    ASSERT_TRUE(test::PumpUntil([window, field] {
        if (!field->HasFocus())
            field->SetFocus();
        return window->IsActive() && field->HasFocus();
    }));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(WindowGone(5000));
    EXPECT_TRUE(m_updates.empty());
    EXPECT_EQ(Probe(m_paths[0], wxS("album")), album);
}

TEST_F(MusicPropertiesBatchGui, CopyingTagsAsksThePreferencesUnlessTheyAreKept)
{
    Panel();
    OpenWindow();
    ShowEveryResult();
    const int rowA = RowOf(wxS("Found A"));
    const int rowB = RowOf(wxS("Found B"));
    ASSERT_GE(rowA, 0);
    ASSERT_GE(rowB, 0);
    const wxString before = EditedAlbum(2);

    // Asked, and cancelled: nothing is copied.
    m_config->Write(wxS("/MusicPreferences/SetAsDefault"), false);
    AnswerPreferences(wxID_CANCEL);
    Press(MultiFingerprintManager::ID_COPY_TAGS + rowB);
    EXPECT_EQ(EditedAlbum(2), before);
    AnswerPreferences(wxID_CANCEL);
    Press(MultiFingerprintManager::ID_APPLY_ALL);
    EXPECT_EQ(EditedAlbum(2), before);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_panel->GetEditedItems()->GetItem(i)->IsChecked()) << i;

    // Kept as the default, replacing every tag: copied at once.
    m_config->Write(wxS("/MusicPreferences/SetAsDefault"), true);
    m_config->Write(wxS("/MusicPreferences/ApplyAllConservative"), false);
    Press(MultiFingerprintManager::ID_COPY_TAGS + rowB);
    EXPECT_EQ(EditedAlbum(2), wxS("Found B"));
    EXPECT_NE(EditedAlbum(0), wxS("Found A"));
    Press(MultiFingerprintManager::ID_APPLY_ALL);
    EXPECT_EQ(EditedAlbum(0), wxS("Found A"));
    EXPECT_EQ(EditedAlbum(1), wxS("Found A"));
}

TEST_F(MusicPropertiesBatchGui, ClosingDuringTheLookupAsksAndWaitsForTheThread)
{
    // Two batches (an album's songs stay together); the first is found and
    // never shown, so the thread waits before the second.
    m_config->Write(wxS("/BatchTagValue"), 1);
    m_showResults = false;
    Panel();
    m_panel->StartLookup();
    ASSERT_TRUE(test::PumpUntil([this] { return m_panel->counting->Calls().size() == 1; }, 20000));
    MusicProperties* window = OpenWindow();
    ASSERT_TRUE(m_panel->IsLookupRunning());

    // No keeps the window and the lookup.
    m_ui.messageReply = wxNO;
    window->Close();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Tag cleaning is still in progress. Are you sure you want to close this "
                                         "window and stop the tag cleaning?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Confirm Exit"));
    EXPECT_TRUE(m_window);
    EXPECT_EQ(window->GetResultCode(), -1);

    // Yes stops it; the window waits for the thread's end, and a second
    // close meanwhile does nothing.
    m_ui.messageReply = wxYES;
    m_lookupEnded = false;
    window->Close();
    EXPECT_EQ(m_ui.messages.size(), 2u);
    EXPECT_TRUE(m_window);
    EXPECT_EQ(window->GetResultCode(), 2);
    window->Close();
    EXPECT_EQ(m_ui.messages.size(), 2u);
    ASSERT_TRUE(WindowGone(20000));
    EXPECT_TRUE(m_lookupEnded);
    test::PumpUntil([this] { return !m_closeCodes.empty(); }, 5000);
    EXPECT_EQ(m_closeCodes, std::vector<int>{0});
}

} // namespace
