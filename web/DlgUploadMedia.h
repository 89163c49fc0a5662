#pragma once
// The upload window of one web service: the service's logo and notice, the
// target album (none, one of the account's, or a new one), and "Upload",
// which queues copies of the chosen items on the node and starts its
// transfer; the node's transfer window then shows the uploads, which go on
// after this window has closed.
//
// The constructor signs the node in (interactive, with the parent); only
// when that worked is there a window (IsSignedIn), else the creator deletes
// the object. One window at a time ("Upload Media"). The parent hears
// wxEVT_UPLOAD_FINISHED: 1 with the node once items were queued, 0 without a
// node when the window closes. GUI thread.

#include "phototools/PhotoWizardBase.h"

#include <wx/filename.h>

class XMLBitmapButton;
class XMLRadioButton;
class ZoltNode;
class wxChoice;
class wxTextCtrl;

class DlgUploadMedia : public PhotoWizardBase
{
public:
    enum
    {
        ID_WINDOW = 10038,
        ID_EXISTING_ALBUM = 10041,
        ID_ALBUM_CHOICE = 10042,
        ID_NO_ALBUM = 10043,
        ID_NEW_ALBUM = 10044,
        ID_NEW_ALBUM_NAME = 10045
    };

    DlgUploadMedia();
    // title is the untranslated title, titleText its translation; logoFile
    // a name in the graphics folder.
    DlgUploadMedia(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile,
                   const wxString& title, const wxString& titleText, const wxString& notice);

    // False: the sign-in failed and no window was made.
    bool IsSignedIn() const { return m_signedIn; }
    ZoltNode* GetNode() const { return m_node; }

    // Fills the content area below the strip.
    virtual void BuildLayout();

    void Retranslate() override;
    void OnContentListUpdated(wxCommandEvent& event) override;

    XMLRadioButton* GetNoAlbumOption() const { return m_noAlbum; }
    XMLRadioButton* GetExistingAlbumOption() const { return m_existingAlbum; }
    XMLRadioButton* GetNewAlbumOption() const { return m_newAlbum; }
    wxChoice* GetAlbumChoice() const { return m_albumChoice; }
    wxTextCtrl* GetNewAlbumField() const { return m_newAlbumName; }
    XMLBitmapButton* GetUploadButton() const { return m_upload; }

protected:
    // Signs in (a sign-in window's parent is parent unless loginWithParent is
    // false) and, when that worked, makes the window (the part both this
    // class and the print-order form share).
    void SignInAndCreate(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile,
                         const wxString& title, const wxString& titleText, bool loginWithParent = true);
    // Copies of the items, each with album as its target, into the node's
    // queue; the transfer starts, its window opens, the parent hears of it
    // and this window closes.
    void QueueUpload(const wxString& album);
    // "Upload": the items into the chosen album.
    void OnUpload(wxCommandEvent& event);
    wxSize DoGetBestSize() const override;

    ZoltNode* m_node = nullptr;
    bool m_signedIn = false;
    bool m_wasSignedIn = false;
    wxFileName m_logoFile;
    wxString m_notice;
    // Every item goes into this album, and there is no album choice.
    wxString m_presetAlbum;
    // Untranslated; empty: no heading line.
    wxString m_heading;
    wxString m_noticeStyle;
    bool m_showAlbums = true;

private:
    void FillAlbumChoice();
    // The album chosen for the upload; false when "New Album" could not make
    // one (the user was told).
    bool ChooseTargetAlbum(wxString& album);
    void PostUploadFinished(int count, ZoltNode* node);

    void OnNoAlbum(wxCommandEvent& event);
    void OnExistingAlbum(wxCommandEvent& event);
    void OnNewAlbum(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    XMLRadioButton* m_noAlbum = nullptr;
    XMLRadioButton* m_existingAlbum = nullptr;
    XMLRadioButton* m_newAlbum = nullptr;
    wxChoice* m_albumChoice = nullptr;
    wxTextCtrl* m_newAlbumName = nullptr;
    XMLBitmapButton* m_upload = nullptr;
    XMLBitmapButton* m_cancel = nullptr;
    bool m_closeNotified = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgUploadMedia);
    wxDECLARE_EVENT_TABLE();
};
