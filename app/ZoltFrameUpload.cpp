// The main frame's upload wizards: one upload window at a time over a copy
// of the selected items, and its notices.

#include "app/NodeController.h"
#include "app/ZoltFrame.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "views/EnvelopeBase.h"
#include "views/ViewFunctions.h"
#include "web/DlgUploadMedia.h"
#include "web/NodeInternet.h"

#include <wx/intl.h>
#include <wx/utils.h>

namespace {

// One row for each command word. The site name is only marked for translation here, so the table
// holds the untranslated text and OpenUploadWizardFor looks it up when the word arrives.
struct UploadWizard
{
    const wxChar* word;
    unsigned kindMask;
    const char* siteName;
    const wxChar* logo;
};

const UploadWizard kUploadWizards[] = {
    {wxS("VDGO:WIZFACEBOOK"), ZoltNode::KIND_FACEBOOK, wxTRANSLATE("Facebook"), wxS("wiz_logo_facebook.png")},
    {wxS("VDGO:WIZFLIKR"), ZoltNode::KIND_FLICKR, wxTRANSLATE("Flickr"), wxS("wiz_logo_flickr.png")},
    {wxS("VDGO:WIZMYSPACE"), ZoltNode::KIND_MYSPACE, wxTRANSLATE("MySpace"), wxS("wiz_logo_myspace.png")},
    {wxS("VDGO:WIZPICASA"), ZoltNode::KIND_PICASA, wxTRANSLATE("Picasa"), wxS("wiz_logo_picasa.png")},
    {wxS("VDGO:WIZKODAK"), ZoltNode::KIND_KODAK_GALLERY, wxTRANSLATE("Kodak Gallery"),
     wxS("wiz_logo_kodakgallery.png")},
    {wxS("VDGO:WIZYOUTUBE"), ZoltNode::KIND_YOUTUBE, wxTRANSLATE("YouTube"), wxS("wiz_logo_youtube.png")},
    {wxS("VDGO:WIZSHUTTERFLY"), ZoltNode::KIND_SHUTTERFLY, wxTRANSLATE("Shutterfly"), wxS("wiz_logo_shutterfly.png")},
    // The three words of the Twitter wizard.
    {wxS("VDGO:TWITPIC"), ZoltNode::KIND_TWITTER, wxTRANSLATE("Twitter"), wxS("wiz_logo_twitter.png")},
    {wxS("VDGO:WIZTWITTER"), ZoltNode::KIND_TWITTER, wxTRANSLATE("Twitter"), wxS("wiz_logo_twitter.png")},
    {wxS("VDGO:TWITGOO"), ZoltNode::KIND_TWITTER, wxTRANSLATE("Twitter"), wxS("wiz_logo_twitter.png")},
    {wxS("VDGO:WIZWALMART"), ZoltNode::KIND_WALMART, wxTRANSLATE("Walmart"), wxS("wiz_logo_walmart.png")},
};

} // namespace

// True means that the word is in the table, not that a window opened: the result of
// OpenUploadWizard is dropped, so a known word returns true even while another upload window
// blocks it.
bool ZoltFrame::OpenUploadWizardFor(const wxString& word)
{
    for (const UploadWizard& wizard : kUploadWizards) {
        if (word == wizard.word) {
            OpenUploadWizard(wizard.kindMask, wxGetTranslation(wxString(wizard.siteName)), wizard.logo);
            return true;
        }
    }
    return false;
}

// Everything that can refuse quietly is tried before the item list or the mode is touched. After
// that the dialog is built, and it is kept only when it reports being signed in.
bool ZoltFrame::OpenUploadWizard(unsigned kindMask, const wxString& siteName, const wxString& logo)
{
    // The open dialog works on m_ownItems, which is cleared further down, so a second wizard must
    // stop here.
    if (m_uploadDialog) {
        ShowMessageBox(_("Another upload dialog is running"), wxS("Message"), wxOK, this);
        m_uploadDialog->SetFocus();
        return false;
    }
    NodeController* controller = GetNodeController();
    ZoltNode* node = controller ? controller->FindNodeByKind(kindMask) : nullptr;
    if (!node || NodeController::ReportMissingSettings(node))
        return false;
    wxBusyCursor busy;
    // Cleared here as well as in CopySelectedItems, because that call is skipped for unsuitable
    // media or without an envelope. The dialog then starts with an empty list instead of the items
    // of an earlier upload.
    m_ownItems.Clear();
    SetMode(ID_LIBRARY);
    auto* site = dynamic_cast<NodeInternet*>(node);
    const wxString notice = site ? site->GetUploadNotice() : wxString();
    const wxString title = wxGetTranslation(wxS("Upload to ")) + siteName;
    const int mediaType = controller->GetMediaType();
    // With a video view and a node whose HasVideos() is false this is true: nothing is copied, but
    // the dialog still opens.
    const bool unsuitable = (mediaType == ContentItem::MEDIA_VIDEO && !node->HasVideos()) ||
                            (mediaType == ContentItem::MEDIA_PHOTO && !node->HasPhotos());
    EnvelopeBase* envelope = controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    // The temporary clone lives until the end of this statement, so the raw pointer stays valid
    // for the whole copy.
    if (!unsuitable && envelope)
        CopySelectedItems(CloneShownSelection(envelope->GetContentList(), envelope->GetView()).get());
    auto* dialog = new DlgUploadMedia(this, &m_ownItems, node, logo, title, title, notice);
    if (!dialog->IsSignedIn()) {
        delete dialog;
        ShowConnectionProblem(node, siteName);
        return false;
    }
    // Stored only once signed in; a refused dialog is already deleted and must not block the next
    // wizard.
    m_uploadDialog = dialog;
    return ShowOrDeleteFrame(dialog);
}

// Also used when ordering prints. A node that is not a NodeInternet always gets the message.
void ZoltFrame::ShowConnectionProblem(const ZoltNode* node, const wxString& siteName)
{
    // A sign-in the user cancelled needs no word.
    const auto* site = dynamic_cast<const NodeInternet*>(node);
    if (site && site->HasLoginFailed())
        return;
    ShowMessageBox(wxString::Format(_("Cannot connect to %s. Please check that you have a connection to the "
                                      "internet, and try again"),
                                    siteName),
                   _("Connection Problem"), wxOK, this);
}

// Replaces m_ownItems with clones of the selected items, so the upload does not depend on the
// source list living on. With five items of which two are selected, two clones remain; a null list
// just leaves m_ownItems empty.
void ZoltFrame::CopySelectedItems(const ContentList* list)
{
    m_ownItems.Clear();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const ContentItem* item = list->GetItem(i);
        if (item->IsSelected())
            m_ownItems.Append(item->Clone(), false);
    }
}

// The event's number picks the case: below 1 the window is only forgotten, not deleted; from 1 up
// the node in the client data is selected. The sender must store a ZoltNode pointer there, as the
// cast checks nothing.
void ZoltFrame::OnUploadFinished(wxCommandEvent& event)
{
    if (event.GetInt() < 1) {
        m_uploadDialog = nullptr;
        return;
    }
    if (NodeController* controller = GetNodeController())
        controller->SelectNode(static_cast<ZoltNode*>(event.GetClientData()));
}

// May be called with no window open, since deleting a null pointer does nothing.
void ZoltFrame::CloseUploadDialog()
{
    // Its list borrows the frame's own items: it goes first.
    delete m_uploadDialog.get();
    m_uploadDialog = nullptr;
}
