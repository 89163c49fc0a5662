// A manual batch run end to end against the recognition service's
// stand-in: real songs fingerprinted and looked up by the panel's own
// client, the album row built from the answer with its cover, and the
// found tags copied and written into the files (read back with metaflac).

#include "core/AppEvents.h"
#include "core/ThreadRegistry.h"
#include "core/ZoltNode.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/lookup/RoviSongLookup.h"
#include "tests/properties/PropertiesFixture.h"
#include "tests/properties/lookup/FakeRecognitionService.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using Match = MultiFingerprintManager::MatchValue;

// Builds one JSON track record for the service's plan. Only the id and the title vary, so any
// difference between the two songs' written tags other than the title has to come from the album
// record.
wxString TrackRecord(const char* id, const char* title)
{
    return wxString::Format(wxS(R"({"kind": 84, "track": {"id": "%s", "title": "%s", "performers": ["Ann Lee"],
                                    "composers": ["Cy"], "genre": "Jazz"}})"),
                            id, title);
}

class MultiFingerprintServiceGui : public test::PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        WritePicture(wxS("btn_fp_expand.png"), 24, 24, *wxLIGHT_GREY);
        m_window = new wxFrame(m_parent, wxID_ANY, wxS("Song properties"), wxDefaultPosition, wxSize(900, 500));
        m_window->SetSizer(new wxBoxSizer(wxVERTICAL));
        // Both handlers use m_panel without a null check, so a lookup may only run between the
        // panel's creation in the test and its reset in TearDown.
        m_window->Bind(wxEVT_MANUAL_TAG_LOOKUP_RESULTS,
                       [this](wxCommandEvent& event) { m_panel->ShowResults(event.GetInt()); });
        m_window->Bind(wxEVT_MANUAL_TAG_LOOKUP_DONE, [this](wxCommandEvent&) {
            // Runs before m_done is set, so the wait in the test can't end while the panel still
            // counts the lookup as running.
            m_panel->OnLookupFinished();
            m_done = true;
        });
    }

    void TearDown() override
    {
        // The panel goes first because it was built on m_window and its handlers there point back
        // at it.
        m_panel.reset();
        m_window->Destroy();
        m_service.RemoveDeviceId();
        PropertiesFixture::TearDown();
    }

    // Noise under a slow tremolo, long enough to be fingerprinted, as FLAC
    // in the library.
    wxString AddLongSong(const wxString& name)
    {
        const wxString path = m_media.File(name);
        // Makes 21 seconds of pink noise, then varies its loudness three times a second; -R keeps
        // the noise the same on every run.
        EXPECT_EQ(0, test::RunShell(wxS("sox -R -n -r 44100 -c 2 -b 16 ") + test::ShellQuote(path) +
                                    wxS(" synth 21 pinknoise synth 21 sine amod 3 gain -3")));
        // sox adds a COMMENT tag of its own; with it removed, the COMMENT check at the end sees
        // only what saving wrote.
        EXPECT_EQ(0, test::RunShell(wxS("metaflac --remove-tag=COMMENT ") + test::ShellQuote(path)));
        EXPECT_TRUE(Library()->AddSongFile(path)) << path;
        return path;
    }

    // metaflac prints NAME=value, so the text after the first equals sign is kept and the line end
    // trimmed. A missing tag gives an empty string.
    static wxString Tag(const wxString& path, const wxString& name)
    {
        return test::CaptureShell(wxS("metaflac --show-tag=") + name + wxS(" ") + test::ShellQuote(path))
            .AfterFirst(wxS('='))
            .Trim();
    }

    test::FakeRecognitionService m_service;
    ThreadRegistry m_registry;
    wxFrame* m_window = nullptr;
    std::unique_ptr<MultiFingerprintManager> m_panel;
    bool m_done = false;
};

TEST_F(MultiFingerprintServiceGui, ALookedUpAlbumIsShownCopiedAndSaved)
{
    const wxString a = AddLongSong(wxS("a.flac"));
    const wxString b = AddLongSong(wxS("b.flac"));
    wxImage cover(250, 250);
    cover.SetRGB(wxRect(0, 0, 250, 250), 20, 160, 60);
    // The small cover is left black and the large one is green, so a pixel of the stored picture
    // tells which was used.
    m_service.SetCovers(wxImage(75, 75), cover);
    // The matches tie track ids to positions on the album: aa is number 1 and bb number 2, which
    // the TRACKNUMBER checks expect in a.flac and b.flac.
    m_service.SetPlan(wxS(R"({"F": [{"records": [)") + TrackRecord("aa", "Wave") + wxS(R"(]}, {"records": [)") +
                      TrackRecord("bb", "Shore") + wxS(R"(]}],
      "I": {"records": [
        {"kind": 75, "album": {"id": "5e", "title": "Sea", "artist": "Sea Band", "date": "1999-05-01",
                               "image": "pics/cov75/sea.jpg", "score": 8},
         "matches": [{"track": "aa", "number": 1}, {"track": "bb", "number": 2}]}]}})"));

    m_panel = std::make_unique<MultiFingerprintManager>(m_window, nullptr, nullptr, false);
    m_panel->SetItems(Items(3, true), false);
    m_panel->CreateControls();
    m_window->Show();
    m_panel->StartLookup();
    ASSERT_TRUE(test::PumpUntil([this] { return m_done; }, 120000));

    ASSERT_EQ(1, m_panel->GetRowCount());
    EXPECT_EQ(wxS("Sea"), m_panel->GetMatchText(0, Match::MATCH_ALBUM));
    EXPECT_EQ(wxS("Sea Band"), m_panel->GetMatchText(0, Match::MATCH_ARTIST));
    // Only the year of 1999-05-01 is kept, on the row and later in the DATE tag.
    EXPECT_EQ(wxS("1999"), m_panel->GetMatchText(0, Match::MATCH_YEAR));
    EXPECT_EQ(wxS("2 Songs"), m_panel->GetSongCountText(0));
    EXPECT_TRUE(m_panel->IsCoverFetched());
    EXPECT_EQ(wxS("Clean multiple tracks (2 of 2)"), m_window->GetTitle());

    // Copying changes only the panel's songs; the files get the tags from SaveTags, so metaflac is
    // asked after both.
    m_panel->ApplyAll(false);
    EXPECT_TRUE(m_panel->SaveTags(true));
    EXPECT_EQ(wxS("Sea"), Tag(a, wxS("ALBUM")));
    EXPECT_EQ(wxS("Sea"), Tag(b, wxS("ALBUM")));
    EXPECT_EQ(wxS("Wave"), Tag(a, wxS("TITLE")));
    EXPECT_EQ(wxS("Shore"), Tag(b, wxS("TITLE")));
    // The song's artist comes from the track's performers, not from the album's Sea Band.
    EXPECT_EQ(wxS("Ann Lee"), Tag(a, wxS("ARTIST")));
    EXPECT_EQ(wxS("1"), Tag(a, wxS("TRACKNUMBER")));
    EXPECT_EQ(wxS("2"), Tag(b, wxS("TRACKNUMBER")));
    EXPECT_EQ(wxS("1999"), Tag(b, wxS("DATE")));
    EXPECT_TRUE(Tag(b, wxS("COMMENT")).Contains(wxS("%%CleanedByAMG%%")));
    // The fetched 250-pixel cover became the album's.
    wxString stored;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Sea"), stored));
    const wxImage saved(stored);
    ASSERT_TRUE(saved.IsOk());
    // Accepts 148 to 172, leaving room for lossy compression, while the black small cover would
    // give about 0.
    EXPECT_NEAR(160, saved.GetGreen(100, 100), 12);
}

} // namespace
