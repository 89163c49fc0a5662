/*
 * Supplies the song grid with cell texts, numbers, sort order and columns. Cell calls look up the
 * row's item and, when it is a song, answer by the column's type; types not handled here go to the
 * base table. Column layouts travel between the node's stored records and the base table's column
 * records: SetupColumns merges stored rows with the defaults of the node's kind, and
 * SaveColumnSettings writes the result back. Sorting by album runs through a static function that
 * finds its way back to the table through the sort pair's context.
 */
#include "views/MusicDetailsTable.h"

#include "core/CISong.h"
#include "core/DBMusicColumns.h"
#include "core/TextUtils.h"
#include "core/ZoltNode.h"
#include "views/VDGridControl.h"

#include <wx/intl.h>

#include <algorithm>

MusicDetailsTable::MusicDetailsTable(ContentList* list) : ContentListTable(list, false) {}

// The bits are tested in this order, so a node with both the DLNA and the audio CD bit gets the
// DLNA set. The order of the entries is the order of the columns when nothing is stored. The set
// is also the list of what a kind offers: a type taken out of it makes SetupColumns delete the
// stored rows of that type.
std::vector<MusicDetailsTable::DefaultColumn> MusicDetailsTable::GetDefaultColumns(unsigned kindBits)
{
    if (kindBits & ZoltNode::KIND_DLNA)
        return {{COL_TITLE, true}, {COL_TAGS, true},  {COL_ARTIST, true}, {COL_ALBUM, true}, {COL_GENRE, true},
                {COL_DURATION, true}, {COL_TRACK, true}, {COL_SIZE, true}, {COL_TYPE, true}, {COL_YEAR, false}};
    if (kindBits & ZoltNode::KIND_AUDIO_CD)
        return {{COL_TITLE, true},    {COL_ARTIST, true}, {COL_ALBUM_ARTIST, true}, {COL_GENRE, true},
                {COL_DURATION, true}, {COL_TRACK, true},  {COL_COMPOSER, false},    {COL_YEAR, false}};
    return {{COL_TITLE, true},  {COL_TAGS, true},      {COL_ARTIST, true},   {COL_ALBUM_ARTIST, true},
            {COL_ALBUM, true},  {COL_GENRE, true},     {COL_DURATION, true}, {COL_TRACK, true},
            {COL_SIZE, true},   {COL_TYPE, true},      {COL_COMPOSER, false}, {COL_YEAR, false},
            {COL_COMMENT, false}};
}

wxString MusicDetailsTable::GetValue(int row, int col)
{
    const auto* song = dynamic_cast<const CISong*>(GetRowItem(row));
    if (!song)
        return ContentListTable::GetValue(row, col);
    switch (GetColumnType(col)) {
    case COL_ARTIST:
        return song->GetArtist();
    case COL_ALBUM:
        return song->GetAlbum();
    case COL_GENRE:
        return song->GetGenre();
    case COL_COMPOSER:
        return song->GetComposer();
    case COL_ALBUM_ARTIST:
        return song->GetAlbumArtist();
    case COL_DURATION:
        // A length or track number of zero or less leaves the cell empty, so a song without a
        // track number shows nothing instead of 0.
        return song->GetDuration() > 0 ? FormatDuration(song->GetDuration()) : wxString();
    case COL_TRACK:
        return song->GetTrack() > 0 ? wxString::Format(wxS("%d"), song->GetTrack()) : wxString();
    case COL_TAGS:
        return song->AreTagsCleaned() ? _("Cleaned") : wxString();
    case COL_YEAR:
        // The comparison is with the translated form of the text, and a match shows a single
        // blank.
        return song->GetYear() == _("0000 00 00") ? wxString(wxS(" ")) : song->GetYear();
    case COL_COMMENT:
        return song->GetCommentWithoutMarker();
    default:
        return ContentListTable::GetValue(row, col);
    }
}

// Unlike GetValue, a row whose item is not a song gives 0 here and does not go to the base table.
long MusicDetailsTable::GetValueAsLong(int row, int col)
{
    const auto* song = dynamic_cast<const CISong*>(GetRowItem(row));
    if (!song)
        return 0;
    switch (GetColumnType(col)) {
    case COL_DURATION:
        return song->GetDuration();
    case COL_TRACK:
        return song->GetTrack();
    default:
        return ContentListTable::GetValueAsLong(row, col);
    }
}

bool MusicDetailsTable::GetValueAsBool(int row, int col)
{
    // An image column answers false unless it is the playing column, whose value comes from the
    // base.
    if (col != PLAYING_COLUMN && GetColumnType(col) == COL_IMAGE)
        return false;
    return ContentListTable::GetValueAsBool(row, col);
}

int MusicDetailsTable::GetNumericValue(int row, int col)
{
    const auto* song = dynamic_cast<const CISong*>(GetRowItem(row));
    return song && GetColumnType(col) == COL_TRACK ? song->GetTrack() : 0;
}

ContentCompareFunction MusicDetailsTable::GetSortFunction() const
{
    // Sorting by any other column uses the base table's function.
    return GetSortType() == COL_ALBUM ? &MusicDetailsTable::CompareAlbums : ContentListTable::GetSortFunction();
}

// Runs inside the list's sort, which reads the items in their old order by
// the pairs' indices.
int MusicDetailsTable::CompareAlbums(const void* a, const void* b)
{
    const auto* first = static_cast<const ContentSortPair*>(a);
    const auto* second = static_cast<const ContentSortPair*>(b);
    // The context is a bare pointer, so it is first cast to the base table type and from there
    // down to this class.
    auto* table = static_cast<MusicDetailsTable*>(static_cast<ContentListTable*>(first->context));
    const int albumCol = table->FindVisibleColumn(COL_ALBUM);
    const wxString x = table->GetValue(first->index, albumCol);
    const wxString y = table->GetValue(second->index, albumCol);
    // Songs without an album go last: an empty x against "Abba" gives 1, the reverse gives -1.
    if (x.empty() != y.empty())
        return x.empty() ? 1 : -1;
    // Case is ignored, so "ABBA" and "Abba" count as one album and the track numbers decide
    // between their songs.
    if (const int order = x.CmpNoCase(y))
        return order < 0 ? -1 : 1;
    // With the Track column hidden there is no column to read the numbers through, and songs of
    // one album compare as equal.
    const int trackCol = table->FindVisibleColumn(COL_TRACK);
    if (trackCol < 0)
        return 0;
    // Tracks 3 and 7 give -4, which puts track 3 first. A song without a track number counts as 0
    // and comes before track 1.
    return table->GetNumericValue(first->index, trackCol) - table->GetNumericValue(second->index, trackCol);
}

// Stored rows come first in their stored order, then the defaults that have no stored row. With
// Title and Genre stored and Title, Artist and Genre as defaults, the result is Title, Genre,
// Artist. Without an owner node the lists stay empty.
void MusicDetailsTable::SetupColumns()
{
    ZoltNode* node = GetContentList() ? GetContentList()->GetOwner() : nullptr;
    const std::vector<DefaultColumn> defaults = node ? GetDefaultColumns(node->GetKindBits())
                                                     : std::vector<DefaultColumn>();
    std::vector<int> types;
    std::vector<bool> visible;
    std::vector<int> widths;
    if (node && node->BeginMusicColumns(-1)) {
        // Read to the end before deleting, so the listing is not changed
        // under its own feet.
        std::vector<MusicColumnRecord> stored;
        // A fresh record for each read keeps a field of one row from carrying over into the next.
        for (MusicColumnRecord record; node->GetNextMusicColumn(record); record = MusicColumnRecord())
            stored.push_back(record);
        for (const MusicColumnRecord& record : stored) {
            const bool offered = std::any_of(defaults.begin(), defaults.end(),
                                             [&](const DefaultColumn& column) { return column.type == record.colType; });
            // When a type is stored twice the first row wins; the later one is skipped but not
            // deleted.
            const bool taken = std::find(types.begin(), types.end(), record.colType) != types.end();
            if (!offered) {
                node->DeleteMusicColumn(record);
            } else if (!taken) {
                types.push_back(record.colType);
                visible.push_back(record.visible > 0);
                widths.push_back(record.size);
            }
        }
        const wxGrid* grid = GetView();
        for (const DefaultColumn& column : defaults) {
            if (std::find(types.begin(), types.end(), column.type) != types.end())
                continue;
            types.push_back(column.type);
            visible.push_back(column.visible);
            widths.push_back(grid ? grid->GetDefaultColSize() : -1);
        }
    } else {
        // With nothing stored the widths stay empty, while the branch above gives one width for
        // each column.
        for (const DefaultColumn& column : defaults) {
            types.push_back(column.type);
            visible.push_back(column.visible);
        }
    }
    SetColumns(types, visible, widths);
}

void MusicDetailsTable::SaveColumnSettings()
{
    ZoltNode* node = GetContentList() ? GetContentList()->GetOwner() : nullptr;
    if (!AreColumnsChanged() || !node)
        return;
    // Brings the widths into the column records, so it has to come before they are read below.
    StoreVisibleWidths();
    const std::vector<ColumnRecord>& records = GetColumnRecords();
    for (size_t i = 0; i < records.size(); ++i) {
        MusicColumnRecord row;
        row.colType = records[i].type;
        row.nodeType = static_cast<int>(node->GetKindBits());
        row.size = records[i].width;
        // The place in the records becomes the stored order, hidden columns included, so the third
        // record is stored with order 2.
        row.order = static_cast<int>(i);
        row.visible = records[i].visible ? 1 : 0;
        node->AddMusicColumn(row);
    }
    // Cleared after the rows are handed over; until the next change a further call returns at the
    // top.
    ClearColumnsChanged();
}
