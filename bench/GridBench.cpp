// The content grid: its table sorting 100,000 rows by Title (held against
// std::sort with CmpNoCase over the same titles), by Size and by Date taken,
// and one paint of a 40-row screen of photos with thumbnails in the shipped
// skin's photo details look (needs a display, as under Xvfb).

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ProgramFolders.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "ui/ControlsDocument.h"
#include "views/ContentListTable.h"
#include "views/VDGridControl.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kSortRows = 100000;
const int kScreenRows = 40;

// The same set serves the sorts and the paint. SortBy looks a column up by its type, so a sorted
// type has to be in this list.
const int kPhotoColumns[] = {ContentListTable::COL_IMAGE, ContentListTable::COL_TITLE,
                             ContentListTable::COL_SIZE,  ContentListTable::COL_TYPE,
                             ContentListTable::COL_DATE_TAKEN, ContentListTable::COL_SOURCE};

// Dates taken as the photo details show them.
class PhotoTable : public ContentListTable
{
public:
    using ContentListTable::ContentListTable;

    wxString GetValue(int row, int col) override
    {
        // Only this column is formatted here, and a row without an item gives an empty text; the
        // other columns keep the base table's text.
        if (GetColumnType(col) == COL_DATE_TAKEN) {
            auto* photo = static_cast<CIPhoto*>(GetRowItem(row));
            return photo ? photo->GetDateTaken().Format(wxS("%b %d, %Y")) : wxString();
        }
        return ContentListTable::GetValue(row, col);
    }
};

// Photos with titles of mixed case, sizes up to 2 GB and dates over 20
// years, in a fixed random order.
class PhotoRows
{
public:
    explicit PhotoRows(int count)
    {
        static const char* const words[] = {"Harbour", "beach", "Old Town", "sunset", "Birthday", "garden",
                                            "MOUNTAIN", "lake", "Party", "snow", "Market", "bridge"};
        // The fixed seed gives every instance of the same count the same photos within one build,
        // so the grid's title sort and the std::sort it is held against work on the same strings.
        std::mt19937 random(46);
        for (int i = 0; i < count; ++i) {
            auto* photo = new CIPhoto(wxString::Format(wxS("/photos/%06d.jpg"), i));
            photo->SetTitle(wxString::Format(wxS("%s %s %d"), words[random() % 12], words[random() % 12],
                                             static_cast<int>(random() % 1000)));
            // Stays below 2,147,483,647, the largest 32-bit int.
            photo->SetFileSize(static_cast<int>(random() % 2000000000));
            // Days run from 1 to 28, so that every month has them and no date such as 30 February
            // comes up; years run from 2000 to 2019.
            photo->SetDateTaken(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(1 + random() % 28),
                                           static_cast<wxDateTime::Month>(random() % 12),
                                           static_cast<int>(2000 + random() % 20)));
            m_items.emplace_back(photo);
        }
        // Has to come before the list is filled: m_items owns the photos through unique_ptr, and a
        // list that also deleted them would free them twice.
        m_list.SetOwnsItems(false);
        Reset();
    }
    ~PhotoRows() { m_list.Clear(); }

    // The rows in their first order again.
    void Reset()
    {
        // Sorting reorders the list only. m_items keeps the order of creation, so refilling from
        // it undoes a sort without making new photos.
        m_list.Clear();
        for (const auto& item : m_items)
            m_list.Append(item.get(), false);
    }

    ContentList& List() { return m_list; }
    std::vector<wxString> Titles() const
    {
        std::vector<wxString> titles;
        for (const auto& item : m_items)
            titles.push_back(item->GetTitle());
        return titles;
    }

private:
    std::vector<std::unique_ptr<CIPhoto>> m_items;
    ContentList m_list;
};

void SortBy(benchmark::State& state, int type)
{
    test::RecordingUserInterface quiet;
    PhotoRows rows(kSortRows);
    PhotoTable table(&rows.List(), true);
    table.SetColumns(std::vector<int>(std::begin(kPhotoColumns), std::end(kPhotoColumns)));
    for (auto _ : state) {
        // Without the refill, every iteration after the first would sort rows that are already in
        // order. It runs with the clock stopped, so only the sort counts.
        state.PauseTiming();
        rows.Reset();
        state.ResumeTiming();
        // The sort takes a column's visible position, not its type, hence the lookup.
        table.SortByColumn(table.FindVisibleColumn(type), false);
    }
    state.counters["rows"] = kSortRows;
}

void BM_GridSortTitle(benchmark::State& state)
{
    SortBy(state, ContentListTable::COL_TITLE);
}
BENCHMARK(BM_GridSortTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the title sort is held against: the same titles, sorted directly.
void BM_TitlesStdSortCmpNoCase(benchmark::State& state)
{
    const PhotoRows rows(kSortRows);
    const std::vector<wxString> first = rows.Titles();
    for (auto _ : state) {
        state.PauseTiming();
        // std::sort works in place, so each iteration needs a fresh unsorted copy, made outside
        // the timing.
        std::vector<wxString> titles = first;
        state.ResumeTiming();
        // The strict comparison matters: titles that differ only in case, such as "Lake" and
        // "lake", must compare as not less in both directions, or std::sort's behaviour is
        // undefined.
        std::sort(titles.begin(), titles.end(), [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
        // Keeps the optimizer from dropping the sort as work whose result is unused.
        benchmark::DoNotOptimize(titles.data());
    }
    state.counters["rows"] = kSortRows;
}
BENCHMARK(BM_TitlesStdSortCmpNoCase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridSortSize(benchmark::State& state)
{
    SortBy(state, ContentListTable::COL_SIZE);
}
BENCHMARK(BM_GridSortSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridSortDateTaken(benchmark::State& state)
{
    SortBy(state, ContentListTable::COL_DATE_TAKEN);
}
BENCHMARK(BM_GridSortDateTaken)->Unit(benchmark::kMillisecond)->UseRealTime();

// One paint of every cell of 40 rows whose photos hold 320 x 240 thumbnails,
// through the grid's renderers into a bitmap of the screen's size.
void BM_GridPaint40Rows(benchmark::State& state)
{
    // The cast gives null when the toolkit runs with a console application object or none; the
    // frame and grid below need the graphical one.
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance())) {
        state.SkipWithError("needs a display");
        return;
    }
    test::ScopedConfig config;
    wxFileName graphics = wxFileName::DirName(test::RuntimeDir() + wxS("/graphics"));
    graphics.MakeRelativeTo(GetProgramFolderPath());
    // The setting has to be written before the skin is loaded below, and it holds the folder
    // relative to the program's own.
    config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
    ControlsDocument skin;
    if (!skin.Load()) {
        state.SkipWithError("the shipped skin did not load");
        return;
    }

    PhotoRows rows(kScreenRows);
    // One plain image made in memory serves all rows, so no picture file is decoded for the
    // thumbnails.
    wxImage thumbnail(320, 240);
    thumbnail.SetRGB(wxRect(0, 0, 320, 240), 90, 140, 200);
    for (int row = 0; row < kScreenRows; ++row)
        rows.List().GetItem(row)->SetThumbnail(thumbnail);

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"));
    auto* grid = new VDGridControl(frame, wxID_ANY, wxDefaultPosition, wxSize(900, 600), wxWANTS_CHARS,
                                   wxS("PhotoDetailsControl"));
    auto* table = new PhotoTable(&rows.List(), false);
    grid->SetContentTable(table);
    table->SetContentList(&rows.List(), true);
    table->SetColumns(std::vector<int>(std::begin(kPhotoColumns), std::end(kPhotoColumns)));
    // The cell list is built once, ahead of the timed loop. With all six columns shown it holds 40
    // x 6 = 240 cells.
    wxGridCellCoordsArray cells;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            cells.push_back(wxGridCellCoords(row, col));

    // The bitmap is as tall as all the rows together, beyond the grid window's 600 pixels if need
    // be: rows of 20 pixels give 800. So no row falls outside the drawing surface.
    const int height = kScreenRows * grid->GetDefaultRowSize();
    wxBitmap screen(900, height, 24);
    wxMemoryDC dc(screen);
    for (auto _ : state)
        grid->DrawGridCellArea(dc, cells);
    // The bitmap is taken out of the device context before either of them is destroyed.
    dc.SelectObject(wxNullBitmap);
    state.counters["rows"] = kScreenRows;
    // Destroy may only queue a top-level window for deletion, so the events are pumped once here,
    // while rows, whose list the grid's table uses, still exists.
    frame->Destroy();
    test::PumpEventsOnce();
}
BENCHMARK(BM_GridPaint40Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
