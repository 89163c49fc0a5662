#pragma once
// Small functions the envelopes and views share: finding a tool's window,
// rotating the selected photos and popping up a skin menu. GUI thread.

#include "ui/ToolItem.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class CIPhoto;
class ContentList;
class wxWindow;

// The first list's window for the id, else the second's.
wxWindow* FindToolWindowInEither(const ToolItemList& first, const ToolItemList& second, int id);

// Turns the full image of every selected photo by 90 degrees and saves it
// (CIPhoto::RotateFullImage); items without a full image are skipped. A photo
// whose file cannot be written stays as it was, and the user is told how many
// were kept (a message box over parent). False when any was kept.
bool RotateSelectedPhotos(ContentList* list, bool clockwise, wxWindow* parent = nullptr);
// The same for one photo, selected or not.
bool RotatePhoto(CIPhoto* photo, bool clockwise, wxWindow* parent = nullptr);

// Pops up the container's menu of that name at the point (the window's
// centre for (-1, -1)).
void PopupSkinMenu(wxWindow* window, const wxString& container, const wxPoint& point, bool screenCoords,
                   const wxString& menuName);
// PopupSkinMenu, but nothing while a tool window is open.
void ShowSkinContextMenu(wxWindow* window, const wxString& container, const wxPoint& point, bool screenCoords,
                         const wxString& menuName);
