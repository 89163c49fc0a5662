#include "views/ViewFunctions.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"
#include "views/ControlBase.h"

#include <wx/arrstr.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <vector>

wxWindow* FindToolWindowInEither(const ToolItemList& first, const ToolItemList& second, int id)
{
    if (wxWindow* window = FindToolWindow(first, id))
        return window;
    return FindToolWindow(second, id);
}

namespace {

// Whether the photo was left as it was because its file could not be written.
bool RotateOne(CIPhoto* photo, bool clockwise)
{
    photo->LoadFullImage();
    const wxImage* image = photo->GetFullImage();
    return image && image->IsOk() && !photo->RotateFullImage(clockwise);
}

// The keys a sort of the photo area takes once.
struct PhotoOrder
{
    std::vector<long long> dates;
    std::vector<const ContentItem*> items;
};

long long DateKey(const ContentItem* item)
{
    const auto* photo = dynamic_cast<const CIPhoto*>(item);
    const wxDateTime date = photo ? photo->GetDateTaken() : wxDateTime();
    return date.IsValid() ? date.GetValue().GetValue() : LLONG_MIN;
}

int CompareKeys(const PhotoOrder& order, size_t first, size_t second)
{
    if (order.dates[first] != order.dates[second])
        return order.dates[first] < order.dates[second] ? -1 : 1;
    return ComparePhotoNames(*order.items[first], *order.items[second]);
}

int CompareInPhotoOrder(const void* a, const void* b)
{
    const auto* first = static_cast<const ContentSortPair*>(a);
    const auto* second = static_cast<const ContentSortPair*>(b);
    const auto* order = static_cast<const PhotoOrder*>(first->context);
    const size_t count = order->dates.size();
    const size_t i = static_cast<size_t>(first->index);
    const size_t j = static_cast<size_t>(second->index);
    // Items appended while the keys were taken sort after the others.
    if (i >= count || j >= count)
        return (i >= count) - (j >= count);
    return CompareKeys(*order, i, j);
}

bool ReportKept(int kept, wxWindow* parent, const WriteFailureWatch& watch)
{
    if (kept > 0)
        ShowMessageBox(wxString::Format(_("%d photo(s) could not be turned: %s. They were left as they were."), kept,
                                        watch.DescribeCause(wxString())),
                       _("Rotate"), wxOK, parent);
    return kept == 0;
}

} // namespace

std::unique_ptr<ContentList> CloneShownSelection(const ContentList* list, const ControlBase* view, int mediaType)
{
    if (!list)
        return std::make_unique<ContentList>();
    return std::unique_ptr<ContentList>(list->CloneWhere([view, mediaType](const ContentItem& item, int index) {
        return item.IsSelected() && (mediaType == 0 || item.GetMediaType() == mediaType) &&
               (!view || view->IsItemShown(index));
    }));
}

bool RotateSelectedPhotos(ContentList* list, bool clockwise, wxWindow* parent)
{
    const WriteFailureWatch watch;
    int kept = 0;
    {
        wxBusyCursor busy;
        const int count = list ? list->GetCount() : 0;
        for (int i = 0; i < count; ++i) {
            auto* photo = dynamic_cast<CIPhoto*>(list->GetItem(i));
            if (photo && photo->IsSelected() && RotateOne(photo, clockwise))
                ++kept;
        }
    }
    return ReportKept(kept, parent, watch);
}

bool RotatePhoto(CIPhoto* photo, bool clockwise, wxWindow* parent)
{
    const WriteFailureWatch watch;
    bool kept = false;
    {
        wxBusyCursor busy;
        kept = photo && RotateOne(photo, clockwise);
    }
    return ReportKept(kept ? 1 : 0, parent, watch);
}

int ComparePhotoNames(const ContentItem& first, const ContentItem& second)
{
    const int byName = wxCmpNatural(first.GetPath().AfterLast('/'), second.GetPath().AfterLast('/'));
    return byName != 0 ? byName : first.GetPath().compare(second.GetPath());
}

void SortPhotosByDateTaken(ContentList* list)
{
    if (!list)
        return;
    PhotoOrder order;
    const int count = list->GetCount();
    order.dates.reserve(static_cast<size_t>(count));
    order.items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ContentItem* item = list->GetItem(i);
        if (!item)
            break;
        order.items.push_back(item);
        order.dates.push_back(DateKey(item));
    }
    // Mostly in order already: a scan or a refresh adds a few.
    for (size_t i = 1; i < order.items.size(); ++i) {
        if (CompareKeys(order, i - 1, i) > 0) {
            list->Sort(CompareInPhotoOrder, &order, true);
            return;
        }
    }
}

void ShowSkinContextMenu(wxWindow* window, const wxString& container, const wxPoint& point, bool screenCoords,
                         const wxString& menuName)
{
    const AppState* state = GetAppState();
    if (state && state->GetToolWindowCount() > 0)
        return;
    PopupSkinMenu(window, container, point, screenCoords, menuName);
}

void PopupSkinMenu(wxWindow* window, const wxString& container, const wxPoint& point, bool screenCoords,
                   const wxString& menuName)
{
    const ControlsDocument* skin = GetControlsDocument();
    if (!skin)
        return;
    wxPoint at = point;
    if (point.x == -1 && point.y == -1) {
        const wxSize size = window->GetSize();
        at = wxPoint(size.x / 2, size.y / 2);
    } else if (screenCoords) {
        at = window->ScreenToClient(point);
    }
    wxMenu menu;
    wxString title;
    if (skin->BuildMenuByName(&menu, title, container, menuName))
        window->PopupMenu(&menu, at);
}

wxString GetItemDisplayName(const ContentItem& item)
{
    const wxString title = item.GetTitle();
    return title.empty() ? wxFileName(item.GetPath()).GetName() : title;
}

wxString FormatDetailsDate(const wxDateTime& date)
{
    return date.IsValid() ? date.Format(wxS("%b %d, %Y")) : wxString();
}

wxString FormatAlbumLead(const ContentList* list)
{
    return list && !list->GetName().empty() ? wxString::Format(wxS("%s - "), list->GetName()) : wxString();
}

wxString FormatNodeStatus(const ContentList* list, const wxString& lead, int count, const wxString& noun)
{
    ZoltNode* node = list ? list->GetOwner() : nullptr;
    if (!node)
        return wxString();
    const wxString loading = node->IsLoading() ? _(" (Loading..)") : wxString();
    return wxString::Format(wxS("%s%s%s, %d %s"), lead, wxGetTranslation(node->GetName()), loading, count, noun);
}

bool IsPathUnderRoot(const wxString& path, const wxString& root)
{
    if (root.empty())
        return false;
    wxString base = root;
    if (!base.EndsWith(wxS("/")))
        base += wxS("/");
    return path == root || path.StartsWith(base);
}

int GetBrokenPictureMarkSide(const wxSize& box)
{
    return std::min(box.x, box.y) * 3 / 5;
}

void DrawBrokenPictureMark(wxDC& dc, const wxRect& box)
{
    const int side = GetBrokenPictureMarkSide(box.GetSize());
    if (side < 4)
        return;
    const wxRect card(box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side);
    // Dark enough to stand out from the pale cells and backgrounds of the views.
    dc.SetPen(wxPen(wxColour(110, 118, 128), 2));
    dc.SetBrush(wxBrush(wxColour(176, 182, 190)));
    dc.DrawRectangle(card);
    const int inset = side / 4;
    const wxRect cross = wxRect(card).Deflate(inset);
    dc.SetPen(wxPen(wxColour(196, 40, 40), std::max(2, side / 16)));
    dc.DrawLine(cross.GetLeftTop(), cross.GetBottomRight());
    dc.DrawLine(cross.GetRightTop(), cross.GetBottomLeft());
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
