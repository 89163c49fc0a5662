// The table of the content grid without a grid: values per column type, the
// neutral answers outside the list, sorts by text, size and date (and the
// columns that never reorder), the column records, and the thumbnail query
// with and without passive thumbnails.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/ZoltContentDataObject.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "views/ContentListTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Dates taken and artists come from the detail tables; this one reads them
// from the items' descriptions and captions.
class FixtureTable : public ContentListTable
{
public:
    using ContentListTable::ContentListTable;

    // Answers just the date and artist columns from the item; any other column, a missing list or
    // a missing item goes to the base class. The date and artist sorts further down depend on
    // these values.
    wxString GetValue(int row, int col) override
    {
        // The table starts with a null list in SetUp, and tests ask for rows such as -1 and 5, so
        // both the list and the item are checked before use.
        ContentItem* item = GetContentList() ? GetContentList()->GetItem(row) : nullptr;
        if (item && GetColumnType(col) == COL_DATE_TAKEN)
            return item->GetDescription();
        if (item && GetColumnType(col) == COL_ARTIST)
            return item->GetDisplayTitle();
        return ContentListTable::GetValue(row, col);
    }
};

// One row for Fill. The date lands in the item's description and the artist in its display title,
// which is where FixtureTable looks for them. A size of -1 stands for an unknown size in the sort
// test.
struct Photo
{
    const char* path;
    const char* title;
    std::int64_t size;
    const char* date;
    const char* artist;
};

// The order here is the order of the grid's columns, and the nine entries are the nine columns
// ValuesFollowTheColumnTypes expects. Tests find positions through Column, so an entry can move
// without changing their lookups.
const int kAllColumns[] = {ContentListTable::COL_IMAGE,  ContentListTable::COL_TITLE,
                           ContentListTable::COL_SIZE,   ContentListTable::COL_TYPE,
                           ContentListTable::COL_DATE_TAKEN, ContentListTable::COL_STATUS,
                           ContentListTable::COL_SOURCE, ContentListTable::COL_ARTIST,
                           ContentListTable::COL_CHECK};

// The table holds a pointer to m_list, so m_list is declared before m_table: members are destroyed
// in reverse order and the table goes first.
class ContentListTableTest : public test::SkinFixture
{
protected:
    void SetUp() override
    {
        // The two plain colours let the thumbnail test tell the icons apart by one pixel: red 255
        // means the photo icon, green 255 the video icon.
        WritePicture(wxS("icon_photo.png"), 32, 32, *wxRED);
        WritePicture(wxS("icon_video.png"), 32, 32, *wxGREEN);
        m_table = std::make_unique<FixtureTable>(nullptr, false);
    }

    // A failed ASSERT in this helper leaves only Fill. The calling test would go on with a partly
    // filled list and a table without columns.
    void Fill(const std::vector<Photo>& photos)
    {
        for (const Photo& photo : photos) {
            auto* item = new CIPhoto(wxString::FromUTF8(photo.path));
            item->SetTitle(wxString::FromUTF8(photo.title));
            item->SetFileSize(photo.size);
            item->SetDescription(wxString::FromUTF8(photo.date));
            item->SetDisplayTitle(wxString::FromUTF8(photo.artist));
            ASSERT_TRUE(m_list.Append(item, false));
        }
        // The list is handed over once its rows are in. A test that appends an item afterwards
        // calls SetContentList again.
        m_table->SetContentList(&m_list, false);
        m_table->SetColumns(std::vector<int>(std::begin(kAllColumns), std::end(kAllColumns)));
    }

    // Gives the position among the visible columns, or -1 for a type that is not visible.
    int Column(int type) const { return m_table->FindVisibleColumn(type); }

    // The list's paths in their order.
    std::vector<wxString> Paths() const
    {
        // Read from the list and not through the table, so the sort tests show that a sort
        // reorders the list itself.
        std::vector<wxString> paths;
        for (int i = 0; i < m_list.GetCount(); ++i)
            paths.push_back(m_list.GetItem(i)->GetPath());
        return paths;
    }

    test::RecordingUserInterface m_ui;
    ContentList m_list;
    // Made once the icons are written.
    std::unique_ptr<FixtureTable> m_table;
};

TEST_F(ContentListTableTest, ValuesFollowTheColumnTypes)
{
    // The first photo has no title and shows its file name without the extension. The second has a
    // title but a size of 0, which must give an empty size cell. 1536 bytes are 1536 / 1024 = 1.5
    // KB.
    Fill({{"/photos/Sea View.jpg", "", 1536, "", ""}, {"/photos/b.png", "Harbour", 0, "", ""}});
    // Only row 1 is checked, so the check column answers "1" there and an empty text in row 0.
    m_list.GetItem(1)->SetChecked(true);

    EXPECT_EQ(2, m_table->GetNumberRows());
    EXPECT_EQ(9, m_table->GetNumberCols());
    struct Case
    {
        int row;
        int type;
        wxString value;
        wxString typeName;
    };
    const Case cases[] = {
        {0, ContentListTable::COL_TITLE, wxS("Sea View"), wxS("string")},
        {1, ContentListTable::COL_TITLE, wxS("Harbour"), wxS("string")},
        {0, ContentListTable::COL_SIZE, wxS("1.5 KB"), wxS("string")},
        {1, ContentListTable::COL_SIZE, wxString(), wxS("string")},
        {0, ContentListTable::COL_TYPE, wxS("jpg"), wxS("string")},
        {0, ContentListTable::COL_SOURCE, wxS("/photos/Sea View.jpg"), wxS("string")},
        {0, ContentListTable::COL_STATUS, wxS("Waiting"), wxS("animation")},
        {0, ContentListTable::COL_IMAGE, wxString(), wxS("image")},
        {0, ContentListTable::COL_CHECK, wxString(), wxS("bool")},
        {1, ContentListTable::COL_CHECK, wxS("1"), wxS("bool")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " row " << c.row);
        EXPECT_EQ(c.value, m_table->GetValue(c.row, Column(c.type)));
        EXPECT_EQ(c.typeName, m_table->GetTypeName(c.row, Column(c.type)));
        // IsEmptyCell has to agree with the text even for the picture column, whose text is empty
        // although it draws an image.
        EXPECT_EQ(c.value.empty(), m_table->IsEmptyCell(c.row, Column(c.type)));
    }
    // The numeric getters answer the full byte count and not the rounded number shown in the cell.
    EXPECT_EQ(1536, m_table->GetValueAsLong(0, Column(ContentListTable::COL_SIZE)));
    EXPECT_EQ(1536.0, m_table->GetValueAsDouble(0, Column(ContentListTable::COL_SIZE)));
    EXPECT_EQ(wxS("Size"), m_table->GetColLabelValue(Column(ContentListTable::COL_SIZE)));
    EXPECT_EQ(wxString(), m_table->GetColLabelValue(Column(ContentListTable::COL_CHECK)));

    // Rows beyond the list answer the neutral values.
    EXPECT_EQ(wxString(), m_table->GetValue(2, Column(ContentListTable::COL_TITLE)));
    EXPECT_TRUE(m_table->IsEmptyCell(-1, 0));
    EXPECT_EQ(0, m_table->GetValueAsLong(5, Column(ContentListTable::COL_SIZE)));
    EXPECT_FALSE(m_table->GetValueAsBool(5, ContentListTable::PLAYING_COLUMN));
    EXPECT_EQ(nullptr, m_table->GetValueAsCustom(5, Column(ContentListTable::COL_IMAGE), wxS("image")));

    // PLAYING_COLUMN is passed as the column itself and not looked up with Column, since it is not
    // one of the types in kAllColumns.
    m_list.GetItem(1)->SetPlaying(true);
    EXPECT_FALSE(m_table->GetValueAsBool(0, ContentListTable::PLAYING_COLUMN));
    EXPECT_TRUE(m_table->GetValueAsBool(1, ContentListTable::PLAYING_COLUMN));
}

TEST_F(ContentListTableTest, WithoutColumnsEveryQueryIsNeutral)
{
    // The list has a row, so the neutral answers below come from the missing columns and not from
    // a missing row. Note that the neutral double is -1, while the long for a missing row is 0.
    FixtureTable table(&m_list, false);
    m_list.Append(new CIPhoto(wxS("/a.jpg")), false);
    table.SetContentList(&m_list, false);
    EXPECT_EQ(0, table.GetNumberCols());
    EXPECT_EQ(wxString(), table.GetTypeName(0, 0));
    EXPECT_EQ(wxString(), table.GetValue(0, 0));
    EXPECT_EQ(-1.0, table.GetValueAsDouble(0, 0));
    EXPECT_TRUE(table.IsEmptyCell(0, 0));
}

TEST_F(ContentListTableTest, TitlesSortWithoutCaseAndEmptyFirstAscendingLastDescending)
{
    // The second item has neither title nor path, so there is no file name to fall back on and its
    // title stays empty. Mixed case matters here: a comparison by character code would put
    // "Cherry" before "apple pie".
    Fill({{"/p/1.jpg", "banana", 1, "", ""},
          {"", "", 1, "", ""},
          {"/p/3.jpg", "Apple", 1, "", ""},
          {"/p/4.jpg", "apple pie", 1, "", ""},
          {"/p/5.jpg", "Cherry", 1, "", ""}});
    const int title = Column(ContentListTable::COL_TITLE);

    // Toggle is true, yet the first sort of a column is ascending. Only a repeated sort of the
    // same column turns the direction round.
    m_table->SortByColumn(title, true);
    EXPECT_TRUE(m_table->IsAscending());
    EXPECT_EQ(ContentListTable::COL_TITLE, m_table->GetSortType());
    EXPECT_EQ((std::vector<wxString>{wxS(""), wxS("/p/3.jpg"), wxS("/p/4.jpg"), wxS("/p/1.jpg"), wxS("/p/5.jpg")}),
              Paths());
    // One sort reports busy once. The test with an empty list expects no report.
    EXPECT_EQ(1, m_ui.m_busyCount);

    m_table->SortByColumn(title, true);
    EXPECT_FALSE(m_table->IsAscending());
    EXPECT_EQ((std::vector<wxString>{wxS("/p/5.jpg"), wxS("/p/1.jpg"), wxS("/p/4.jpg"), wxS("/p/3.jpg"), wxS("")}),
              Paths());

    // Without toggle the order stays; another column starts ascending.
    m_table->SortByColumn(title, false);
    EXPECT_FALSE(m_table->IsAscending());
    // The direction was descending, so this shows that a new column starts over and does not
    // inherit or flip the old direction.
    m_table->SortByColumn(Column(ContentListTable::COL_SOURCE), true);
    EXPECT_TRUE(m_table->IsAscending());
    EXPECT_EQ(wxS(""), Paths().front());
}

TEST_F(ContentListTableTest, SizesAndDatesSortByTheirNumbers)
{
    // Sizes past what an int holds (3 GiB and 5 GiB), and dates whose texts
    // sort the other way.
    Fill({{"/p/big.jpg", "", 5LL << 30, "Jan 05, 2010", "b"},
          {"/p/small.jpg", "", 1024, "Dec 31, 2009", "a"},
          {"/p/unknown.jpg", "", -1, "no date", ""},
          {"/p/mid.jpg", "", 3LL << 30, "Feb 01, 2009", "c"}});

    // Cut to 32 bits, 3 GiB would turn negative and 5 GiB would become 1 GiB, which would put
    // mid.jpg before unknown.jpg. The unknown size of -1 sorts before 1024.
    m_table->SortByColumn(Column(ContentListTable::COL_SIZE), true);
    EXPECT_EQ((std::vector<wxString>{wxS("/p/unknown.jpg"), wxS("/p/small.jpg"), wxS("/p/mid.jpg"),
                                     wxS("/p/big.jpg")}),
              Paths());
    m_table->SortByColumn(Column(ContentListTable::COL_SIZE), true);
    EXPECT_EQ((std::vector<wxString>{wxS("/p/big.jpg"), wxS("/p/mid.jpg"), wxS("/p/small.jpg"),
                                     wxS("/p/unknown.jpg")}),
              Paths());

    // By text the order would be Dec, Feb, Jan, "no date". By time it is Feb 2009, Dec 2009, Jan
    // 2010, and a text that is no date comes first when ascending.
    m_table->SortByColumn(Column(ContentListTable::COL_DATE_TAKEN), true);
    EXPECT_EQ((std::vector<wxString>{wxS("/p/unknown.jpg"), wxS("/p/mid.jpg"), wxS("/p/small.jpg"),
                                     wxS("/p/big.jpg")}),
              Paths());

    // The list is still in date order here, which differs from the artist order, so the sort has
    // to move rows to pass.
    m_table->SortByColumn(Column(ContentListTable::COL_ARTIST), true);
    EXPECT_EQ((std::vector<wxString>{wxS("/p/unknown.jpg"), wxS("/p/small.jpg"), wxS("/p/big.jpg"),
                                     wxS("/p/mid.jpg")}),
              Paths());
}

TEST_F(ContentListTableTest, PictureStatusAndCheckColumnsNeverReorder)
{
    // The rows start out of order by path, title and size alike, so a sort by one of these would
    // show.
    Fill({{"/p/b.jpg", "b", 2, "", ""}, {"/p/a.jpg", "a", 1, "", ""}, {"/p/c.jpg", "c", 3, "", ""}});
    const std::vector<wxString> before = Paths();
    for (int type : {ContentListTable::COL_IMAGE, ContentListTable::COL_STATUS, ContentListTable::COL_CHECK}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(m_table->IsColumnSortable(Column(type)));
        m_table->SortByColumn(Column(type), true);
        EXPECT_EQ(before, Paths());
        // The sort type stays at -1, the value for no sort, even though the pass for the check
        // column does change the checks.
        EXPECT_EQ(-1, m_table->GetSortType());
    }
    // A click on the check column sets every check to the opposite of the
    // first item's.
    EXPECT_TRUE(m_list.AreAllChecked(true));
    // The first item is still checked, so its opposite, unchecked, goes to the whole list,
    // including the item that already was.
    m_list.GetItem(2)->SetChecked(false);
    m_table->SortByColumn(Column(ContentListTable::COL_CHECK), true);
    EXPECT_TRUE(m_list.AreAllChecked(false));
    // The first item is unchecked while the second is checked. The first decides, so the whole
    // list becomes checked.
    m_list.GetItem(1)->SetChecked(true);
    m_table->SortByColumn(Column(ContentListTable::COL_CHECK), true);
    EXPECT_TRUE(m_list.AreAllChecked(true));
}

TEST_F(ContentListTableTest, SortingAnEmptyListChangesNothing)
{
    // Fill still sets the columns for an empty list, so the title column exists and only the lack
    // of rows stops the sort.
    Fill({});
    m_table->SortByColumn(Column(ContentListTable::COL_TITLE), true);
    EXPECT_EQ(-1, m_table->GetSortType());
    EXPECT_EQ(0, m_ui.m_busyCount);
}

TEST_F(ContentListTableTest, ColumnRecordsMoveHideAndFindByTitle)
{
    // The three lists run in parallel: type, visible, width. The size column starts hidden, which
    // leaves picture, title and type, whose numbers are 0, 1 and 4.
    FixtureTable table(&m_list, false);
    table.SetColumns({ContentListTable::COL_IMAGE, ContentListTable::COL_TITLE, ContentListTable::COL_SIZE,
                      ContentListTable::COL_TYPE},
                     {true, true, false, true}, {60, -1, 80, 90});
    const auto types = [&] {
        std::vector<int> visible;
        for (int col = 0; col < table.GetNumberCols(); ++col)
            visible.push_back(table.GetColumnType(col));
        return visible;
    };
    EXPECT_EQ((std::vector<int>{0, 1, 4}), types());
    // The search by title also finds hidden columns, unlike FindVisibleColumn. The second argument
    // asks for exact case, so "size" does not match the label "Size".
    EXPECT_EQ(ContentListTable::COL_SIZE, table.FindColumnTypeByTitle(wxS("SIZE"), false));
    EXPECT_EQ(-1, table.FindColumnTypeByTitle(wxS("size"), true));
    EXPECT_EQ(-1, table.FindVisibleColumn(ContentListTable::COL_SIZE));

    // The third visible column dragged onto the first lands before it.
    table.MoveColumn(2, 0);
    EXPECT_EQ((std::vector<int>{4, 0, 1}), types());
    EXPECT_TRUE(table.AreColumnsChanged());
    // The width moves with its record: 90 was given to the type column, which is now in front.
    EXPECT_EQ(90, table.GetColumnRecords().front().width);

    table.SaveColumnSettings();
    EXPECT_FALSE(table.AreColumnsChanged());
    // There are only four records and 7 matches none of them, so nothing may change and the table
    // must not count as changed.
    table.ToggleColumnVisible(7);
    EXPECT_FALSE(table.AreColumnsChanged());
    EXPECT_EQ((std::vector<int>{4, 0, 1}), types());
    // The hidden size column comes back in its own place behind the title, not at the place it had
    // before the move.
    table.ToggleColumnVisible(3);
    EXPECT_EQ((std::vector<int>{4, 0, 1, 3}), types());
    EXPECT_TRUE(table.AreColumnsChanged());
}

TEST_F(ContentListTableTest, AMissingThumbnailShowsTheIconAndIsWantedNowUnlessPassive)
{
    Fill({{"/p/a.jpg", "a", 1, "", ""}});
    auto* video = new CIVideo(wxS("/v/b.mp4"));
    m_list.Append(video, false);
    m_table->SetContentList(&m_list, false);
    const int image = Column(ContentListTable::COL_IMAGE);

    const auto* icon = static_cast<const wxImage*>(m_table->GetValueAsCustom(0, image, wxS("image")));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(wxSize(32, 32), icon->GetSize());
    EXPECT_EQ(255, icon->GetRed(0, 0));
    EXPECT_EQ(ContentItem::PRIORITY_WANTED_NOW, m_list.GetItem(0)->GetLoadPriority());
    // For the picture column the bool tells whether the item has a thumbnail of its own; the icon
    // drawn in its place does not count.
    EXPECT_FALSE(m_table->GetValueAsBool(0, image));
    const auto* videoIcon = static_cast<const wxImage*>(m_table->GetValueAsCustom(1, image, wxS("image")));
    ASSERT_NE(nullptr, videoIcon);
    EXPECT_EQ(255, videoIcon->GetGreen(0, 0));
    EXPECT_EQ(wxSize(32, 32), m_table->GetIconSize());

    // A thumbnail is answered as it is and stamps its item as drawn.
    m_list.GetItem(0)->SetThumbnail(wxImage(8, 6));
    // The stamp is read after SetThumbnail, so the increase checked below can only come from the
    // table's answer.
    const std::uint64_t stamp = m_list.GetItem(0)->GetUseStamp();
    // The pointers are compared, so the table must hand out the item's own image and not a copy.
    EXPECT_EQ(m_list.GetItem(0)->GetThumbnail(), m_table->GetValueAsCustom(0, image, wxS("image")));
    EXPECT_TRUE(m_table->GetValueAsBool(0, image));
    EXPECT_GT(m_list.GetItem(0)->GetUseStamp(), stamp);

    FixtureTable passive(&m_list, true);
    passive.SetColumns({ContentListTable::COL_IMAGE});
    // The active table has already been asked for this video's picture. Setting the priority back
    // to normal makes a raise by the passive table visible.
    video->SetLoadPriority(ContentItem::PRIORITY_NORMAL);
    const auto* passiveIcon = static_cast<const wxImage*>(passive.GetValueAsCustom(1, 0, wxS("image")));
    ASSERT_NE(nullptr, passiveIcon);
    EXPECT_EQ(255, passiveIcon->GetGreen(0, 0));
    EXPECT_EQ(ContentItem::PRIORITY_NORMAL, video->GetLoadPriority());
    const std::uint64_t passiveStamp = m_list.GetItem(0)->GetUseStamp();
    // The passive table is asked for an existing thumbnail here, and even that must leave the use
    // stamp alone.
    passive.GetValueAsCustom(0, 0, wxS("image"));
    EXPECT_EQ(passiveStamp, m_list.GetItem(0)->GetUseStamp());
}

TEST_F(ContentListTableTest, ChecksOfTheSelectionFlipTogetherAfterTheFirstSelected)
{
    Fill({{"/p/a.jpg", "a", 1, "", ""}, {"/p/b.jpg", "b", 1, "", ""}, {"/p/c.jpg", "c", 1, "", ""},
          {"/p/d.jpg", "d", 1, "", ""}});
    // Item 1 is the first selected and is unchecked, so the whole selection becomes checked. Item
    // 2 stays checked, where a flip of each item by itself would clear it. Item 0 is not selected
    // and keeps its state.
    for (int i : {1, 2, 3})
        m_list.GetItem(i)->SetSelected(true);
    m_list.GetItem(2)->SetChecked(true);
    m_table->ToggleCheckedOfSelection();
    EXPECT_FALSE(m_list.GetItem(0)->IsChecked());
    for (int i : {1, 2, 3})
        EXPECT_TRUE(m_list.GetItem(i)->IsChecked()) << i;
}

} // namespace

namespace {

TEST_F(ContentListTableTest, DraggedRowsAreTheSelectedAndTheCurrentInRowOrder)
{
    Fill({{"/p/a.jpg", "a", 1, "", ""}, {"/p/b.jpg", "b", 1, "", ""}, {"/p/c.jpg", "c", 1, "", ""},
          {"/p/d.jpg", "d", 1, "", ""}});
    // The rows are selected from the bottom up and the current row is not selected, so the
    // expected order a, b, d can only come from the row order.
    m_list.GetItem(3)->SetSelected(true);
    m_list.GetItem(1)->SetSelected(true);
    m_list.SetCurrent(0);
    ZoltContentDataObject data;
    EXPECT_TRUE(m_table->AddSelectionToData(&data));
    std::vector<wxString> paths;
    for (const wxString& line : data.GetFilenames()) {
        // Lines that do not start with the photos' folder are passed over, and in the others the
        // path ends at the first '|'.
        if (line.StartsWith(wxS("/p/")))
            paths.push_back(line.BeforeFirst('|'));
    }
    EXPECT_EQ((std::vector<wxString>{wxS("/p/a.jpg"), wxS("/p/b.jpg"), wxS("/p/d.jpg")}), paths);
}

} // namespace
