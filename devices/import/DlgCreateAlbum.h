#pragma once
// Asks for the name of a new album (media type 1), video album (2) or
// playlist (3) and creates it on the node when the user confirms. Every
// refusal keeps the dialog open with the typed text; a run that ends with
// wxID_OK has created the album named by GetAlbumName. GUI thread.

#include "ui/VDDialogBase.h"

class ZoltNode;
class wxTextCtrl;

class DlgCreateAlbum : public VDDialogBase
{
public:
    // Longest name accepted, in characters.
    static const size_t MAX_NAME_LENGTH = 30;

    DlgCreateAlbum() = default;
    DlgCreateAlbum(ZoltNode* node, int mediaType, wxWindow* parent);

    // The typed name without white space at either end.
    wxString GetAlbumName() const;

private:
    // Texts name an album for photos and a playlist otherwise.
    bool IsPhotoAlbum() const { return m_mediaType == 1; }
    void ShowError(const wxString& text);

    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_name = nullptr;
    ZoltNode* m_node = nullptr;
    int m_mediaType = 1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgCreateAlbum);
    wxDECLARE_EVENT_TABLE();
};
