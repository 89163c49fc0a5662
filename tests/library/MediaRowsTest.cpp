// What the video and the music table do alike: file lengths, edits of small
// files, id-only reads and refused inserts.

#include "tests/library/MediaRows.h"
#include "tests/library/TablesFixture.h"

#include <memory>

namespace {

// Runs one set of tests over both the video and the music table. The type parameter supplies the
// accessor, the item class, the fixture file and the calls under common names, so a test body
// holds no code for one kind alone. Files are made through the base fixture, added as rows, and
// then checked through the accessor and by SQL.
template <class Rows>
class MediaRows : public test::TablesFixture
{
protected:
    using Table = typename Rows::Table;
    using Item = typename Rows::Item;

    // Keeps the fixture's extension: "small" becomes small.mp4 for videos and small.ogg for songs.
    wxString Name(const wxString& base) const { return base + wxS(".") + wxString(Rows::Fixture).AfterLast('.'); }
};

using RowKinds = ::testing::Types<test::VideoRows, test::SongRows>;
TYPED_TEST_SUITE(MediaRows, RowKinds);

TYPED_TEST(MediaRows, SmallFilesKeepTheirEditsAndFilesPast2GiBTheirLength)
{
    using Rows = TypeParam;
    // The base class depends on the type parameter, so inherited members are found only through
    // "this->".
    const wxString small = this->MakeSmallCopy(Rows::Fixture, this->Name(wxS("small")), 5000);
    // 3 << 30 is 3221225472, above the 2147483647 a signed 32-bit number holds. The cast comes
    // before the shift, as shifting a plain int would overflow.
    const wxString large = this->MakeSparseFile(this->Name(wxS("large")), wxFileOffset(3) << 30);
    typename Rows::Table table(&this->m_library);
    for (const wxString& path : {small, large}) {
        typename Rows::Item item;
        ASSERT_TRUE(Rows::Add(table, path, &item));
        item.SetTitle(wxS("Edited"));
        EXPECT_TRUE(Rows::Update(table, &item));
    }
    EXPECT_EQ(this->Cli(wxString::Format("SELECT Title, FileSize FROM %s ORDER BY rowid", Rows::TableName)),
              wxS("Edited|5000\nEdited|3221225472"));
    typename Rows::Item read;
    ASSERT_TRUE(Rows::GetByPath(table, large, &read, true));
    EXPECT_EQ(read.GetFileSize(), std::int64_t(3) << 30);

    // This item's path was never added, so there is no row to update.
    typename Rows::Item missing(this->m_media.File(this->Name(wxS("missing"))));
    EXPECT_FALSE(Rows::Update(table, &missing));
}

TYPED_TEST(MediaRows, ReadingWithoutTheWholeRowGivesOnlyTheId)
{
    using Rows = TypeParam;
    const wxString path = this->CopyMedia(Rows::Fixture, this->Name(wxS("one")));
    typename Rows::Table table(&this->m_library);
    typename Rows::Item item;
    ASSERT_TRUE(Rows::Add(table, path, &item));

    // An id-only read needs an item to put the id in, so null fails here, while the whole-row
    // lookup at the end succeeds with null.
    EXPECT_FALSE(Rows::GetByPath(table, path, nullptr, false));
    typename Rows::Item idOnly;
    ASSERT_TRUE(Rows::GetByPath(table, path, &idOnly, false));
    EXPECT_EQ(idOnly.GetId(), 1);
    EXPECT_EQ(idOnly.GetPath(), wxString());

    // With no item to fill, the whole row comes back as a new one, which a
    // lookup by path drops again.
    ASSERT_TRUE(table.Select());
    // The caller owns an item that the read creates, hence the unique_ptr. The table has one row,
    // so the next read returns null.
    std::unique_ptr<typename Rows::Item> made(Rows::Read(table, nullptr, true));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetPath(), path);
    EXPECT_EQ(Rows::Read(table, nullptr, true), nullptr);
    EXPECT_TRUE(Rows::GetByPath(table, path, nullptr, true));
}

TYPED_TEST(MediaRows, ARefusedInsertIsReportedAndWritesNothing)
{
    using Rows = TypeParam;
    test::RecordingUserInterface ui;
    // The trigger aborts the insert inside SQLite, which reports it as a constraint error, the
    // code the expected message carries.
    this->m_library.GetConnection()->ExecuteUpdate(wxString::Format(
        "CREATE TRIGGER refuse BEFORE INSERT ON %s BEGIN SELECT RAISE(ABORT, 'refused'); END", Rows::TableName));
    const wxString path = this->CopyMedia(Rows::Fixture, this->Name(wxS("refused")));
    typename Rows::Table table(&this->m_library);
    typename Rows::Item item;
    EXPECT_FALSE(Rows::Add(table, path, &item));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Rows::RefusedInsertMessage());
    EXPECT_EQ(ui.messages[0].caption, wxS("Database Error"));
    EXPECT_EQ(this->Count(Rows::TableName), 0);
}

} // namespace
