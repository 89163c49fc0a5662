/*
 * Adapts the upload dialog to ordering prints: the selected photos go into an album named after
 * the day, and the print service is told of the order before the upload starts. The constructor
 * sets the base's texts and options first, then signs in, and asks for photos and albums only
 * after a successful sign-in.
 */
#include "web/DlgOrderPrints.h"

#include "core/ContentList.h"
#include "core/ZoltNode.h"
#include "web/NodePrintService.h"

#include <wx/intl.h>

namespace {

const unsigned kPrintKinds = ZoltNode::KIND_SHUTTERFLY | ZoltNode::KIND_WALMART;

NodePrintService* AsPrintService(ZoltNode* node)
{
    // Either kind bit is enough, but the node must also implement NodePrintService; otherwise, as
    // for a null node, the result is null.
    return node && (node->GetKindBits() & kPrintKinds) ? dynamic_cast<NodePrintService*>(node) : nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DlgOrderPrints, DlgUploadMedia);

// clang-format off
wxBEGIN_EVENT_TABLE(DlgOrderPrints, DlgUploadMedia)
    EVT_BUTTON(wxID_OK, DlgOrderPrints::OnOrderUpload)
wxEND_EVENT_TABLE()
// clang-format on

DlgOrderPrints::DlgOrderPrints(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile)
{
    const wxString account = node ? node->GetName() : wxString();
    // Set ahead of SignInAndCreate, so that the name, notice and hidden album list are in place
    // when the dialog is built.
    m_presetAlbum = MakePrintAlbumName();
    m_notice = wxString::Format(_("To order prints of the selected photos, they must be uploaded\nto your \"%s\" "
                                  "account.\n\nTo upload selected photos into the \"%s\"\nalbum on your \"%s\" Web "
                                  "account,\nclick \"Upload\" button below."),
                                account, m_presetAlbum, account);
    m_noticeStyle = wxS("UploadDialogSmall");
    m_heading.clear();
    m_showAlbums = false;
    const wxString title = wxS("Order prints on ");
    SignInAndCreate(parent, items, node, logoFile, title + account, wxGetTranslation(title) + account, false);
    if (!m_signedIn)
        return;
    node->LoadPhotos(parent ? parent->GetEventHandler() : nullptr);
    if (NodePrintService* service = AsPrintService(node))
        service->RefreshAlbums();
}

wxString DlgOrderPrints::MakePrintAlbumName(const wxDateTime& now)
{
    // Uses the local day alone, so orders made on the same day get the same album name.
    return wxS("Print orders ") + now.Format(wxS("%Y-%m-%d"), wxDateTime::Local);
}

void DlgOrderPrints::OnOrderUpload(wxCommandEvent& event)
{
    if (!m_items || m_items->GetCount() == 0)
        return;
    // The count must reach the service before OnUpload starts the transfer. A node without a print
    // service goes straight to the upload.
    if (NodePrintService* service = AsPrintService(m_node))
        service->BeginPrintOrder(m_items->GetCount());
    OnUpload(event);
}
