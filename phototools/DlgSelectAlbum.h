#pragma once
// Lists the library's albums of one media type; OK replaces the target list's
// items with the chosen album's (modal result wxID_OK), Cancel leaves it as it
// was (wxID_CANCEL). GUI thread.

#include "ui/VDDialogBase.h"

class ContentList;
class wxListBox;

class DlgSelectAlbum : public VDDialogBase
{
public:
    static constexpr int ID_ALBUMS = 10001;

    DlgSelectAlbum();
    // The media type is the target's, photos when it has none.
    DlgSelectAlbum(ContentList* target, wxWindow* parent);

    wxListBox* GetAlbumList() const { return m_albums; }
    int GetMediaType() const { return m_mediaType; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(320, 480); }

private:
    void FillAlbums();
    void OnOK(wxCommandEvent& event);
    void OnDoubleClick(wxCommandEvent& event);

    wxListBox* m_albums = nullptr;
    ContentList* m_target = nullptr;
    int m_mediaType = 1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgSelectAlbum);
    wxDECLARE_EVENT_TABLE();
};
