/*
 * Supplies the text and the sort numbers for photo rows. Dimensions and the date taken are read
 * from the photo on each call, and the other columns are left to the base table.
 */
#include "views/PhotoDetailsTable.h"

#include "core/CIPhoto.h"
#include "views/ViewFunctions.h"

PhotoDetailsTable::PhotoDetailsTable(ContentList* list) : ContentListTable(list, false) {}

wxString PhotoDetailsTable::GetValue(int row, int col)
{
    // Null when the row's item is not a photo; both photo columns then show empty text.
    const auto* photo = dynamic_cast<const CIPhoto*>(GetRowItem(row));
    switch (GetColumnType(col)) {
    case COL_DIMENSIONS:
        // A server's photo may come without its dimensions (-1).
        if (!photo || photo->GetWidth() <= 0 || photo->GetHeight() <= 0)
            return wxString();
        return wxString::Format(wxS("%d x %d"), photo->GetWidth(), photo->GetHeight());
    case COL_DATE_TAKEN:
        return photo ? FormatDetailsDate(photo->GetDateTaken()) : wxString();
    default:
        return ContentListTable::GetValue(row, col);
    }
}

double PhotoDetailsTable::GetValueAsDouble(int row, int col)
{
    if (GetColumnType(col) != COL_DIMENSIONS)
        return ContentListTable::GetValueAsDouble(row, col);
    const auto* photo = dynamic_cast<const CIPhoto*>(GetRowItem(row));
    // Photos without dimensions count as 0, below those that have them.
    if (!photo || photo->GetWidth() <= 0 || photo->GetHeight() <= 0)
        return 0;
    // Widened before multiplying: 50000 x 50000 is 2500000000, too large for a 32-bit int.
    return static_cast<double>(photo->GetWidth()) * photo->GetHeight();
}

void PhotoDetailsTable::SetupColumns()
{
    // The picture has to stay first, as PhotoDetailsControl::SetupTable sizes column 0 to the
    // thumbnail.
    SetColumns({COL_IMAGE, COL_TITLE, COL_DIMENSIONS, COL_SIZE, COL_TYPE, COL_DATE_TAKEN, COL_SOURCE});
}
