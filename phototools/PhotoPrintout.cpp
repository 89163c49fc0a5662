#include "phototools/PhotoPrintout.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/PictureSizing.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace {

// The gap around each photo, in screen pixels.
const int GAP = 7;
const int THUMBNAIL_SIZE = 320;

} // namespace

PhotoPrintout::PhotoPrintout() : wxPrintout(wxS("Printout"))
{
}

PhotoPrintout::~PhotoPrintout() = default;

int PhotoPrintout::GetPageCount() const
{
    if (m_singlePage != -1)
        return 1;
    if (!m_items)
        return 0;
    const int perPage = m_rows * m_columns;
    return (m_items->GetCount() + perPage - 1) / perPage;
}

bool PhotoPrintout::IsPageValid(int page) const
{
    if (m_singlePage != -1)
        return page == m_singlePage;
    const int first = m_items && m_items->GetCount() > 0 ? 1 : 0;
    return page >= first && page <= GetPageCount();
}

bool PhotoPrintout::HasPage(int page)
{
    return page <= GetPageCount();
}

void PhotoPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = GetPageCount();
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool PhotoPrintout::OnPrintPage(int page)
{
    if (wxDC* dc = GetDC())
        DrawPage(*dc, m_singlePage != -1 ? m_singlePage : page, 0, 0);
    return true;
}

int PhotoPrintout::GetGap(int printerPpi, int screenPpi)
{
    return GAP * (screenPpi == 0 ? 1 : printerPpi / screenPpi);
}

void PhotoPrintout::DrawPage(wxDC& dc, int page, int verticalMargin, int horizontalMargin)
{
    if (!m_items)
        return;
    int deviceWidth = 0;
    int deviceHeight = 0;
    dc.GetSize(&deviceWidth, &deviceHeight);
    const int pageWidth = dc.DeviceToLogicalXRel(deviceWidth);
    const int pageHeight = dc.DeviceToLogicalYRel(deviceHeight);
    const int cellWidth = static_cast<int>(double(pageWidth - 2 * horizontalMargin) / m_columns);
    const int cellHeight = static_cast<int>(double(pageHeight - 2 * verticalMargin) / m_rows);

    int printerX = 0, printerY = 0, screenX = 0, screenY = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    const int gapX = GetGap(printerX, screenX);
    const int gapY = GetGap(printerY, screenY);

    const int perPage = m_rows * m_columns;
    for (int k = 0;; ++k) {
        const int index = (page - 1) * perPage + k;
        if (index < 0 || index >= page * perPage || index >= m_items->GetCount())
            break;
        ContentItem* item = m_items->GetItem(index);
        if (!item)
            break;

        const wxImage* image = nullptr;
        CIPhoto* loadedHere = nullptr;
        if (m_preview) {
            if (!item->HasThumbnail())
                item->LoadThumbnail(THUMBNAIL_SIZE, THUMBNAIL_SIZE);
            image = item->GetThumbnail();
        } else if (auto* photo = dynamic_cast<CIPhoto*>(item)) {
            // A printout of many photos holds one full image at a time.
            if (!photo->IsFullImageLoaded() && photo->LoadFullImage())
                loadedHere = photo;
            image = photo->GetFullImage();
        }
        if (!image || !image->IsOk())
            break;

        const wxSize fitted = FitSizeToBox(image->GetWidth(), image->GetHeight(), cellWidth - 2 * gapX,
                                           cellHeight - 2 * gapY);
        const int column = k % m_columns;
        const int row = k / m_columns;
        const int x = column * cellWidth + (cellWidth - fitted.x) / 2 + horizontalMargin;
        const int y = row * cellHeight + (cellHeight - fitted.y) / 2 + verticalMargin;
        if (fitted.x > 0 && fitted.y > 0) {
            if (fitted == image->GetSize()) {
                dc.DrawBitmap(wxBitmap(*image), x, y);
            } else {
                const wxImage scaled = image->Scale(fitted.x, fitted.y, m_preview ? wxIMAGE_QUALITY_NORMAL
                                                                                  : wxIMAGE_QUALITY_HIGH);
                dc.DrawBitmap(wxBitmap(scaled), x, y);
            }
        }
        if (loadedHere)
            loadedHere->FreeFullImage();
    }
}
