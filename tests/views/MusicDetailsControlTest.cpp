// The song list over a real library: the columns of each node kind, the
// stored column rows (read back, cleaned and written, checked with the
// sqlite3 reader), the song values, sorting by album, the status text and
// Enter playing the current song.

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/DBMusicColumns.h"
#include "core/LibraryDatabase.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "library/NodeDB.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/views/DetailsGridFixture.h"
#include "views/MusicDetailsControl.h"
#include "views/MusicDetailsTable.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

const char* const SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <MusicDetailsControl>
    <grid ColumnWidth="90" RowHeight="20"/>
  </MusicDetailsControl>
</Skin>
)";

using Types = std::vector<int>;
using CLT = ContentListTable;

// The title also forms the path, so equal titles give equal paths; an empty album stands for a
// song without one.
struct SongSpec
{
    const char* title;
    const char* album;
    int track;
    int duration;
};

class MusicDetailsGui : public test::DetailsGridFixture
{
protected:
    // A failed ASSERT here ends SetUp and makes gtest skip the test body, so the tests can use the
    // pointers without checking them. The nodes are handed to the registry as raw pointers and are
    // not deleted here.
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkin(SKIN));
        m_library = new NodeDB;
        m_library->SetName(wxS("My Computer"));
        m_registry.AddNode(m_library);
        m_cd = new test::KindNode(ZoltNode::KIND_AUDIO_CD);
        m_cd->SetName(wxS("Audio CD"));
        m_registry.AddNode(m_cd);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("songs"), wxPoint(20, 20), wxSize(900, 400));
        m_view = new MusicDetailsControl(m_frame, 6499);
        // Command events travel up from a window to its parents, so the frame hears what the grid
        // sends. The event's integer is the row to play, which the Enter test compares.
        m_frame->Bind(wxEVT_PLAY_SONG, [this](wxCommandEvent& event) { m_played.push_back(event.GetInt()); });
        m_frame->Show();
    }

    // The fixture keeps the list until the windows that show it are gone.
    ContentList* MakeList(ZoltNode* owner, const std::vector<SongSpec>& songs)
    {
        // The vector holds pointers, so when it grows the lists themselves stay where they are and
        // the addresses returned earlier remain good.
        m_lists.push_back(std::make_unique<ContentList>(owner));
        ContentList* list = m_lists.back().get();
        list->SetMediaType(3);
        for (const SongSpec& spec : songs) {
            auto* song = new CISong(wxString::Format(wxS("/music/%s.mp3"), spec.title));
            song->SetTitle(wxString::FromUTF8(spec.title));
            song->SetAlbum(wxString::FromUTF8(spec.album).wc_str());
            song->SetTrack(spec.track);
            song->SetDuration(spec.duration);
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand
            // in a function that returns a list.
            EXPECT_TRUE(list->Append(song, true));
        }
        return list;
    }

    ContentListTable* Table() const { return m_view->GetContentTable(); }

    // The records include the hidden columns, so positions here can differ from the grid's column
    // numbers.
    Types RecordTypes() const
    {
        Types types;
        for (const ColumnRecord& record : Table()->GetColumnRecords())
            types.push_back(record.type);
        return types;
    }
    Types HiddenTypes() const
    {
        Types types;
        for (const ColumnRecord& record : Table()->GetColumnRecords()) {
            if (!record.visible)
                types.push_back(record.type);
        }
        return types;
    }

    // Writes a row straight into the library, past the view. A failed ASSERT leaves this helper
    // but not the test that called it.
    void Store(int type, unsigned kind, int size, int order, int visible)
    {
        MusicColumnRecord record;
        record.colType = type;
        record.nodeType = static_cast<int>(kind);
        record.size = size;
        record.order = order;
        record.visible = visible;
        ASSERT_TRUE(m_library->AddMusicColumn(record));
    }

    // What the sqlite3 reader prints for the query on the library file.
    wxString Sql(const wxString& query) const
    {
        return test::CaptureShell(wxS("sqlite3 ") + test::ShellQuote(m_library->GetDatabase()->GetUserPath()) +
                                  wxS(" ") + test::ShellQuote(query));
    }

    // Declared ahead of the registries, so it is built before them and destroyed after them.
    test::HomeSandbox m_sandbox;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    NodeDB* m_library = nullptr;
    ZoltNode* m_cd = nullptr;
    MusicDetailsControl* m_view = nullptr;
    std::vector<int> m_played;
    std::vector<std::unique_ptr<ContentList>> m_lists;
};

TEST_F(MusicDetailsGui, EachNodeKindHasItsDefaultColumns)
{
    EXPECT_TRUE(MusicDetailsTable::GetDefaultColumns(0).size() == 13);
    // The kind is a set of bits, and two are given here to see which one decides. The size is
    // asserted because the next check indexes the result.
    const auto dlna = MusicDetailsTable::GetDefaultColumns(ZoltNode::KIND_DLNA | ZoltNode::KIND_AUDIO_CD);
    ASSERT_EQ(10u, dlna.size()) << "the DLNA bit wins";
    EXPECT_EQ(CLT::COL_TAGS, dlna[1].type);

    auto list = MakeList(m_cd, {{"One", "", 1, 60}});
    m_view->SetContentList(list);
    EXPECT_EQ((Types{CLT::COL_TITLE, CLT::COL_ARTIST, CLT::COL_ALBUM_ARTIST, CLT::COL_GENRE, CLT::COL_DURATION,
                     CLT::COL_TRACK, CLT::COL_COMPOSER, CLT::COL_YEAR}),
              RecordTypes());
    EXPECT_EQ((Types{CLT::COL_COMPOSER, CLT::COL_YEAR}), HiddenTypes());
    // Eight records less the hidden Composer and Year leave six columns in the grid.
    EXPECT_EQ(6, m_view->GetNumberCols());

    // A list without owner gets no columns.
    MusicDetailsControl* other = new MusicDetailsControl(m_frame, wxID_ANY);
    m_lists.push_back(std::make_unique<ContentList>());
    other->SetContentList(m_lists.back().get());
    EXPECT_TRUE(other->GetContentTable()->GetColumnRecords().empty());
}

TEST_F(MusicDetailsGui, StoredColumnsAreReadCleanedAndCompleted)
{
    const unsigned cd = ZoltNode::KIND_AUDIO_CD;
    // These rows differ from the CD defaults in three ways: Album is not among them, Genre comes
    // ahead of Title, and Year is visible.
    Store(CLT::COL_ALBUM, cd, 100, 0, 1);
    Store(CLT::COL_GENRE, cd, 140, 1, 1);
    Store(CLT::COL_TITLE, cd, 200, 2, 1);
    Store(CLT::COL_YEAR, cd, 50, 3, 1);
    Store(CLT::COL_ALBUM, 0, 110, 0, 1);  // another kind's row stays
    auto list = MakeList(m_cd, {{"One", "", 1, 60}});
    m_view->SetContentList(list);

    // Album is dropped, which leaves the stored Genre, Title and Year in their order. The five
    // defaults without a row follow in default order, from Artist to Composer, giving eight
    // records again.
    EXPECT_EQ((Types{CLT::COL_GENRE, CLT::COL_TITLE, CLT::COL_YEAR, CLT::COL_ARTIST, CLT::COL_ALBUM_ARTIST,
                     CLT::COL_DURATION, CLT::COL_TRACK, CLT::COL_COMPOSER}),
              RecordTypes());
    EXPECT_EQ((Types{CLT::COL_COMPOSER}), HiddenTypes()) << "the stored Year shows";
    const std::vector<ColumnRecord>& records = Table()->GetColumnRecords();
    EXPECT_EQ(140, records[0].width);
    EXPECT_EQ(200, records[1].width);
    EXPECT_EQ(90, records[3].width) << "an appended default takes the grid's default width";
    EXPECT_EQ(90, records[7].width);
    // Grid column 0 is now Genre, so the stored width has reached the grid as well as the record.
    EXPECT_EQ(140, m_view->GetColSize(0));

    // The cleaning reaches the database too: the album row of the CD kind is gone, while the same
    // column stored for kind 0 is still there.
    EXPECT_EQ(wxS("0"), Sql(wxS("SELECT count(*) FROM MusicColumns WHERE ColType = 9 AND NodeType = 16")));
    EXPECT_EQ(wxS("1"), Sql(wxS("SELECT count(*) FROM MusicColumns WHERE ColType = 9 AND NodeType = 0")));
}

TEST_F(MusicDetailsGui, SavingAfterAMoveWritesTheNewOrder)
{
    auto list = MakeList(m_cd, {{"One", "", 1, 60}});
    m_view->SetContentList(list);
    // The columns are still the defaults at this point, so saving has to leave the table without
    // rows for this kind.
    Table()->SaveColumnSettings();
    EXPECT_EQ(wxS("0"), Sql(wxS("SELECT count(*) FROM MusicColumns WHERE NodeType = 16")))
        << "nothing is written while nothing changed";

    // Artist (visible column 1) lands before Title.
    Table()->MoveColumn(1, 0);
    Table()->SaveColumnSettings();
    EXPECT_FALSE(Table()->AreColumnsChanged());
    // The fields are type, order and visibility. Artist (8) now has order 0 and Title (1) order 1;
    // the hidden Composer (15) and Year (16) are written as well, with visibility 0, so a save
    // covers all eight records.
    EXPECT_EQ(wxS("8|0|1\n1|1|1\n18|2|1\n10|3|1\n11|4|1\n12|5|1\n15|6|0\n16|7|0"),
              Sql(wxS("SELECT ColType, ColOrder, Visible FROM MusicColumns WHERE NodeType = 16 ORDER BY ColOrder")));

    // A new view of the same kind reads them back.
    auto* again = new MusicDetailsControl(m_frame, wxID_ANY);
    again->SetContentList(list);
    EXPECT_EQ(CLT::COL_ARTIST, again->GetContentTable()->GetColumnType(0));
}

TEST_F(MusicDetailsGui, SongValuesAndAlbumSorting)
{
    // The albums differ in case on purpose and the tracks are out of order, so that sorting has to
    // fold case and then compare tracks.
    auto list = MakeList(m_library, {{"a", "Zeta", 2, 59},
                                     {"b", "alpha", 3, 3601},
                                     {"c", "", 1, 0},
                                     {"d", "Alpha", 1, 61},
                                     {"e", "zeta", 1, 10},
                                     {"f", "ALPHA", 2, 10}});
    m_view->SetContentList(list);
    ContentListTable* table = Table();
    const int duration = table->FindVisibleColumn(CLT::COL_DURATION);
    const int track = table->FindVisibleColumn(CLT::COL_TRACK);
    // 59 seconds show as minutes and seconds, 3601 gain an hour part (1 h, 0 min, 1 s), and a
    // duration of 0 shows as empty text.
    EXPECT_EQ(wxS("00:59"), table->GetValue(0, duration));
    EXPECT_EQ(wxS("01:00:01"), table->GetValue(1, duration));
    EXPECT_EQ(wxString(), table->GetValue(2, duration));
    EXPECT_EQ(3601, table->GetValueAsLong(1, duration));
    EXPECT_EQ(wxS("2"), table->GetValue(0, track));
    EXPECT_EQ(3, table->GetNumericValue(1, track));
    // The numeric value is given for the track but is 0 for the duration, whose seconds come from
    // GetValueAsLong. A row past the end also gives 0.
    EXPECT_EQ(0, table->GetNumericValue(1, duration));
    EXPECT_EQ(0, table->GetNumericValue(99, track));

    m_view->SortByColumn(table->FindVisibleColumn(CLT::COL_ALBUM), false);
    std::vector<wxString> order;
    // The order is read from the list and not from the grid, since sorting rearranges the list
    // itself. The three alphas come as d, f, b (tracks 1, 2, 3), then the zetas as e, a (tracks 1,
    // 2), then c.
    for (int i = 0; i < list->GetCount(); ++i)
        order.push_back(list->GetItem(i)->GetTitle());
    EXPECT_EQ((std::vector<wxString>{wxS("d"), wxS("f"), wxS("b"), wxS("e"), wxS("a"), wxS("c")}), order)
        << "albums without regard to case, each in track order, the empty album last";
}

TEST_F(MusicDetailsGui, StatusTextNamesPlaylistNodeAndCount)
{
    // Forty-two copies of one song, same title and path: duplicates count like any other song.
    std::vector<SongSpec> songs(42, SongSpec{"s", "", 0, 0});
    auto list = MakeList(m_library, songs);
    list->SetName(wxS("Rock"));
    m_view->SetContentList(list);
    m_view->Activate();
    m_view->UpdateStatusText();
    EXPECT_EQ(wxS("Rock - My Computer, 42 songs"), m_view->GetStatusText());
    m_view->SetStatusPrefix(wxS("Genre"));
    m_view->UpdateStatusText();
    EXPECT_EQ(wxS("Genre, Rock - My Computer, 42 songs"), m_view->GetStatusText());
    // The prefix is still set here, yet it is left out together with the empty list name.
    list->SetName(wxString());
    m_view->UpdateStatusText();
    EXPECT_EQ(wxS("My Computer, 42 songs"), m_view->GetStatusText());
}

TEST_F(MusicDetailsGui, EnterPlaysTheCurrentSongAndDeleteAsksTheEnvelope)
{
    auto list = MakeList(m_library, {{"a", "", 1, 10}, {"b", "", 2, 10}, {"c", "", 3, 10}});
    m_view->SetSize(m_frame->GetClientSize());
    m_view->SetContentList(list);
    int deletes = 0;
    // The frame takes the envelope's place and counts the command the grid sends for Delete.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++deletes; }, 6141);
    m_view->SetFocus();
    m_view->SetGridCursor(1, 0);
    m_view->SelectRow(1);
    // Simulated keys go to whichever window has the focus, so they must wait for it. Either the
    // grid or its inner cell window may hold it.
    ASSERT_TRUE(test::PumpUntil([&] { return m_view->HasFocus() || m_view->GetGridWindow()->HasFocus(); }));
    wxUIActionSimulator input;
    input.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return !m_played.empty(); }));
    EXPECT_EQ(std::vector<int>{1}, m_played);

    input.Char(WXK_DELETE);
    ASSERT_TRUE(test::PumpUntil([&] { return deletes == 1; }));
    EXPECT_EQ(3, list->GetCount()) << "the grid removes nothing itself";
}

} // namespace
