#pragma once
// The upload window in the form that orders prints: the user's local photos
// must first be in the print service's account, so "Upload" announces a print
// order of that many photos to the service's node and queues them into the
// day's album ("Print orders <date>"). When the node has them up, the main
// frame hears wxEVT_ORDER_PRINTS_UPLOAD_DONE and opens the service's ordering
// step. No album choice, no heading. Any other web node only uploads.
// GUI thread.

#include "web/DlgUploadMedia.h"

#include <wx/datetime.h>

class DlgOrderPrints : public DlgUploadMedia
{
public:
    DlgOrderPrints() = default;
    // Signs the node in (no parent) and reads its photos and albums; only
    // when the sign-in worked is there a window (IsSignedIn).
    DlgOrderPrints(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile);

    // "Print orders " and the local date at now as "%Y-%m-%d", whatever the
    // language.
    static wxString MakePrintAlbumName(const wxDateTime& now = wxDateTime::Now());

private:
    void OnOrderUpload(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgOrderPrints);
    wxDECLARE_EVENT_TABLE();
};
