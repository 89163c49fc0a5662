#include "views/ViewFunctions.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"

#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

wxWindow* FindToolWindow(const ToolItemList& tools, int id)
{
    for (const auto& tool : tools) {
        if (tool->GetId() == id)
            return tool->GetWindow();
    }
    return nullptr;
}

wxWindow* FindToolWindowInEither(const ToolItemList& first, const ToolItemList& second, int id)
{
    if (wxWindow* window = FindToolWindow(first, id))
        return window;
    return FindToolWindow(second, id);
}

bool RotateSelectedPhotos(ContentList* list, bool clockwise)
{
    wxBusyCursor busy;
    const int count = list ? list->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* photo = dynamic_cast<CIPhoto*>(list->GetItem(i));
        if (!photo || !photo->IsSelected())
            continue;
        photo->LoadFullImage();
        wxImage* image = photo->GetFullImage();
        if (!image || !image->IsOk())
            continue;
        *image = image->Rotate90(clockwise);
        photo->SaveFullImage();
    }
    return true;
}

void ShowSkinContextMenu(wxWindow* window, const wxString& container, const wxPoint& point, bool screenCoords,
                         const wxString& menuName)
{
    const AppState* state = GetAppState();
    if (state && state->GetToolWindowCount() > 0)
        return;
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
