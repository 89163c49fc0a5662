#include "views/ViewFunctions.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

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

bool ReportKept(int kept, wxWindow* parent)
{
    if (kept > 0)
        ShowMessageBox(wxString::Format(_("%d photo(s) could not be turned because their files could not be "
                                          "written; they were left as they were."),
                                        kept),
                       _("Rotate"), wxOK, parent);
    return kept == 0;
}

} // namespace

bool RotateSelectedPhotos(ContentList* list, bool clockwise, wxWindow* parent)
{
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
    return ReportKept(kept, parent);
}

bool RotatePhoto(CIPhoto* photo, bool clockwise, wxWindow* parent)
{
    bool kept = false;
    {
        wxBusyCursor busy;
        kept = photo && RotateOne(photo, clockwise);
    }
    return ReportKept(kept ? 1 : 0, parent);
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
