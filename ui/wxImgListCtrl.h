#pragma once
// An icon list of picture thumbnails, all of one size. GUI thread.

#include <wx/listctrl.h>

class wxImageList;

class wxImgListCtrl : public wxListCtrl
{
public:
    wxImgListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                  const wxSize& thumbnailSize);

    // Adds the picture scaled to the thumbnail size, labelled with label or,
    // when it is empty, the file's name without folder and extension. A file
    // that does not exist adds nothing.
    void AddImageFile(const wxString& path, const wxString& label = wxString());

private:
    wxSize m_thumbnailSize;
};
