#include "phototools/PhotoPrintout.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/LastErrorLog.h"
#include "core/PictureSizing.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __WXGTK__
#include <cairo.h>
#endif

namespace {

// The gap around each photo, in screen pixels.
const int GAP = 7;
const int THUMBNAIL_SIZE = 320;

#ifdef __WXGTK__
// The sheet of paper in the logical units of a printer context drawing with
// cairo: the sheet in the cairo surface's own units, points, taken back
// through the context's transformation. The desktop's printing moves the
// origin into the margins by the sides of a turned page while the toolkit
// moves it back by those of an upright one, so in landscape the origin the
// toolkit reports is off by the difference of two margins; the surface's own
// sheet is not. A surface may hold the sheet upright and be turned itself:
// of the two ways, the one whose sheet comes back in the context's size.
bool FindSheet(wxDC& dc, wxRect& sheet)
{
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    const int ppi = dc.GetPPI().x;
    if (!cr || !dynamic_cast<wxPrinterDC*>(&dc) || ppi <= 0)
        return false;
    int width = 0, height = 0;
    dc.GetSize(&width, &height);
    const double pointsWide = width * 72.0 / ppi, pointsHigh = height * 72.0 / ppi;
    double bestMiss = std::numeric_limits<double>::max();
    for (const bool turned : {false, true}) {
        const double sheetWide = turned ? pointsHigh : pointsWide, sheetHigh = turned ? pointsWide : pointsHigh;
        double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;
        for (const double x : {0.0, sheetWide}) {
            for (const double y : {0.0, sheetHigh}) {
                double ux = x, uy = y;
                cairo_device_to_user(cr, &ux, &uy);
                left = std::min(left, ux);
                right = std::max(right, ux);
                top = std::min(top, uy);
                bottom = std::max(bottom, uy);
            }
        }
        const double miss = std::fabs(right - left - width) + std::fabs(bottom - top - height);
        if (miss < bestMiss) {
            bestMiss = miss;
            const int x = dc.DeviceToLogicalX(static_cast<wxCoord>(std::lround(left)));
            const int y = dc.DeviceToLogicalY(static_cast<wxCoord>(std::lround(top)));
            sheet = wxRect(x, y, dc.DeviceToLogicalXRel(width), dc.DeviceToLogicalYRel(height));
        }
    }
    // Within a point of the context's size, else the transformation is not
    // one this reads.
    return bestMiss <= 2.0 * ppi / 72.0;
}
#endif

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

bool PhotoPrintout::CanReadPhotos(wxString& failure)
{
    if (!m_items)
        return true;
    const int perPage = m_rows * m_columns;
    const int first = m_singlePage > 0 ? (m_singlePage - 1) * perPage : 0;
    const int end = m_singlePage > 0 ? std::min(m_items->GetCount(), m_singlePage * perPage) : m_items->GetCount();
    for (int index = first; index < end; ++index) {
        auto* photo = dynamic_cast<CIPhoto*>(m_items->GetItem(index));
        if (!photo || photo->IsFullImageLoaded())
            continue;
        LastErrorLog errors;
        if (photo->LoadFullImage()) {
            photo->FreeFullImage();
            continue;
        }
        failure = errors.GetLastError();
        if (failure.empty())
            failure = wxString::Format(_("The picture '%s' cannot be read."), photo->GetPath());
        return false;
    }
    return true;
}

int PhotoPrintout::GetGap(int printerPpi, int screenPpi)
{
    return GAP * (screenPpi == 0 ? 1 : printerPpi / screenPpi);
}

wxRect PhotoPrintout::GetPageRect(wxDC& dc) const
{
#ifdef __WXGTK__
    wxRect sheet;
    if (FindSheet(dc, sheet))
        return sheet;
#endif
    if (&dc == GetDC())
        return GetLogicalPageRect();
    int width = 0, height = 0;
    dc.GetSize(&width, &height);
    return wxRect(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0), dc.DeviceToLogicalXRel(width),
                  dc.DeviceToLogicalYRel(height));
}

void PhotoPrintout::DrawPage(wxDC& dc, int page, int verticalMargin, int horizontalMargin)
{
    if (!m_items)
        return;
    const wxRect sheet = GetPageRect(dc);
    const int cellWidth = static_cast<int>(double(sheet.width - 2 * horizontalMargin) / m_columns);
    const int cellHeight = static_cast<int>(double(sheet.height - 2 * verticalMargin) / m_rows);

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
        const int x = sheet.x + column * cellWidth + (cellWidth - fitted.x) / 2 + horizontalMargin;
        const int y = sheet.y + row * cellHeight + (cellHeight - fitted.y) / 2 + verticalMargin;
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
