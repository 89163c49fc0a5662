/*
 * Runs the e-mail wizard as one frame with four pages, of which one is visible at a time. A page
 * state picks the visible page, and the pages call back into the wizard to change it, to check the
 * photos and to run a resize. A resize goes through StartResize, which opens the progress dialog,
 * then UpdateProgress for each notice, then FinishResize, which closes the dialog and tells
 * whether there is anything to send. The resize object belongs to the caller, and its copies must
 * be kept or deleted at the end.
 */
#include "phototools/email/EmailPhotoWizard.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "phototools/email/AdvancedSettingsPanel.h"
#include "phototools/email/ComoposeEmailPanel.h"
#include "phototools/email/EmailPhotosPanel.h"
#include "phototools/email/ResizePicturesThread.h"
#include "phototools/email/SelectSendingMethodPanel.h"
#include "phototools/email/SendCdoMessage.h"
#include "phototools/email/SendMapiMessage.h"
#include "ui/ProgressDialog.h"
#include "ui/VDBitmapSizer.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxString MAX_PHOTOS_KEY = wxS("/EmailPreferences/MaxPhotos");
const long DEFAULT_MAX_PHOTOS = 10;
// Shared by the wizard and its progress dialog. wxFRAME_FLOAT_ON_PARENT needs a parent window that
// is not null.
const long WIZARD_STYLE =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

} // namespace

wxBEGIN_EVENT_TABLE(EmailPhotoWizard, PhotoWizardBase)
    EVT_COMMAND(wxID_ANY, wxEVT_EMAIL_WIZARD_OPENED, EmailPhotoWizard::OnOpened)
wxEND_EVENT_TABLE()

EmailPhotoWizard::EmailPhotoWizard(wxWindow* parent, ContentList* source, wxWindowID id, const wxString& title,
                                   const wxString& translatedTitle, const wxPoint& position, const wxSize& size,
                                   long style, const wxString& name)
{
    SetItems(source, 1, true);
    // Posted, not called directly, so the photo count is checked, and a message box possibly
    // shown, only once the constructor has returned and events are handled again. A failed Create
    // posts nothing.
    if (Create(parent, id, title, translatedTitle, position, size, style, name))
        wxPostEvent(this, wxCommandEvent(wxEVT_EMAIL_WIZARD_OPENED, 0));
}

EmailPhotoWizard::~EmailPhotoWizard() = default;

bool EmailPhotoWizard::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxString& translatedTitle, const wxPoint& position, const wxSize& size,
                              long style, const wxString& name)
{
    if (!PhotoWizardBase::Create(parent, id, title, translatedTitle, position, size, style, name))
        return false;
    // Providers and preferences must be loaded before the pages are built: the compose page reads
    // the preferred provider in its constructor.
    m_providers = std::make_unique<EmailProviderArray>();
    m_providers->Load();
    m_preferences = std::make_unique<EmailPreferences>();
    m_preferences->Load();

    // The pages are child windows of the frame, which destroys them along with itself.
    m_addProviderPage = new AdvancedSettingsPanel(this);
    AddPage(m_addProviderPage);
    m_photosPage = new EmailPhotosPanel(this);
    AddPage(m_photosPage);
    m_methodPage = new SelectSendingMethodPanel(this);
    AddPage(m_methodPage);
    m_composePage = new ComoposeEmailPanel(this);
    AddPage(m_composePage);
    // Needs all four pages to exist, because showing one hides the others through their pointers.
    SetPage(PAGE_PHOTOS);

    PushBitmapSizerHandlers(this);
    Centre(wxBOTH);
    m_progress = nullptr;
    return true;
}

void EmailPhotoWizard::AddPage(wxWindow* page)
{
    // Every page gets the same share of the sizer, so two visible ones would split the frame
    // between them. Hidden windows take no room.
    m_sizer->Add(page, 1, wxEXPAND);
    page->Hide();
}

void EmailPhotoWizard::SetPage(int state)
{
    // Saved before it is overwritten, and only one step deep. Going from PAGE_METHOD_SEND to
    // PAGE_ADD_PROVIDER and back leaves PAGE_ADD_PROVIDER as the previous state.
    m_previousPageState = m_pageState;
    m_pageState = state;
    ShowCurrentPage();
}

void EmailPhotoWizard::ShowCurrentPage()
{
    wxWindow* shown = nullptr;
    switch (m_pageState) {
    case PAGE_PHOTOS:
        shown = m_photosPage;
        break;
    case PAGE_METHOD_SEND:
    case PAGE_METHOD_SETTINGS:
        // Both states share one page; the mode must be set each time, as the page may last have
        // been shown in the other one.
        m_methodPage->SetSaveMode(m_pageState == PAGE_METHOD_SETTINGS);
        shown = m_methodPage;
        break;
    case PAGE_COMPOSE:
        shown = m_composePage;
        break;
    case PAGE_ADD_PROVIDER:
        shown = m_addProviderPage;
        break;
    default:
        // An unknown state leaves the visible page as it is.
        Layout();
        return;
    }
    for (wxWindow* page : {static_cast<wxWindow*>(m_photosPage), static_cast<wxWindow*>(m_methodPage),
                           static_cast<wxWindow*>(m_composePage), static_cast<wxWindow*>(m_addProviderPage)}) {
        if (page != shown)
            page->Hide();
    }
    shown->Show();
    if (m_pageState == PAGE_COMPOSE)
        m_composePage->UpdateTitle();
    Layout();
}

void EmailPhotoWizard::ShowPleaseWait()
{
    // Drops a dialog still open from an earlier run, so there is never more than one and the count
    // starts afresh.
    CloseProgress();
    m_progressCount = 0;
    m_progress = new ProgressDialog(this, _("Please wait..."), wxDefaultPosition, wxSize(400, 300), WIZARD_STYLE);
    const int count = m_items ? m_items->GetCount() : 0;
    if (count > 0)
        m_progress->SetMessage(wxString::Format(_("Resizing picture (%d/%d)..."), 1, count));
    m_progress->Show();
}

void EmailPhotoWizard::UpdateProgress()
{
    // A notice that arrives after the dialog was closed, for instance by a cancel, is ignored.
    if (!m_progress)
        return;
    ++m_progressCount;
    const int count = m_items ? m_items->GetCount() : 0;
    // The photo being worked on next; the last notice leaves the last one shown.
    const int current = m_progressCount < count ? m_progressCount + 1 : count;
    m_progress->SetMessage(wxString::Format(_("Resizing picture (%d/%d)..."), current, count));
}

void EmailPhotoWizard::CloseProgress()
{
    if (!m_progress)
        return;
    // Destroy lets wxWidgets delete the window once its pending events are done. Clearing the
    // pointer makes a second call harmless.
    m_progress->Destroy();
    m_progress = nullptr;
}

// True means there are too many photos and the user was told. The maximum itself is still allowed:
// with 10, ten photos pass and eleven do not.
bool EmailPhotoWizard::CheckMaxPhotos()
{
    wxConfigBase* config = wxConfigBase::Get();
    long maximum = DEFAULT_MAX_PHOTOS;
    if (!config->Read(MAX_PHOTOS_KEY, &maximum)) {
        maximum = DEFAULT_MAX_PHOTOS;
        // Writes the default back so that the entry exists in the settings and can be changed
        // there.
        config->Write(MAX_PHOTOS_KEY, maximum);
    }
    if (!m_items || m_items->GetCount() <= maximum)
        return false;
    ShowMessageBox(wxString::Format(_("Too many photos for emailing.\nMaximum allowed is %d.\nPlease remove some "
                                      "before proceeding."),
                                    static_cast<int>(maximum)),
                   _("Email Error"), wxOK | wxICON_ERROR);
    return true;
}

bool EmailPhotoWizard::CheckNoPhotos()
{
    if (m_items && m_items->GetCount() > 0)
        return false;
    ShowMessageBox(_("No images selected for email. Please add some images and try again."), _("Email Error"),
                   wxOK | wxICON_ERROR, this);
    return true;
}

bool EmailPhotoWizard::StartResize(PictureResize& resize, wxEvtHandler* sink)
{
    // A running resize keeps its dialog and count; the second request is dropped without a
    // message.
    if (resize.IsRunning())
        return false;
    ShowPleaseWait();
    // The photo list is dereferenced here, so callers must have ruled out a missing one, as
    // CheckPhotos does. The dialog opens first so that the notices find it with the count reset.
    if (resize.Start(*m_items, m_sizeChoice, sink))
        return true;
    CloseProgress();
    ShowMessageBox(_("The photos could not be prepared for sending."), _("Email Error"), wxOK | wxICON_ERROR, this);
    return false;
}

bool EmailPhotoWizard::FinishResize(PictureResize& resize)
{
    resize.Finish();
    CloseProgress();
    // Photos without a finished copy: 5 photos and 3 files make 2 left out, which only warns,
    // while no files at all ends the sending.
    const int leftOut = resize.GetPhotoCount() - static_cast<int>(resize.GetFiles().size());
    if (resize.GetFiles().empty()) {
        resize.DeleteCopies();
        ShowMessageBox(_("None of the photos could be read, so there is nothing to send."), _("Email Error"),
                       wxOK | wxICON_ERROR, this);
        return false;
    }
    if (leftOut > 0) {
        ShowMessageBox(wxString::Format(wxPLURAL("%d photo could not be read and is left out.",
                                                 "%d photos could not be read and are left out.", leftOut),
                                        leftOut),
                       _("Email Error"), wxOK | wxICON_WARNING, this);
    }
    return true;
}

void EmailPhotoWizard::SendCopiesViaClient(PictureResize& resize)
{
    // Recipient, subject and text stay empty for the user to fill in within the mail program.
    if (SendMailViaClient(wxString(), wxString(), resize.GetFiles(), wxString())) {
        // The mail program reads them once the user sends.
        resize.KeepCopies();
    } else {
        resize.DeleteCopies();
        ShowMessageBox(_("The mail program could not be opened. Please check that one is set up on this "
                         "computer."),
                       _("Email Error"), wxOK | wxICON_ERROR);
    }
    // Closes the wizard after a failure as well. The true means that the close cannot be vetoed.
    Close(true);
}

bool EmailPhotoWizard::CheckPhotos()
{
    // True means stop. The second check runs only if the first found photos, so the user sees one
    // message at most.
    return CheckNoPhotos() || CheckMaxPhotos();
}

void EmailPhotoWizard::SetComposeProvider(const EmailProvider& provider)
{
    m_composePage->SetProvider(provider);
}

void EmailPhotoWizard::RefreshProviderChoice()
{
    if (m_methodPage)
        m_methodPage->RefreshProviders();
}

void EmailPhotoWizard::Retranslate()
{
    PhotoWizardBase::Retranslate();
    if (m_photosPage)
        m_photosPage->RetranslateLabels();
    if (m_composePage)
        m_composePage->Retranslate();
    if (m_addProviderPage)
        m_addProviderPage->Retranslate();
}

void EmailPhotoWizard::OnProgressCancel(wxCommandEvent&)
{
    // The resize belongs to the page that started it, so the page state tells which one to stop.
    // PAGE_METHOD_SETTINGS has none to stop.
    switch (m_pageState) {
    case PAGE_PHOTOS:
        m_photosPage->CancelResize();
        break;
    case PAGE_METHOD_SEND:
        m_methodPage->CancelResize();
        break;
    case PAGE_COMPOSE:
        m_composePage->CancelResize();
        break;
    default:
        break;
    }
    CloseProgress();
}

void EmailPhotoWizard::OnOpened(wxCommandEvent&)
{
    CheckMaxPhotos();
}

wxString FirstLineOf(const wxTextCtrl& field)
{
    // Without a line break BeforeFirst returns the whole text. Blanks at either end are kept.
    return field.GetValue().BeforeFirst(wxS('\n'));
}

bool OpenEmailPhotoWizard(ContentList* items, wxWindow* parent)
{
    // Created with new because the frame lives on after this call returns.
    return ShowOrDeleteFrame(new EmailPhotoWizard(parent, items, EmailPhotoWizard::ID, wxS("Email photos"),
                                                  _("Email photos"), wxDefaultPosition, wxSize(550, 370),
                                                  WIZARD_STYLE, wxS("Email Wizard")));
}

bool SendMailViaClient(const wxString& to, const wxString& subject, const wxArrayString& attachments,
                       const wxString& body)
{
    return SendMapiMessage(to, subject, attachments, body);
}

bool SendMailViaSMTP(const wxString& to, const wxString& subject, const wxArrayString& attachments,
                     const wxString& body, EmailProvider provider, const std::function<bool()>& shouldStop)
{
    // The provider arrives by value, so edits to the stored providers during the sending do not
    // affect it.
    return SendCdoMessage(to, subject, attachments, body, provider, shouldStop);
}
