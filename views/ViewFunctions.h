#pragma once
// Small functions the envelopes and views share: finding a tool's window,
// rotating the selected photos, popping up a skin menu, whether a path lies
// on a drive, and the mark of a picture that cannot be read. GUI thread.

#include "ui/ToolItem.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class CIPhoto;
class ContentItem;
class ContentList;
class ControlBase;
class wxDateTime;
class wxDC;
class wxWindow;

// The first list's window for the id, else the second's.
wxWindow* FindToolWindowInEither(const ToolItemList& first, const ToolItemList& second, int id);

// The selected items of the media type (0: of any) that the view
// shows (all of them without a view), in the list's order, in a new list that
// borrows them; the current item stays current when it is among them. The
// commands on the selection act on these alone: an item selected and then
// hidden by a filter is never deleted, turned or sent unseen.
std::unique_ptr<ContentList> CloneShownSelection(const ContentList* list, const ControlBase* view, int mediaType = 0);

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

// How a status bar names an item: by its path, or, at a web address, by the
// title its source gave it when there is one.
wxString GetItemStatusName(const ContentItem& item);
// A date of the details grids, "%b %d, %Y" in local time; empty when unset.
wxString FormatDetailsDate(const wxDateTime& date);
// "<album> - " when the list is an album (it has a name), else empty: what
// the views' status texts put before the node's name.
wxString FormatAlbumLead(const ContentList* list);
// "<lead><node>< (Loading..)>, <count> <noun>" for the views' status bars:
// the translated name of the list's owner, the loading note while it loads,
// or a note that its content is incomplete.
// Empty without a list or an owner.
wxString FormatNodeStatus(const ContentList* list, const wxString& lead, int count, const wxString& noun);
// Whether path lies under root on a path-component boundary ("/media/u/A"
// holds "/media/u/A/x" but not "/media/u/AB/x"); case is kept.
bool IsPathUnderRoot(const wxString& path, const wxString& root);

// The side of the broken-picture mark in a box of that size.
int GetBrokenPictureMarkSide(const wxSize& box);
// What a view shows in place of a picture that cannot be read: a grey card
// crossed in red, centred in the box, never an empty cell.
void DrawBrokenPictureMark(wxDC& dc, const wxRect& box);
