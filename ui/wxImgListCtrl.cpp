/*
 * Loads picture files into an icon-mode list, each scaled to the one size its image list was
 * created with.
 */
#include "ui/wxImgListCtrl.h"
#include "core/JPEGFile.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>

wxImgListCtrl::wxImgListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             const wxSize& thumbnailSize)
    : wxListCtrl(parent, id, position, size, wxLC_ICON | wxLC_SINGLE_SEL | wxLC_NO_HEADER, wxDefaultValidator,
                 wxS("listCtrl")),
      m_thumbnailSize(thumbnailSize)
{
    // AssignImageList makes the control the owner, which deletes the list with itself.
    AssignImageList(new wxImageList(thumbnailSize.x, thumbnailSize.y, true, 1), wxIMAGE_LIST_NORMAL);
}

void wxImgListCtrl::AddImageFile(const wxString& path, const wxString& label)
{
    wxImage image;
    if (!LoadPicture(image, path, false))
        return;
    // The new image's index serves as both item position and picture number, so each picture added
    // brings one item.
    const int index = GetImageList(wxIMAGE_LIST_NORMAL)->Add(
        wxBitmap(image.Scale(m_thumbnailSize.x, m_thumbnailSize.y, wxIMAGE_QUALITY_HIGH)));
    InsertItem(index, label.empty() ? wxFileName(path).GetName() : label, index);
}
