// Song recognition against the service's stand-in: the fingerprint checked
// against Chromaprint's own command-line reader, the album candidates, the
// grouping of a batch into albums and the results read while a batch appends.
#include "properties/lookup/RoviSongLookup.h"

#include "core/ProgressCallback.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/lookup/FakeRecognitionService.h"
#include "tests/properties/lookup/ProtectedSong.h"

#include <gtest/gtest.h>


#include <atomic>
#include <thread>

namespace {

using test::FakeRecognitionService;

// Noise under a slow tremolo: enough change for a fingerprint. Tags as
// "NAME=value" pairs for metaflac.
wxString MakeFlac(const test::TempDir& dir, const wxString& name, int seconds,
                  const std::vector<wxString>& tags = {})
{
    // Returns the path of the new file, or an empty string if sox fails, which callers can test
    // before they go on.
    const wxString path = dir.File(name);
    // With -R sox seeds its noise the same way in each run, so a failing test can be repeated with
    // the same sound.
    if (test::RunShell(wxString::Format(wxS("sox -R -n -r 44100 -c 2 -b 16 %s synth %d pinknoise synth %d sine "
                                            "amod 3 gain -3"),
                                        test::ShellQuote(path), seconds, seconds)) != 0)
        return wxString();
    // sox leaves a comment of its own.
    test::RunShell(wxS("metaflac --remove-tag=COMMENT ") + test::ShellQuote(path));
    // Setting a tag in metaflac adds to those present and replaces none. That is why sox's own
    // comment had to go first: a COMMENT given here would otherwise be the second one.
    for (const wxString& tag : tags)
        test::RunShell(wxS("metaflac --set-tag=") + test::ShellQuote(tag) + wxS(" ") + test::ShellQuote(path));
    return path;
}

// fpcalc's raw fingerprint of the first 20 s, as the big-endian bytes in hex
// the stand-in logs.
wxString ReferenceFingerprint(const wxString& path)
{
    const wxString out = test::CaptureShell(wxS("fpcalc -raw -length 20 ") + test::ShellQuote(path));
    wxString values;
    // The first line of the output is skipped and the second has to hold the fingerprint; anything
    // else gives an empty string.
    if (!out.AfterFirst('\n').StartsWith(wxS("FINGERPRINT="), &values))
        return wxString();
    wxString hex;
    // Each number becomes eight hex digits with the highest byte first, so 1 is written as
    // 00000001 and 255 as 000000ff.
    for (const wxString& value : wxSplit(values, ',')) {
        unsigned long number = 0;
        value.ToULong(&number);
        hex += wxString::Format(wxS("%08lx"), number);
    }
    return hex;
}

wxString TrackRecord(const char* id, const char* title)
{
    return wxString::Format(wxS(R"({"kind": 84, "track": {"id": "%s", "title": "%s", "performers": ["Ann"],
                                    "composers": ["Cy"], "genre": "Jazz"}})"),
                            id, title);
}

class RoviSongLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
    }

    test::ScopedConfig m_config;
    FakeRecognitionService m_service;
    test::TempDir m_dir;
};

// The cases sit on both sides of each limit: 6005 and 6006 ms, 11024 and 11025 Hz, two channels
// and three, 74005 and 74006 ms. A positive answer is the number of milliseconds to skip before
// feeding, so a song of 74006 ms starts at 44000 and has 30006 left.
TEST(LassoKitFingerprint, WhichSongsCanBeFingerprintedAndWhatIsSkipped)
{
    struct Case
    {
        int channels, rate, durationMs, answer;
    } cases[] = {
        {2, 44100, 6005, lasso::kFingerprintTooShort}, {2, 44100, 6006, 0},
        {2, 11024, 30000, lasso::kFingerprintBadFormat}, {1, 11025, 30000, 0},
        {3, 44100, 30000, lasso::kFingerprintBadFormat}, {2, 44100, 74005, 0},
        {2, 44100, 74006, 44000},
    };
    for (const Case& c : cases) {
        // A new session for each case, so a refused one cannot affect the next.
        lasso::Session session;
        EXPECT_EQ(c.answer, session.BeginFingerprint(c.channels, c.rate, c.durationMs))
            << c.channels << " " << c.rate << " " << c.durationMs;
    }
}

// The session counts what it is fed: nineteen seconds leave it wanting more, the twentieth
// completes it, and only then can a query be built.
TEST(LassoKitFingerprint, FeedingAsksForTwentySecondsThenCompletes)
{
    lasso::Session session;
    std::vector<uint8_t> none;
    // Nothing has been begun yet, so feeding is refused.
    EXPECT_EQ(-1, session.FeedFingerprint(none.data(), 0));
    ASSERT_EQ(0, session.BeginFingerprint(1, 11025, 30000));
    // One second of mono sound at 11025 Hz with 16 bits a sample: 11025 * 2 = 22050 bytes.
    std::vector<uint8_t> second(11025 * 2);
    // A fixed pattern that keeps changing, since the session needs sound and not silence for a
    // meaningful fingerprint.
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<uint8_t>(i * 7919 >> 3);
    for (int s = 0; s < 19; ++s)
        ASSERT_EQ(lasso::kFingerprintWantsMore, session.FeedFingerprint(second.data(), second.size()));
    // One second short of complete, a query comes back empty, so the caller cannot send half a
    // fingerprint.
    EXPECT_TRUE(session.BuildTrackQuery(lasso::TrackDescription(), 1, 0).empty());
    EXPECT_EQ(lasso::kFingerprintComplete, session.FeedFingerprint(second.data(), second.size()));
    EXPECT_FALSE(session.GetFingerprint().empty());
    EXPECT_FALSE(session.BuildTrackQuery(lasso::TrackDescription(), 1, 0).empty());
}

// Follows one song through both queries: "F" sends its tags and fingerprint and gets a track id,
// "I" sends that id and gets the albums the track is on. The album tag of the file then decides
// their order.
TEST_F(RoviSongLookupTest, OneSongSendsItsTagsAndFingerprintAndRanksTheCandidatesByAlbumTag)
{
    // Forty seconds is long enough for a fingerprint and below the length at which the start is
    // skipped, so it must equal the reference taken from the beginning of the file.
    const wxString song = MakeFlac(m_dir, wxS("song.flac"), 40,
                                   {wxS("TITLE=Tide"), wxS("ARTIST=Ann"), wxS("ALBUM=Blue"),
                                    wxS("COMMENT=kept"), wxS("TRACKNUMBER=4")});
    ASSERT_FALSE(song.empty());
    // The service puts "Green" first with 9 and "Blue" second with 5. The file's album tag says
    // "Blue", so the order has to turn round.
    m_service.SetPlan(wxS(R"({"F": {"records": [)") + TrackRecord("0a0b", "Tide") + wxS(R"(]},
      "I": {"records": [
        {"kind": 75, "album": {"id": "c1", "title": "Green", "score": 9}, "matches": [{"track": "0a0b", "number": 2, "extra": 1}]},
        {"kind": 75, "album": {"id": "c2", "title": "Blue", "score": 5, "image": "a/cov75/b.jpg"},
         "matches": [{"track": "0a0b", "number": 4, "extra": 1}]}]}})"));

    RoviSongLookup lookup;
    // The 9 goes out as the field "l" of the first query and the 99 as the field "n" of the
    // second.
    ASSERT_TRUE(lookup.LookupSong(song, 9, 99, nullptr));

    const auto queries = m_service.RequestsOfType(wxS("F"));
    ASSERT_EQ(1u, queries.size());
    const JsonValue& described = *FakeRecognitionService::Field(*queries[0], wxS("Q"))[0];
    EXPECT_EQ(song, FakeRecognitionService::Text(described, wxS("u")));
    EXPECT_EQ(wxS("Ann"), FakeRecognitionService::Text(described, wxS("r")));
    EXPECT_EQ(wxS("Blue"), FakeRecognitionService::Text(described, wxS("b")));
    EXPECT_EQ(wxS("Tide"), FakeRecognitionService::Text(described, wxS("t")));
    EXPECT_EQ(wxS("kept"), FakeRecognitionService::Text(described, wxS("w")));
    EXPECT_EQ(4, FakeRecognitionService::Number(described, wxS("x")));
    EXPECT_GT(FakeRecognitionService::Number(described, wxS("B")), 0);
    EXPECT_EQ(9, FakeRecognitionService::Number(*queries[0], wxS("l")));
    EXPECT_EQ(ReferenceFingerprint(song), FakeRecognitionService::Text(described, wxS("F")));

    const auto idQueries = m_service.RequestsOfType(wxS("I"));
    ASSERT_EQ(1u, idQueries.size());
    // A single song asks for albums; a batch asks the same kind of query for candidates instead.
    EXPECT_EQ(lasso::kAnswerAlbum, FakeRecognitionService::Number(*idQueries[0], wxS("k")));
    EXPECT_EQ(wxS("0a0b"), FakeRecognitionService::Text(*idQueries[0], wxS("i")));
    EXPECT_EQ(99, FakeRecognitionService::Number(*idQueries[0], wxS("n")));

    ASSERT_EQ(1u, lookup.GetTracks().size());
    const TrackMatch& track = *lookup.GetTracks()[0];
    EXPECT_EQ(wxS("Tide"), track.title);
    ASSERT_EQ(2u, track.candidates.size());
    EXPECT_EQ(wxS("Blue"), track.candidates[0]->title);
    // The match with the album tag lifts the score from 5 to 10, and "Green" has to stay below
    // that.
    EXPECT_EQ(10, track.candidates[0]->score);
    EXPECT_EQ(4, track.candidates[0]->trackNumber);
    EXPECT_EQ(wxS("Green"), track.candidates[1]->title);
    EXPECT_LT(track.candidates[1]->score, 10);
}

TEST_F(RoviSongLookupTest, WithoutAnAlbumTagTheServicesScoresAndOrderStay)
{
    // No album tag, so there is nothing to compare the candidates with, and the scores of 9 and 5
    // come through unchanged.
    const wxString song = MakeFlac(m_dir, wxS("song.flac"), 21, {wxS("TITLE=Tide")});
    m_service.SetPlan(wxS(R"({"F": {"records": [)") + TrackRecord("0a0b", "Tide") + wxS(R"(]},
      "I": {"records": [
        {"kind": 75, "album": {"id": "c1", "title": "Green", "score": 9}, "matches": [{"track": "0a0b"}]},
        {"kind": 75, "album": {"id": "c2", "title": "Blue", "score": 5}, "matches": [{"track": "0a0b"}]}]}})"));
    RoviSongLookup lookup;
    ASSERT_TRUE(lookup.LookupSong(song, 0, 99, nullptr));
    ASSERT_EQ(1u, lookup.GetTracks().size());
    const auto& candidates = lookup.GetTracks()[0]->candidates;
    ASSERT_EQ(2u, candidates.size());
    EXPECT_EQ(wxS("Green"), candidates[0]->title);
    EXPECT_EQ(9, candidates[0]->score);
    EXPECT_EQ(wxS("Blue"), candidates[1]->title);
    EXPECT_EQ(5, candidates[1]->score);
}

// At 80000 ms the song is past the limit of 74005, so 44000 ms are skipped. The clip is cut at the
// same place by sox, and the fingerprint of its start must be the one the lookup sends for the
// whole song.
TEST_F(RoviSongLookupTest, ALongSongIsFingerprintedFromItsFortyFourthSecond)
{
    const wxString song = MakeFlac(m_dir, wxS("long.flac"), 80);
    const wxString clip = m_dir.File(wxS("clip.flac"));
    ASSERT_EQ(0, test::RunShell(wxS("sox ") + test::ShellQuote(song) + wxS(" ") + test::ShellQuote(clip) +
                                wxS(" trim 44")));
    // The list of albums is empty, and the lookup still succeeds because the song itself was
    // recognised.
    m_service.SetPlan(wxS(R"({"F": {"records": [)") + TrackRecord("0a0b", "Tide") + wxS(R"(]}, "I": {"records": []}})"));
    RoviSongLookup lookup;
    ASSERT_TRUE(lookup.LookupSong(song, 0, 99, nullptr));
    const auto queries = m_service.RequestsOfType(wxS("F"));
    ASSERT_EQ(1u, queries.size());
    const JsonValue& described = *FakeRecognitionService::Field(*queries[0], wxS("Q"))[0];
    EXPECT_EQ(ReferenceFingerprint(clip), FakeRecognitionService::Text(described, wxS("F")));
    // Guards the check before it: if the song and the clip had the same fingerprint, skipping or
    // not skipping would look alike.
    EXPECT_NE(ReferenceFingerprint(song), ReferenceFingerprint(clip));
}

// Below the kit's minimum, or shorter than the 20 seconds a fingerprint
// takes, a song is too short: nothing goes to the service.
TEST_F(RoviSongLookupTest, ASongTooShortForAFingerprintIsToldAndNotSent)
{
    m_service.SetPlan(wxS(R"({"F": {"records": [)") + TrackRecord("0a0b", "Tide") + wxS(R"(]}, "I": {"records": []}})"));
    // Four seconds is below the minimum of the kit. Twelve passes that but ends before the twenty
    // seconds are full, and twenty-one is enough.
    struct Case
    {
        int seconds;
        bool tooShort;
    } cases[] = {{4, true}, {12, true}, {21, false}};
    // One lookup serves all three cases, so the mark left by a song that was too short must be
    // gone when the last one succeeds.
    RoviSongLookup lookup;
    for (const Case& c : cases) {
        const wxString song = MakeFlac(m_dir, wxString::Format(wxS("s%d.flac"), c.seconds), c.seconds);
        ASSERT_FALSE(song.empty());
        EXPECT_EQ(!c.tooShort, lookup.LookupSong(song, 0, 99, nullptr)) << c.seconds;
        EXPECT_EQ(c.tooShort, lookup.IsTooShort()) << c.seconds;
        // The log is not cleared between the cases; the count stays at 0 because the short songs
        // come first.
        EXPECT_EQ(c.tooShort ? 0u : 1u, m_service.RequestsOfType(wxS("F")).size()) << c.seconds;
    }
}

// Adds a batch that mixes two good songs with an empty path and a file with three channels, which
// cannot be fingerprinted.
class RoviSongBatchTest : public RoviSongLookupTest
{
protected:
    void SetUp() override
    {
        RoviSongLookupTest::SetUp();
        m_a = MakeFlac(m_dir, wxS("a.flac"), 21);
        m_b = MakeFlac(m_dir, wxS("b.flac"), 21);
        m_threeChannels = m_dir.File(wxS("three.wav"));
        ASSERT_EQ(0, test::RunShell(wxS("sox -R -n -r 44100 -c 3 -b 16 ") + test::ShellQuote(m_threeChannels) +
                                    wxS(" synth 21 pinknoise")));
        // The first song asked about gets the track "aa" and the second "bb". "Sea" holds both of
        // them, while "Lake" holds "bb" alone.
        m_service.SetPlan(wxS(R"({"F": [{"records": [)") + TrackRecord("aa", "A") + wxS(R"(]}, {"records": [)") +
                          TrackRecord("bb", "B") + wxS(R"(]}],
          "I": {"records": [
            {"kind": 75, "album": {"id": "5e", "title": "Sea", "score": 8},
             "matches": [{"track": "aa", "number": 1}, {"track": "bb", "number": 2}]},
            {"kind": 75, "album": {"id": "77", "title": "Lake", "score": 3}, "matches": [{"track": "bb"}]}]}})"));
    }

    // The positions matter, since the groups list songs by them: 0 and 3 can be recognised, 1 has
    // no file and 2 has too many channels.
    std::vector<wxString> Batch() const { return {m_a, wxString(), m_threeChannels, m_b}; }

    wxString m_a, m_b, m_threeChannels;
};

// The candidates of all recognised songs are fetched with a single query, and the songs are then
// gathered under the album they share. The rest end up together in one unmatched group.
TEST_F(RoviSongBatchTest, SongsOnOneAlbumShareAGroupAndTheRestAreUnmatched)
{
    RoviSongLookup lookup;
    ASSERT_TRUE(lookup.LookupSongs(Batch(), 0, 0, nullptr, false, true));
    // Only the two songs that could be fingerprinted were asked about.
    EXPECT_EQ(2u, m_service.RequestsOfType(wxS("F")).size());
    const auto idQueries = m_service.RequestsOfType(wxS("I"));
    ASSERT_EQ(1u, idQueries.size());
    EXPECT_EQ(lasso::kAnswerCandidates, FakeRecognitionService::Number(*idQueries[0], wxS("k")));
    EXPECT_EQ(20, FakeRecognitionService::Number(*idQueries[0], wxS("n")));

    const auto& groups = lookup.GetAlbumGroups();
    // "Lake" also has the second song but makes no group: the song goes with the first one to
    // "Sea".
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(wxS("Sea"), groups[0]->title);
    EXPECT_FALSE(groups[0]->unmatched);
    // These are positions in the batch, not in GetTracks(), which holds only the two recognised
    // songs.
    EXPECT_EQ((std::vector<int>{0, 3}), groups[0]->trackIndices);
    EXPECT_TRUE(groups[1]->unmatched);
    EXPECT_EQ((std::vector<int>{1, 2}), groups[1]->trackIndices);

    // A second batch opens its own groups even for an album seen before.
    ASSERT_TRUE(lookup.LookupSongs({m_a, m_b}, 0, 4, nullptr, false, false));
    // The reference taken above still shows the list, which has grown by one group. The batch
    // starts at index 4, so its two songs are 4 and 5.
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ(wxS("Sea"), groups[2]->title);
    EXPECT_EQ((std::vector<int>{4, 5}), groups[2]->trackIndices);
    // Two from each batch; songs that were not recognised add no track.
    EXPECT_EQ(4u, lookup.GetTracks().size());
}

// Songs too short for a fingerprint are not sent and make a group of their
// own, which says why nothing was found for them; the others stay unmatched.
// A run the service could not answer later keeps that group as it is.
TEST_F(RoviSongBatchTest, SongsTooShortMakeAGroupOfTheirOwn)
{
    const wxString shortSong = MakeFlac(m_dir, wxS("short.flac"), 12);
    ASSERT_FALSE(shortSong.empty());
    RoviSongLookup lookup;
    // Positions 1 and 4 are the short song and 2 is the empty path, so both kinds of failure occur
    // in one batch and must not be mixed.
    ASSERT_TRUE(lookup.LookupSongs({m_a, shortSong, wxString(), m_b, shortSong}, 0, 0, nullptr, false, true));
    EXPECT_EQ(2u, m_service.RequestsOfType(wxS("F")).size());
    const auto& groups = lookup.GetAlbumGroups();
    ASSERT_EQ(3u, groups.size());
    EXPECT_FALSE(groups[0]->unmatched);
    EXPECT_EQ((std::vector<int>{0, 3}), groups[0]->trackIndices);
    EXPECT_TRUE(groups[1]->unmatched);
    EXPECT_FALSE(groups[1]->tooShort);
    EXPECT_EQ((std::vector<int>{2}), groups[1]->trackIndices);
    EXPECT_TRUE(groups[2]->unmatched);
    EXPECT_TRUE(groups[2]->tooShort);
    EXPECT_EQ((std::vector<int>{1, 4}), groups[2]->trackIndices);

    // The callback gives every song the album "Sea", yet only the plain unmatched song at position
    // 2 is grouped anew. The new group goes to the end, which moves the group of short songs from
    // the third place to the second.
    lookup.KeepUnmatchedAlbums(0, 5, 5, [](int) { return wxString(wxS("Sea")); });
    ASSERT_EQ(3u, groups.size());
    EXPECT_TRUE(groups[1]->tooShort);
    EXPECT_EQ((std::vector<int>{1, 4}), groups[1]->trackIndices);
    EXPECT_FALSE(groups[2]->tooShort);
    EXPECT_EQ((std::vector<int>{2}), groups[2]->trackIndices);
}

// When the songs are recognised but the query for their albums fails, the tracks stay and no group
// is made. The result then hangs on whether some song is left unmatched: false for the two good
// songs, true for the mixed batch.
TEST_F(RoviSongBatchTest, AFailedCandidatesQueryOfRecognisedSongsMakesNoGroup)
{
    m_service.SetPlan(wxS(R"({"F": [{"records": [)") + TrackRecord("aa", "A") + wxS(R"(]}, {"records": [)") +
                      TrackRecord("bb", "B") + wxS(R"(]}], "I": {"records": [{"kind": 69, "error": "busy"}]}})"));
    RoviSongLookup lookup;
    EXPECT_FALSE(lookup.LookupSongs({m_a, m_b}, 0, 0, nullptr, false, true));
    EXPECT_TRUE(lookup.GetAlbumGroups().empty());
    EXPECT_EQ(2u, lookup.GetTracks().size());

    // With songs left unmatched, they still make their group.
    EXPECT_TRUE(lookup.LookupSongs(Batch(), 0, 0, nullptr, false, true));
    ASSERT_EQ(1u, lookup.GetAlbumGroups().size());
    EXPECT_TRUE(lookup.GetAlbumGroups()[0]->unmatched);
    // Only the songs that could not be fingerprinted are listed; those recognised without an album
    // do not slip in with them.
    EXPECT_EQ((std::vector<int>{1, 2}), lookup.GetAlbumGroups()[0]->trackIndices);
}

// A service that cannot be asked leaves every song of the batch unmatched,
// and says why; the unmatched then keep the albums they had.
TEST_F(RoviSongBatchTest, WithoutTheServiceEverySongIsUnmatchedAndKeepsItsAlbum)
{
    // The two ways of having no service, an empty address and a port that refuses, must lead to
    // the same groups and differ only in the state reported.
    const struct
    {
        const char* address;
        RoviClient::ServiceState state;
    } cases[] = {{"", RoviClient::SERVICE_NOT_SET_UP}, {"127.0.0.1:1", RoviClient::SERVICE_UNREACHABLE}};
    for (const auto& c : cases) {
        m_config->Write(wxS("/ServiceURLs/RecognitionLookup"), wxString(c.address));
        RoviSongLookup lookup;
        // The batch starts at index 10 and still returns true, because it leaves a group to show:
        // all four songs as unmatched.
        ASSERT_TRUE(lookup.LookupSongs({m_a, m_b, m_a, m_b}, 0, 10, nullptr, false, true)) << c.address;
        EXPECT_EQ(c.state, lookup.GetServiceState()) << c.address;
        EXPECT_FALSE(lookup.DescribeServiceState().empty());
        EXPECT_TRUE(lookup.GetTracks().empty());
        ASSERT_EQ(1u, lookup.GetAlbumGroups().size());
        EXPECT_EQ((std::vector<int>{10, 11, 12, 13}), lookup.GetAlbumGroups()[0]->trackIndices);

        // The songs of a later batch join them, each album a group.
        const wxString albums[] = {wxS("Sea"), wxS("Lake"), wxS("Sea"), wxS("Lake"), wxS("Sea"), wxString()};
        // Songs 14 and 15 belong to no group yet and are added here. The callback is asked by
        // index, so 14 looks up albums[4], which is "Sea", and 15 looks up albums[5], which is
        // empty.
        lookup.KeepUnmatchedAlbums(0, 14, 16, [&albums](int index) { return albums[index - 10]; });
        const auto& groups = lookup.GetAlbumGroups();
        ASSERT_EQ(3u, groups.size());
        EXPECT_EQ(wxS("Sea"), groups[0]->title);
        EXPECT_EQ((std::vector<int>{10, 12, 14}), groups[0]->trackIndices);
        EXPECT_EQ(wxS("Lake"), groups[1]->title);
        EXPECT_EQ((std::vector<int>{11, 13}), groups[1]->trackIndices);
        // A song without an album name gets a group with an empty title and is not put with one of
        // the others.
        EXPECT_EQ(wxString(), groups[2]->title);
        EXPECT_EQ((std::vector<int>{15}), groups[2]->trackIndices);
        for (const auto& group : groups)
            EXPECT_TRUE(group->unmatched);
    }
    EXPECT_TRUE(m_service.Requests().empty());
}

// Cancels itself when the given song's turn comes.
class CancelAt : public ProgressCallback
{
public:
    explicit CancelAt(int position) : m_position(position) {}
    void SetProgress(int position) override
    {
        if (position == m_position)
            m_cancelled = true;
    }
    // Copies the name, so the list does not depend on how long the caller keeps its text.
    void SetItemName(const wxChar* name) override { names.emplace_back(name); }
    std::vector<wxString> names;

private:
    int m_position;
};

// A cancel between songs keeps what has been recognised so far, here the first song, but skips the
// query for the albums, so there are no groups.
TEST_F(RoviSongBatchTest, ACancelBetweenSongsEndsTheBatchWithoutGroups)
{
    CancelAt progress(2);
    RoviSongLookup lookup;
    EXPECT_TRUE(lookup.LookupSongs(Batch(), 0, 0, &progress, true, true));
    EXPECT_TRUE(lookup.GetAlbumGroups().empty());
    EXPECT_EQ(1u, lookup.GetTracks().size());
    EXPECT_TRUE(m_service.RequestsOfType(wxS("I")).empty());
    // The names of the file with three channels and of the last song are missing: the batch ended
    // before their turn.
    EXPECT_EQ((std::vector<wxString>{wxS(""), m_a, wxS("")}), progress.names);

    // Already cancelled: nothing is done.
    EXPECT_FALSE(lookup.LookupSongs(Batch(), 0, 0, &progress, true, true));
    // The callback is still cancelled from the first run, so the second returns false and the
    // count stays at the one query sent before.
    EXPECT_EQ(1u, m_service.RequestsOfType(wxS("F")).size());
}

// The locked file is a copy of the plain one, which passes the check, so a refusal can come only
// from the protection and not from the format or the length.
TEST_F(RoviSongBatchTest, AProtectedFileIsNeitherFingerprintedNorRecognised)
{
    const wxString plain = m_dir.File(wxS("plain.m4a"));
    const wxString locked = m_dir.File(wxS("locked.m4a"));
    ASSERT_EQ(0, test::RunShell(wxS("ffmpeg -v quiet -f lavfi -i sine=d=21 -c:a aac ") + test::ShellQuote(plain)));
    ASSERT_TRUE(test::MakeProtectedCopy(plain, locked));
    // Starts at a value that neither answer uses, which shows that the reason is written on
    // success as well.
    int reason = -1;
    EXPECT_TRUE(CanFingerprintFile(plain, reason));
    EXPECT_EQ(0, reason);
    EXPECT_FALSE(CanFingerprintFile(locked, reason));
    EXPECT_EQ(1, reason);

    RoviSongLookup lookup;
    // Returns true as other batches without a recognised song do; no track is added and nothing is
    // sent.
    EXPECT_TRUE(lookup.LookupSongs({locked}, 0, 0, nullptr, false, true));
    EXPECT_TRUE(lookup.GetTracks().empty());
    EXPECT_TRUE(m_service.RequestsOfType(wxS("F")).empty());
}

// One thread adds batches while another reads the tracks and groups without pause. The reader
// holds the results lock for the whole of each look, since an append can move the contents of a
// list while it is being walked.
TEST_F(RoviSongBatchTest, ResultsReadWhileABatchAppends)
{
    RoviSongLookup lookup;
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    std::thread reader([&] {
        while (!done) {
            std::lock_guard<std::mutex> lock(lookup.GetResultsLock());
            size_t seen = 0;
            for (const auto& track : lookup.GetTracks())
                seen += track->candidates.size() + track->title.length();
            for (const auto& group : lookup.GetAlbumGroups())
                seen += group->trackIndices.size();
            looks += seen > 0 ? 1 : 0;
        }
    });
    // The batches start at index 0, 4 and 8, and only the first one passes true, so the later ones
    // add to it. The check inside is not a fatal one: leaving the function with the reader not
    // joined would end the whole program.
    for (int batch = 0; batch < 3; ++batch)
        EXPECT_TRUE(lookup.LookupSongs(Batch(), 0, batch * 4, nullptr, false, batch == 0));
    // The reader loops until it sees this, so it has to be set before the join, which would
    // otherwise wait for good.
    done = true;
    reader.join();
    // Each of the three batches leaves two groups, one for "Sea" and one for the unmatched songs.
    EXPECT_EQ(6u, lookup.GetAlbumGroups().size());
}

} // namespace
