// The rip dialog: every track checked when it opens, the playlist chosen new
// or existing, the refusals of OK, and a grid that neither sorts nor widens
// any column but Title.
#include "cd/nodes/DlgRipCD.h"

#include "cd/nodes/RipCDGrid.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ZoltNode.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/ui/ControlFixture.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// A library with the playlists of the test.
class PlaylistLibrary : public ZoltNode
{
public:
    explicit PlaylistLibrary(std::vector<wxString> playlists) : m_playlists(std::move(playlists))
    {
        AddKindBits(KIND_LIBRARY);
    }
    bool LoadPlaylists() override
    {
        m_next = 0;
        return !m_playlists.empty();
    }
    bool GetNextPlaylistName(wxString& name) override
    {
        if (m_next >= m_playlists.size())
            return false;
        name = m_playlists[m_next++];
        return true;
    }

private:
    std::vector<wxString> m_playlists;
    size_t m_next = 0;
};

class DlgRipCDGui : public test::ControlFixture
{
protected:
    DlgRipCDGui()
    {
        const int durations[] = {65, 0, 3700};
        const wxChar* titles[] = {wxS("Cold"), wxS("Amber"), wxS("Blue")};
        for (int i = 0; i < 3; ++i) {
            auto* song = new CISong(wxString::Format(wxS("file:///dev/sr0/Track%02d.cda"), i + 1));
            song->SetTitle(titles[i]);
            song->SetTrack(i + 1);
            song->SetDuration(durations[i]);
            song->SetChecked(i == 0);
            m_tracks.Add(song, false);
        }
    }

    void UseLibrary(std::vector<wxString> playlists) { m_nodes.AddNode(new PlaylistLibrary(std::move(playlists))); }

    DlgRipCD* Open()
    {
        auto* dialog = new DlgRipCD(m_frame, &m_tracks, &m_name);
        dialog->Show();
        EXPECT_TRUE(test::PumpUntil([&] { return dialog->IsShownOnScreen() && dialog->GetSize().x >= 600; }, 30000));
        return dialog;
    }

    static void Click(wxDialog* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->ProcessWindowEvent(click);
    }

    static wxRadioButton* Radio(wxDialog* dialog, int id)
    {
        return dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
    }

    test::ActiveEventLoop m_loop;
    test::RecordingUserInterface m_ui;
    NodeRegistry m_nodes;
    ContentList m_tracks;
    wxString m_name = wxS("Sea");
};

TEST_F(DlgRipCDGui, OpensWithEveryTrackCheckedAndTheProposedName)
{
    UseLibrary({wxS("Mix"), wxS("Party")});
    DlgRipCD* dialog = Open();
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 500));
    EXPECT_EQ(dialog->GetMinSize(), wxSize(400, 300));
    EXPECT_EQ(dialog->GetTitle(), wxS("Rip CD"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_tracks.GetItem(i)->IsChecked()) << i;
    auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(DlgRipCD::ID_PLAYLIST_NAME));
    auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(DlgRipCD::ID_PLAYLIST_CHOICE));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(name->GetValue(), wxS("Sea"));
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetStringSelection(), wxS("Mix"));
    ASSERT_NE(Radio(dialog, DlgRipCD::ID_NEW_PLAYLIST), nullptr);
    EXPECT_TRUE(Radio(dialog, DlgRipCD::ID_NEW_PLAYLIST)->GetValue());

    RipCDTable* table = static_cast<RipCDTable*>(dialog->GetGrid()->GetContentTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNumberCols(), 3);
    EXPECT_EQ(table->GetValue(0, 2), wxS("01:05"));
    EXPECT_EQ(table->GetValue(1, 2), wxString()) << "an unknown length shows nothing";
    EXPECT_EQ(table->GetValue(2, 2), wxS("01:01:40"));
    EXPECT_EQ(table->GetValue(1, 1), wxS("Amber"));
    EXPECT_TRUE(test::SaveScreenshot(dialog, wxS("rip_cd_dialog")));

    // The existing playlist chosen is what OK hands back.
    Radio(dialog, DlgRipCD::ID_EXISTING_PLAYLIST)->SetValue(true);
    choice->SetSelection(1);
    Click(dialog, DlgRipCD::ID_OK);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(m_name, wxS("Party"));
    dialog->Destroy();
}

TEST_F(DlgRipCDGui, OKRefusesNoTrackAndANamelessNewPlaylist)
{
    DlgRipCD* dialog = Open();
    m_tracks.SetAllChecked(false);
    Click(dialog, DlgRipCD::ID_OK);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("To rip you need to have at least one song selected. If you want to "
                                         "cancel, press \"Cancel\" button."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
    EXPECT_TRUE(dialog->IsShown());

    m_tracks.GetItem(2)->SetChecked(true);
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(DlgRipCD::ID_PLAYLIST_NAME))->ChangeValue(wxString());
    Click(dialog, DlgRipCD::ID_OK);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, wxS("Please enter the new playlist name for your ripped tracks"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(m_name, wxS("Sea"));

    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(DlgRipCD::ID_PLAYLIST_NAME))->ChangeValue(wxS("Waves"));
    Click(dialog, DlgRipCD::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(m_name, wxS("Waves"));
    EXPECT_FALSE(m_tracks.GetItem(0)->IsChecked()) << "the ticks stay as the user left them";
    dialog->Destroy();
}

TEST_F(DlgRipCDGui, AnExistingPlaylistOfAnEmptyLibraryGivesAnEmptyName)
{
    UseLibrary({});
    DlgRipCD* dialog = Open();
    ASSERT_NE(Radio(dialog, DlgRipCD::ID_EXISTING_PLAYLIST), nullptr);
    Radio(dialog, DlgRipCD::ID_EXISTING_PLAYLIST)->SetValue(true);
    Click(dialog, DlgRipCD::ID_OK);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(m_name, wxString());
    dialog->Destroy();
}

TEST_F(DlgRipCDGui, TheGridNeverSortsAndOnlyTitleWidens)
{
    DlgRipCD* dialog = Open();
    RipCDGrid* grid = dialog->GetGrid();
    grid->SortByColumn(1, true);
    EXPECT_EQ(m_tracks.GetItem(0)->GetTitle(), wxS("Cold"));
    EXPECT_EQ(m_tracks.GetItem(1)->GetTitle(), wxS("Amber"));

    const int check = grid->GetColSize(0);
    const int title = grid->GetColSize(1);
    const int duration = grid->GetColSize(2);
    dialog->SetSize(wxSize(900, 500));
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetColSize(1) > title; }, 30000));
    EXPECT_EQ(grid->GetColSize(0), check);
    EXPECT_EQ(grid->GetColSize(2), duration);
    int total = 0;
    for (int col = 0; col < 3; ++col)
        total += grid->GetColSize(col);
    EXPECT_GE(total, grid->GetGridWindow()->GetClientSize().x);

    // Smaller than its least it does not get.
    dialog->SetSize(wxSize(200, 100));
    EXPECT_GE(dialog->GetSize().x, 400);
    EXPECT_GE(dialog->GetSize().y, 300);
    dialog->Destroy();
}

} // namespace
