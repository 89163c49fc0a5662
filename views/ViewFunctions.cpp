/*
 * Gives the views shared helpers for photo rotation, skin menus, status texts, path tests and the
 * broken-picture mark. Rotating the selection or one photo takes the same path: RotateOne per
 * photo under a busy cursor, then ReportKept for the message and the result. Most text helpers
 * return an empty string when they have nothing to name.
 */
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
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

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
    // The image has to be loaded before it is asked for. A photo without a usable image gives
    // false, so it is skipped without being counted as a failed write.
    photo->LoadFullImage();
    const wxImage* image = photo->GetFullImage();
    return image && image->IsOk() && !photo->RotateFullImage(clockwise);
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
    // Without a source list the caller gets an empty list, not null.
    if (!list)
        return std::make_unique<ContentList>();
    return std::unique_ptr<ContentList>(list->CloneWhere([view, mediaType](const ContentItem& item, int index) {
        // The index is the item's place in the source list, which is what the view's filter is
        // asked about. With mediaType 0 the type test passes for every item.
        return item.IsSelected() && (mediaType == 0 || item.GetMediaType() == mediaType) &&
               (!view || view->IsItemShown(index));
    }));
}

bool RotateSelectedPhotos(ContentList* list, bool clockwise, wxWindow* parent)
{
    // Created before the first write, so that it is already there for failures that ReportKept
    // describes later.
    const WriteFailureWatch watch;
    int kept = 0;
    {
        // The inner block ends the busy cursor before a message box can open.
        wxBusyCursor busy;
        // A null list counts as empty, so nothing is kept and the result is true.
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
        // A null photo is not counted as kept, so the call reports success without a message.
        kept = photo && RotateOne(photo, clockwise);
    }
    return ReportKept(kept ? 1 : 0, parent, watch);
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
    // The point (-1, -1), which a context menu event from the keyboard carries, is tested before
    // screenCoords, because converting it would lose its meaning. In a window of 800 by 600 the
    // menu opens at (400, 300).
    if (point.x == -1 && point.y == -1) {
        const wxSize size = window->GetSize();
        at = wxPoint(size.x / 2, size.y / 2);
    } else if (screenCoords) {
        at = window->ScreenToClient(point);
    }
    // The menu can live on the stack because PopupMenu returns only after it has closed.
    wxMenu menu;
    wxString title;
    if (skin->BuildMenuByName(&menu, title, container, menuName))
        window->PopupMenu(&menu, at);
}

wxString GetItemStatusName(const ContentItem& item)
{
    const wxString path = item.GetPath();
    const bool web = path.StartsWith(wxS("http://")) || path.StartsWith(wxS("https://"));
    return web && !item.GetTitle().empty() ? item.GetTitle() : path;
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
    wxString note;
    // Loading takes precedence: an incomplete node that is still loading shows only the loading
    // note.
    if (node->IsLoading())
        note = _(" (Loading..)");
    else if (node->IsContentIncomplete()) {
        const wxString reason = node->GetIncompleteReason();
        note = reason.empty() ? _(" (incomplete)") : wxString::Format(_(" (incomplete: %s)"), reason);
    }
    // Lead "Trip - ", a loading node "Albums", 3 and "photos" give "Trip - Albums (Loading..), 3
    // photos".
    return wxString::Format(wxS("%s%s%s, %d %s"), lead, wxGetTranslation(node->GetName()), note, count, noun);
}

bool IsPathUnderRoot(const wxString& path, const wxString& root)
{
    // An empty root would become "/" below and hold every absolute path.
    if (root.empty())
        return false;
    wxString base = root;
    // The closing slash makes the prefix end on a whole component. The root itself lacks it, hence
    // the separate equality test.
    if (!base.EndsWith(wxS("/")))
        base += wxS("/");
    return path == root || path.StartsWith(base);
}

int GetBrokenPictureMarkSide(const wxSize& box)
{
    // Multiplies before dividing to keep the integer precision: a box of 100 by 60 gives 60 * 3 /
    // 5 = 36.
    return std::min(box.x, box.y) * 3 / 5;
}

void DrawBrokenPictureMark(wxDC& dc, const wxRect& box)
{
    const int side = GetBrokenPictureMarkSide(box.GetSize());
    // A box whose shorter side is 6 gives 18 / 5 = 3 and is left undrawn; from 7 on the side is at
    // least 4.
    if (side < 4)
        return;
    const wxRect card(box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side);
    // Dark enough to stand out from the pale cells and backgrounds of the views.
    dc.SetPen(wxPen(wxColour(110, 118, 128), 2));
    dc.SetBrush(wxBrush(wxColour(176, 182, 190)));
    dc.DrawRectangle(card);
    // For a side of 36 the inset is 9, so the cross spans the middle 18 pixels. Its lines are 2
    // wide, and grow thicker from a side of 48.
    const int inset = side / 4;
    const wxRect cross = wxRect(card).Deflate(inset);
    dc.SetPen(wxPen(wxColour(196, 40, 40), std::max(2, side / 16)));
    dc.DrawLine(cross.GetLeftTop(), cross.GetBottomRight());
    dc.DrawLine(cross.GetRightTop(), cross.GetBottomLeft());
    // Resets the pen and brush so that later drawing on this context does not use the mark's
    // colours.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
