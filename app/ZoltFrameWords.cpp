// The home page's words that open the photo tools, order prints, open the
// shop and run the updater; the print services' ordering steps.

#include "app/NodeController.h"
#include "app/UpdateCheck.h"
#include "app/ZoltFrame.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/PhotoToolServices.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "views/EnvelopeBase.h"
#include "views/ViewFunctions.h"
#include "web/DlgOrderPrints.h"
#include "web/NodeShutterFly.h"
#include "web/NodeWalmart.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace {

// These words are compared in full, so a word with further text after it does not match any of
// them.
const std::pair<const wxChar*, PhotoToolServices::Tool> kToolWords[] = {
    {wxS("VDGO:EMAIL"), PhotoToolServices::TOOL_EMAIL},
    {wxS("VDGO:PRINT"), PhotoToolServices::TOOL_PRINT},
    {wxS("VDGO:FRAMEMAKER"), PhotoToolServices::TOOL_FRAME_MAKER},
    {wxS("VDGO:SLIDESHOW"), PhotoToolServices::TOOL_SLIDESHOW},
    {wxS("VDGO:SCRAPBOOK"), PhotoToolServices::TOOL_SCRAPBOOK},
    {wxS("VDGO:MYDIARY"), PhotoToolServices::TOOL_DIARY},
    {wxS("VDGO:MYBOOKS"), PhotoToolServices::TOOL_STORY_BOOK},
    {wxS("VDGO:STICKERS"), PhotoToolServices::TOOL_STICKERS},
};

} // namespace

// Returns whether the word is known, not whether its action worked: a refused print order still
// gives true. The second text matters only to the updater, which looks for a message in it.
bool ZoltFrame::HandleToolWord(const wxString& word, const wxString& received)
{
    for (const auto& tool : kToolWords) {
        if (word != tool.first)
            continue;
        // Comes before the envelope is fetched, so the tool gets the list that is current after
        // the switch to photos.
        ShowLibraryPhotos();
        NodeController* controller = GetNodeController();
        EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
        // The e-mail and print tools start without items, as from the home page.
        const bool empty = tool.second == PhotoToolServices::TOOL_EMAIL || tool.second == PhotoToolServices::TOOL_PRINT;
        // Tools other than e-mail and print get the envelope's own list, not a copy, or null when
        // there is no current view.
        if (PhotoToolServices* tools = GetPhotoToolServices())
            tools->OpenTool(tool.second, empty || !envelope ? nullptr : envelope->GetContentList(), this);
        return true;
    }
    if (word == wxS("VDGO:WIZPHOTOBUCKET")) {
        ShowMessageBox(_("PhotoBucket is no longer available for this product"), _("PhotoBucket"), wxOK, this);
    } else if (word == wxS("VDGO:GIFTGENERATOR")) {
        // The shop's page is a setting; none opens nothing.
        const wxString shop = wxConfigBase::Get()->Read(wxS("/WebHelp/Shop"), wxString());
        // An empty setting ends the test before OpenLink is called, so the message appears only
        // when a link was tried and failed.
        if (!shop.empty() && !OpenLink(shop))
            ShowMessageBox(_("You must be connected to internet to perform this function"),
                           _("No internet connection."), wxOK, this);
    } else if (word == wxS("VDGO:WIZORDERPRINTS")) {
        OrderPrints();
    } else if (word.StartsWith(wxS("VDGO:CHECKUPDATE"))) {
        // Matched by its beginning, because the word may carry more text.
        RunUpdate(received);
    } else {
        return false;
    }
    return true;
}

// The mode changes even without a controller; only the media type needs one.
void ZoltFrame::ShowLibraryPhotos()
{
    SetMode(ID_LIBRARY);
    if (NodeController* controller = GetNodeController())
        controller->SetMediaType(ContentItem::MEDIA_PHOTO);
}

// Prints are ordered in one of two ways. When the items come from a print service's own node, that
// node takes over at once; otherwise copies of them go through DlgOrderPrints to the provider
// named in the settings.
bool ZoltFrame::OrderPrints()
{
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    const ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        if (list->GetItem(i)->GetMediaType() != ContentItem::MEDIA_PHOTO) {
            ShowMessageBox(_("You can order prints of pictures only. You have a video selected."), wxS("Message"),
                           wxOK, this);
            return false;
        }
    }
    // Held in a local variable because both the source check and the later copy read it.
    const std::unique_ptr<ContentList> shown = CloneShownSelection(list, envelope ? envelope->GetView() : nullptr);
    // This way does not fill m_ownItems, so it is tried before the check for an open upload
    // window.
    if (OrderPrintsFromSource(shown.get()))
        return true;
    // CopySelectedItems below empties the list that an open window is still using, so this check
    // must stay ahead of it.
    if (m_uploadDialog) {
        ShowMessageBox(_("Another upload dialog is running"), wxS("Message"), wxOK, this);
        m_uploadDialog->SetFocus();
        return false;
    }
    CopySelectedItems(shown.get());
    wxString provider;
    // Read returns false when the entry is absent. An entry that exists but is empty passes, and
    // ends at the unsupported provider message instead.
    if (!wxConfigBase::Get()->Read(wxS("/PrintingProviders/provider1"), &provider)) {
        ShowMessageBox(wxS("Error: No printing providers specified."), wxS("Message"), wxOK, this);
        return false;
    }
    // Zero stands for no match. The names are compared exactly, with case: "walmart" leaves this
    // at zero.
    unsigned kind = 0;
    wxString logo;
    if (provider == wxS("Shutterfly")) {
        kind = ZoltNode::KIND_SHUTTERFLY;
        logo = wxS("wiz_logo_ordershtfly.png");
    } else if (provider == wxS("Walmart")) {
        kind = ZoltNode::KIND_WALMART;
        logo = wxS("wiz_logo_orderwalmart.png");
    }
    if (!kind) {
        ShowMessageBox(wxS("Error: Unsupported printing provider: ") + provider, wxS("Message"), wxOK, this);
        return false;
    }
    // Without a controller the user sees the same message as for a provider that has no node.
    ZoltNode* node = controller ? controller->FindNodeByKind(kind) : nullptr;
    if (!node) {
        ShowMessageBox(wxS("Error: ") + provider + wxS(" is not enabled in this product."), wxS("Message"), wxOK,
                       this);
        return false;
    }
    wxBusyCursor busy;
    // The selection was copied above, before this changes mode and media type, so the order holds
    // what the user had chosen in the earlier view.
    ShowLibraryPhotos();
    auto* dialog = new DlgOrderPrints(this, &m_ownItems, node, logo);
    if (!dialog->IsSignedIn()) {
        delete dialog;
        ShowConnectionProblem(node, node->GetName());
        return false;
    }
    m_uploadDialog = dialog;
    return ShowOrDeleteFrame(dialog);
}

// The node that owns the first selected item decides, and the list's owner counts only when
// nothing is selected. If item 0 is unselected and item 1 belongs to a NodeWalmart, the print
// selector opens whoever owns the list.
bool ZoltFrame::OrderPrintsFromSource(const ContentList* list)
{
    if (!list)
        return false;
    ZoltNode* source = list->GetOwner();
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetItem(i)->IsSelected()) {
            source = list->GetItem(i)->GetOwner();
            break;
        }
    }
    // The source may be null here: the casts then give null too, and the caller goes on with the
    // upload dialog.
    if (auto* shutterfly = dynamic_cast<NodeShutterFly*>(source)) {
        shutterfly->OrderPrints(false);
        return true;
    }
    if (auto* photoCentre = dynamic_cast<NodeWalmart*>(source)) {
        photoCentre->OpenPrintSelector(1);
        return true;
    }
    return false;
}

// The step after the upload that DlgOrderPrints made. Shutterfly is told true here, but false when
// the pictures were on its node from the start; Walmart gets the same call both times. Other
// nodes, and null, are ignored.
void ZoltFrame::OnOrderPrintsUploadDone(wxCommandEvent& event)
{
    auto* node = static_cast<ZoltNode*>(event.GetClientData());
    if (auto* shutterfly = dynamic_cast<NodeShutterFly*>(node))
        shutterfly->OrderPrints(true);
    else if (auto* photoCentre = dynamic_cast<NodeWalmart*>(node))
        photoCentre->OpenPrintSelector(1);
}

void ZoltFrame::RunUpdate(const wxString& commandText)
{
    // Empty pieces are kept so that positions stay fixed: "VDGO:CHECKUPDATE:Hello" gives "VDGO",
    // "CHECKUPDATE" and "Hello", and the message is always piece 2. A message can therefore hold
    // no colon itself.
    const wxArrayString pieces = wxStringTokenize(commandText, wxS(":"), wxTOKEN_RET_EMPTY_ALL);
    // The text may be missing or empty, as after a trailing colon; no box is shown then, and the
    // update program is started either way.
    if (pieces.size() > 2 && !pieces[2].empty())
        ShowMessageBox(pieces[2], wxS("Update"), wxOK, this);
    wxString locale;
    wxConfigBase::Get()->Read(wxS("/Locale"), &locale, wxS("en_US"));
    StartUpdateProgram(wxS("/Updates/Cmd"), locale);
}
