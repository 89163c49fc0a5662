// The batch panel's album rows in a window, over songs looked up by a
// recognition client that answers itself: what each row shows, how its
// choice steers the album field and "Review", copying a row's tags, and the
// rows added batch by batch.

#include "core/CISong.h"
#include "core/ContentList.h"
#include "platform/X11Window.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/properties/CountingSongLookup.h"
#include "tests/properties/PropertiesFixture.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Match = MultiFingerprintManager::MatchValue;
using test::CountingPanel;

class MultiFingerprintManagerGui : public test::PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        WritePicture(wxS("btn_fp_expand.png"), 24, 24, *wxLIGHT_GREY);
        // Four button states side by side.
        WritePicture(wxS("amg_fp_btn_applyall.png"), 400, 24, *wxLIGHT_GREY);
        WritePicture(wxS("blank_amg_album_group.png"), 90, 90, *wxBLUE);
        m_window = new wxFrame(m_parent, wxID_ANY, wxS("Song properties"), wxDefaultPosition, wxSize(900, 600));
        m_window->SetSizer(new wxBoxSizer(wxVERTICAL));
    }

    void TearDown() override
    {
        m_panel.reset();
        m_window->Destroy();
        PropertiesFixture::TearDown();
    }

    // An ownerless song; its file name's part before the first '_' names
    // the album it is found on ("x": none).
    void AddSong(const wxString& name, const wxString& title, const wxString& album, bool cleaned = false)
    {
        auto* song = new CISong(wxS("/music/") + name + wxS(".mp3"));
        song->SetTitle(title);
        song->SetAlbum(album.wc_str());
        song->SetTagsCleaned(cleaned);
        song->SetSelected(true);
        m_songs.Append(song, false);
    }

    CountingPanel& Panel()
    {
        m_panel = std::make_unique<CountingPanel>(m_window, nullptr);
        m_panel->SetItems(&m_songs, false);
        m_panel->CreateControls();
        m_panel->counting->albumOf = [](const wxString& path) {
            const wxString key = path.AfterLast(wxS('/')).BeforeFirst(wxS('_'));
            return key == wxS("x") ? wxString() : wxS("Found ") + key;
        };
        m_window->Show();
        return *m_panel;
    }

    // Looks up the edited songs from first to end as one batch and shows it,
    // as the manual thread and the main frame would.
    void ShowBatch(int first, int end)
    {
        std::vector<wxString> paths;
        for (int i = first; i < end; ++i)
            paths.push_back(m_panel->GetEditedItems()->GetItem(i)->GetPath());
        ASSERT_TRUE(m_panel->counting->LookupSongs(paths, 0, first, nullptr, false, first == 0));
        m_panel->ShowResults(end);
    }

    std::vector<wxString> Entries(int row) const
    {
        std::vector<wxString> entries;
        for (const wxString& entry : m_panel->GetTrackChoice(row)->GetStrings())
            entries.push_back(entry);
        return entries;
    }

    // Chooses entry in the row's choice as the user would.
    void Choose(int row, int entry)
    {
        m_panel->GetTrackChoice(row)->SetSelection(entry);
        m_panel->UpdateAlbumRow(row, wxString());
    }

    static bool HasLabel(wxWindow* window, const wxString& label)
    {
        if (window->GetLabel() == label)
            return true;
        for (wxWindow* child : window->GetChildren())
            if (HasLabel(child, label))
                return true;
        return false;
    }

    wxFrame* m_window = nullptr;
    ContentList m_songs;
    std::unique_ptr<CountingPanel> m_panel;
};

TEST_F(MultiFingerprintManagerGui, OneRowPerAlbumGroup)
{
    AddSong(wxS("A_1"), wxS("First"), wxS("Old"), true);
    AddSong(wxS("A_2"), wxString(), wxS("Other"));
    AddSong(wxS("B_1"), wxS("Alone"), wxS("Solo"));
    AddSong(wxS("x_1"), wxS("Lost"), wxString());
    AddSong(wxS("x_2"), wxS("Lost too"), wxString());
    CountingPanel& panel = Panel();
    ShowBatch(0, 5);
    ASSERT_EQ(3, panel.GetRowCount());
    EXPECT_EQ(3, static_cast<int>(panel.GetLookup()->GetAlbumGroups().size()));
    EXPECT_EQ(wxS("Clean multiple tracks (5 of 5)"), m_window->GetTitle());
    EXPECT_TRUE(panel.GetApplyAllButton()->IsShown());

    // An album of two songs: "All" chosen, the songs named (a title, else
    // the file name), the cleaned one marked; the albums differ.
    EXPECT_EQ((std::vector<wxString>{wxS("All"), wxS("First (cleaned)"), wxS("A_2")}), Entries(0));
    EXPECT_EQ(0, panel.GetTrackChoice(0)->GetSelection());
    EXPECT_EQ(wxS("2 Songs (1 cleaned)"), panel.GetSongCountText(0));
    EXPECT_EQ(wxS("<Unknown album>"), panel.GetAlbumField(0)->GetValue());
    EXPECT_FALSE(panel.GetAlbumField(0)->IsEnabled());
    EXPECT_FALSE(panel.GetReviewButton(0)->IsEnabled());
    EXPECT_EQ(wxS("Found A"), panel.GetMatchText(0, Match::MATCH_ALBUM));
    EXPECT_EQ(wxS("Found Band"), panel.GetMatchText(0, Match::MATCH_ARTIST));
    EXPECT_EQ(wxS("2001"), panel.GetMatchText(0, Match::MATCH_YEAR));
    EXPECT_EQ(wxS("(multiple tracks)"), panel.GetMatchText(0, Match::MATCH_TRACK));

    // One song: chosen in a disabled choice, "Review" enabled, its found title.
    EXPECT_EQ(1, panel.GetTrackChoice(1)->GetSelection());
    EXPECT_FALSE(panel.GetTrackChoice(1)->IsEnabled());
    EXPECT_TRUE(panel.GetReviewButton(1)->IsEnabled());
    EXPECT_EQ(wxS("Found B_1"), panel.GetMatchText(1, Match::MATCH_TRACK));
    EXPECT_EQ(wxS("Solo"), panel.GetAlbumField(1)->GetValue());
    EXPECT_EQ(wxS("1 Songs"), panel.GetSongCountText(1));

    // The unrecognised songs: "No Results" and nothing to copy.
    EXPECT_TRUE(panel.IsNoTagsRow(2));
    EXPECT_FALSE(panel.GetCopyButton(2));
    EXPECT_TRUE(panel.GetCopyButton(0));
    EXPECT_TRUE(HasLabel(panel.GetPanel(), wxS("No Results")));
    EXPECT_EQ(wxS("<Unknown album>"), panel.GetAlbumField(2)->GetValue());

    // The row ids carry the row.
    EXPECT_EQ(MultiFingerprintManager::ID_TRACK_CHOICE + 2, panel.GetTrackChoice(2)->GetId());
    EXPECT_EQ(MultiFingerprintManager::ID_REVIEW + 1, panel.GetReviewButton(1)->GetId());
    EXPECT_EQ(MultiFingerprintManager::ID_COPY_TAGS + 0, panel.GetCopyButton(0)->GetId());
    EXPECT_EQ(MultiFingerprintManager::ID_ALBUM_FIELD + 2, panel.GetAlbumField(2)->GetId());
}

// Songs too short to be looked up say so in their row; the songs not found
// keep "No Results".
TEST_F(MultiFingerprintManagerGui, SongsTooShortSayWhyTheyFoundNothing)
{
    AddSong(wxS("A_1"), wxS("First"), wxS("Old"));
    AddSong(wxS("x_1"), wxS("Lost"), wxString());
    AddSong(wxS("x_short"), wxS("Jingle"), wxString());
    CountingPanel& panel = Panel();
    panel.counting->tooShortOf = [](const wxString& path) { return path.EndsWith(wxS("_short.mp3")); };
    ShowBatch(0, 3);
    ASSERT_EQ(3, panel.GetRowCount());
    EXPECT_TRUE(panel.IsNoTagsRow(1));
    EXPECT_TRUE(panel.IsNoTagsRow(2));
    EXPECT_FALSE(panel.GetCopyButton(2));
    EXPECT_TRUE(HasLabel(panel.GetPanel(), wxS("No Results")));
    EXPECT_TRUE(HasLabel(panel.GetPanel(), wxS("Too short to identify: under 20 seconds of music")));
}

TEST_F(MultiFingerprintManagerGui, TheChoiceSteersTheAlbumFieldAndReview)
{
    AddSong(wxS("A_1"), wxS("First"), wxS("Old"));
    AddSong(wxS("A_2"), wxS("Second"), wxS("Other"));
    CountingPanel& panel = Panel();
    ShowBatch(0, 2);
    EXPECT_FALSE(panel.GetApplyAllButton()->IsShown());

    Choose(0, 2);
    EXPECT_TRUE(panel.GetAlbumField(0)->IsEnabled());
    EXPECT_TRUE(panel.GetReviewButton(0)->IsEnabled());
    EXPECT_EQ(wxS("Other"), panel.GetAlbumField(0)->GetValue());
    EXPECT_EQ(wxS("Found A_2"), panel.GetMatchText(0, Match::MATCH_TRACK));
    EXPECT_EQ(1, panel.GetEditedItems()->GetCurrent());
    EXPECT_EQ(wxS("Second"), panel.GetChoiceItem(0)->GetTitle());
    ASSERT_TRUE(panel.GetChosenResult(0));
    EXPECT_EQ(1, panel.GetChosenResult(0)->batchIndex);

    ContentList tracks;
    tracks.SetOwnsItems(false);
    EXPECT_TRUE(panel.CollectAlbumTracks(0, &tracks));
    ASSERT_EQ(2, tracks.GetCount());
    EXPECT_EQ(wxS("First"), tracks.GetItem(0)->GetTitle());
    EXPECT_EQ(1, tracks.GetCurrent());
    EXPECT_FALSE(panel.CollectAlbumTracks(0, nullptr));

    // Back to "All" after a review.
    panel.SelectChoiceTrack(0, -1);
    panel.UpdateAlbumRow(0, wxString());
    EXPECT_EQ(wxS("<Unknown album>"), panel.GetAlbumField(0)->GetValue());
    EXPECT_FALSE(panel.GetReviewButton(0)->IsEnabled());
    EXPECT_FALSE(panel.GetChoiceItem(0));
    EXPECT_FALSE(panel.GetChosenResult(0));
    panel.SelectChoiceTrack(0, 5);
    EXPECT_EQ(0, panel.GetTrackChoice(0)->GetSelection());
}

TEST_F(MultiFingerprintManagerGui, CopyingARowAppliesItsSongs)
{
    AddSong(wxS("A_1"), wxS("First"), wxString());
    AddSong(wxS("A_2"), wxS("Second"), wxString());
    AddSong(wxS("B_1"), wxS("Third"), wxString());
    AddSong(wxS("B_2"), wxS("Fourth"), wxString());
    CountingPanel& panel = Panel();
    ShowBatch(0, 4);
    ASSERT_EQ(2, panel.GetRowCount());

    // "All": every song of the album.
    panel.ApplyAlbum(0, true);
    EXPECT_EQ(wxS("2 Songs (2 cleaned)"), panel.GetSongCountText(0));
    EXPECT_EQ(wxS("Found A"), panel.GetAlbumField(0)->GetValue());
    EXPECT_TRUE(panel.IsModified());

    // One song: only that one, and it stays chosen.
    Choose(1, 2);
    panel.ApplyAlbum(1, true);
    EXPECT_EQ(2, panel.GetTrackChoice(1)->GetSelection());
    EXPECT_EQ(wxS("Found B"), panel.GetAlbumField(1)->GetValue());
    EXPECT_TRUE(panel.GetAlbumField(1)->IsEnabled());
    EXPECT_EQ(wxS("2 Songs (1 cleaned)"), panel.GetSongCountText(1));
    EXPECT_EQ((std::vector<wxString>{wxS("All"), wxS("Third"), wxS("Fourth (cleaned)")}), Entries(1));

    // Every row as its choice stands: all of A, the one song of B.
    panel.ApplyAll(false);
    EXPECT_EQ(wxS("2 Songs (1 cleaned)"), panel.GetSongCountText(1));
    // Bold this time: the titles are overwritten. The copies carry the
    // tags; the caller's songs get them on saving.
    EXPECT_EQ(wxS("Found A_1"), panel.GetEditedItems()->GetItem(0)->GetTitle());
    EXPECT_EQ(wxS("Third"), panel.GetEditedItems()->GetItem(2)->GetTitle());
    EXPECT_EQ(wxS("First"), m_songs.GetItem(0)->GetTitle());
}

TEST_F(MultiFingerprintManagerGui, RowsComeBatchByBatch)
{
    for (int i = 0; i < 120; ++i)
        AddSong(wxString::Format(wxS("%c_%d"), i < 50 ? 'A' : 'B', i), wxString::Format(wxS("Song %d"), i),
                wxString());
    CountingPanel& panel = Panel();
    ShowBatch(0, 50);
    EXPECT_EQ(1, panel.GetRowCount());
    EXPECT_FALSE(panel.GetApplyAllButton()->IsShown());
    EXPECT_EQ(wxS("Clean multiple tracks (50 of 120)"), m_window->GetTitle());
    EXPECT_EQ(wxS("50 Songs"), panel.GetSongCountText(0));

    // A failed batch changes nothing.
    panel.ShowResults(0);
    EXPECT_EQ(1, panel.GetRowCount());

    ShowBatch(50, 120);
    EXPECT_EQ(2, panel.GetRowCount());
    EXPECT_EQ(1, panel.GetRowsShown());
    EXPECT_TRUE(panel.GetApplyAllButton()->IsShown());
    EXPECT_EQ(wxS("Clean multiple tracks (120 of 120)"), m_window->GetTitle());
    EXPECT_EQ(wxS("70 Songs"), panel.GetSongCountText(1));
    // The choice's entries stand for the group's songs.
    Choose(1, 1);
    EXPECT_EQ(wxS("Song 50"), panel.GetChoiceItem(1)->GetTitle());
}

TEST_F(MultiFingerprintManagerGui, RowsShowTheirAlbumCovers)
{
    AddSong(wxS("A_1"), wxS("First"), wxString());
    AddSong(wxS("A_2"), wxS("Second"), wxString());
    AddSong(wxS("B_1"), wxS("Third"), wxString());
    CountingPanel& panel = Panel();
    panel.counting->cover = wxImage(120, 120);
    panel.counting->cover.SetRGB(wxRect(0, 0, 120, 120), 200, 40, 40);
    ShowBatch(0, 3);
    ASSERT_EQ(2, panel.GetRowCount());
    EXPECT_TRUE(panel.IsCoverFetched());
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(panel.GetCover(row)->GetBitmap().IsOk());
        EXPECT_EQ(wxSize(60, 60), panel.GetCover(row)->GetBitmap().GetSize());
    }
    // The display shows the cover where the row has it once the moves of
    // the laid-out rows have reached it.
    wxImage shot;
    EXPECT_TRUE(test::PumpUntil(
        [&] {
            if (!test::RepaintOnScreen(m_window))
                return false;
            shot = test::CaptureScreen(panel.GetCover(1)->GetScreenRect());
            return shot.IsOk() && shot.GetRed(30, 30) == 200 && shot.GetGreen(30, 30) == 40;
        },
        30000));
    // The halves of a row line up across the columns.
    for (int row = 0; row < 2; ++row) {
        const wxRect left = panel.GetTrackChoice(row)->GetParent()->GetRect();
        const wxRect right = panel.GetCover(row)->GetParent()->GetRect();
        EXPECT_EQ(left.GetTop(), right.GetTop());
        EXPECT_EQ(left.GetHeight(), right.GetHeight());
    }
    test::SaveScreenshot(m_window, wxS("batch_tag_cleaning_two_rows.png"));
}

// The X server turns the wheel one notch down over the middle of the window,
// as a user's mouse does.
void TurnWheelDownOver(wxWindow* window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const wxPoint at = window->GetScreenPosition() + window->GetSize() / 2;
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 5, True, CurrentTime);
    XTestFakeButtonEvent(display, 5, False, CurrentTime);
    XCloseDisplay(display);
}

TEST_F(MultiFingerprintManagerGui, TheWheelOverAClosedChoiceScrollsTheRows)
{
    // More albums of two songs than the window shows.
    for (char album = 'A'; album <= 'H'; ++album)
        for (const wxChar* song : {wxS("_1"), wxS("_2")})
            AddSong(wxString(album) + song, wxString(album) + song, wxS("Old"));
    CountingPanel& panel = Panel();
    ShowBatch(0, 16);
    ASSERT_EQ(8, panel.GetRowCount());
    m_window->SetSize(wxSize(900, 300));
    m_window->Layout();
    auto* rows = wxDynamicCast(panel.GetPanel(), wxScrolledWindow);
    ASSERT_TRUE(rows);
    XMLChoice* choice = panel.GetTrackChoice(0);
    ASSERT_TRUE(choice->IsEnabled());
    ASSERT_EQ(0, choice->GetSelection());
    // The X server shows the window at that size before the wheel turns.
    ASSERT_TRUE(test::PumpUntil([&] { return platform::IsShownAtX11Size(m_window) && choice->IsShownOnScreen(); }));

    TurnWheelDownOver(choice);
    int x = 0, y = 0;
    const bool moved = test::PumpUntil([&] {
        rows->GetViewStart(&x, &y);
        return y > 0 || choice->GetSelection() != 0;
    });
    EXPECT_TRUE(moved);
    // One row a notch, in the panel's 5-pixel units.
    EXPECT_EQ((choice->GetParent()->GetSize().y + 4) / 5, y);
    EXPECT_EQ(0, choice->GetSelection());
}

TEST_F(MultiFingerprintManagerGui, ACoverThatCannotBeFetchedShowsThePlaceholder)
{
    AddSong(wxS("A_1"), wxS("First"), wxString());
    CountingPanel& panel = Panel();
    ShowBatch(0, 1);
    EXPECT_FALSE(panel.IsCoverFetched());
    ASSERT_TRUE(panel.GetCover(0)->GetBitmap().IsOk());
    const wxImage shown = panel.GetCover(0)->GetBitmap().ConvertToImage();
    EXPECT_EQ(wxSize(60, 60), shown.GetSize());
    EXPECT_EQ(255, shown.GetBlue(30, 30));
}

} // namespace
