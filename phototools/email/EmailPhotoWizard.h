#pragma once
// The photo tool that e-mails the chosen photos: the strip of the photos at
// the top and, below it, one of four pages at a time (page states):
//   0 the photos page (size of the copies, Settings..., Cancel, Send);
//   1 the sending-method page sending; 2 the same page storing the choice;
//   3 composing a message for an SMTP provider; 4 adding a provider.
// The pages shrink copies of the photos on a worker thread under the
// wizard's "Please wait..." window and hand them to the desktop's mail
// program or an SMTP server. One wizard at a time (window name
// "Email Wizard"). GUI thread.

#include "phototools/PhotoWizardBase.h"
#include "phototools/email/EmailPreferences.h"
#include "phototools/email/EmailProvider.h"

#include <wx/arrstr.h>

#include <functional>
#include <memory>

class AdvancedSettingsPanel;
class ComoposeEmailPanel;
class EmailPhotosPanel;
class PictureResize;
class ProgressDialog;
class SelectSendingMethodPanel;
class wxTextCtrl;

class EmailPhotoWizard : public PhotoWizardBase
{
public:
    enum { ID = 10009 };
    enum PageState
    {
        PAGE_PHOTOS,
        PAGE_METHOD_SEND,
        PAGE_METHOD_SETTINGS,
        PAGE_COMPOSE,
        PAGE_ADD_PROVIDER
    };

    // Takes a copy of the source's selected photos (all when none is
    // selected; none without a source), builds the window and checks the
    // number of photos once it is shown. IsCreated tells whether it was built.
    EmailPhotoWizard(wxWindow* parent, ContentList* source, wxWindowID id, const wxString& title,
                     const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name);
    ~EmailPhotoWizard() override;

    // PhotoWizardBase::Create, then the providers, the preferences and the
    // four pages; false when the window or a page could not be made.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& translatedTitle,
                const wxPoint& position, const wxSize& size, long style, const wxString& name);

    // Remembers the state left and shows the page of the new one.
    void SetPage(int state);
    void ShowCurrentPage();
    int GetPageState() const { return m_pageState; }
    int GetPreviousPageState() const { return m_previousPageState; }

    // The "Please wait..." window of a resize, its progress and its end.
    void ShowPleaseWait();
    void UpdateProgress();
    void CloseProgress();
    ProgressDialog* GetProgress() const { return m_progress; }

    // True, after telling the user, when more photos are held than
    // "/EmailPreferences/MaxPhotos" allows (10, written when missing).
    bool CheckMaxPhotos();
    // True, after telling the user, when no photo is held.
    bool CheckNoPhotos();
    // Either check: true when the photos cannot go as they are.
    bool CheckPhotos();

    // A page's Send once the photos passed the checks: the "Please wait..."
    // window and a resize of the photos at the size choice reporting to
    // sink. False when nothing was started.
    bool StartResize(PictureResize& resize, wxEvtHandler* sink);
    // A page's end of a resize (its done event handled): closes the
    // progress and tells how many photos were left out. False when no copy
    // was made (the copies are then gone).
    bool FinishResize(PictureResize& resize);
    // Hands the copies of a finished resize to the desktop's mail program,
    // which keeps them, tells the user when it refused, and closes the wizard.
    void SendCopiesViaClient(PictureResize& resize);

    void SetComposeProvider(const EmailProvider& provider);
    void RefreshProviderChoice();

    int GetSizeChoice() const { return m_sizeChoice; }
    void SetSizeChoice(int choice) { m_sizeChoice = choice; }
    EmailProviderArray& GetProviders() { return *m_providers; }
    EmailPreferences& GetPreferences() { return *m_preferences; }

    EmailPhotosPanel* GetPhotosPage() const { return m_photosPage; }
    SelectSendingMethodPanel* GetMethodPage() const { return m_methodPage; }
    ComoposeEmailPanel* GetComposePage() const { return m_composePage; }
    AdvancedSettingsPanel* GetAddProviderPage() const { return m_addProviderPage; }

    void Retranslate() override;
    void OnProgressCancel(wxCommandEvent& event) override;

private:
    void OnOpened(wxCommandEvent& event);
    // Places a new page below the strip, hidden.
    void AddPage(wxWindow* page);

    int m_pageState = PAGE_PHOTOS;
    int m_previousPageState = PAGE_PHOTOS;
    AdvancedSettingsPanel* m_addProviderPage = nullptr;
    EmailPhotosPanel* m_photosPage = nullptr;
    SelectSendingMethodPanel* m_methodPage = nullptr;
    ComoposeEmailPanel* m_composePage = nullptr;
    std::unique_ptr<EmailProviderArray> m_providers;
    std::unique_ptr<EmailPreferences> m_preferences;
    int m_sizeChoice = 0;
    ProgressDialog* m_progress = nullptr;
    int m_progressCount = 0;

    wxDECLARE_EVENT_TABLE();
};

// The first line of a field's text: what the pages take of a field.
wxString FirstLineOf(const wxTextCtrl& field);

// The e-mail tool's opener: the wizard over the items as a child of parent,
// or the focus for the one already open. True when a wizard was shown.
bool OpenEmailPhotoWizard(ContentList* items, wxWindow* parent);

// Hands a message to the desktop's mail program; true once it took it.
bool SendMailViaClient(const wxString& to, const wxString& subject, const wxArrayString& attachments,
                       const wxString& body);
// Sends a message through an SMTP provider; true once the server took it.
// A given shouldStop answering true drops the transfer.
bool SendMailViaSMTP(const wxString& to, const wxString& subject, const wxArrayString& attachments,
                     const wxString& body, EmailProvider provider, const std::function<bool()>& shouldStop = {});
