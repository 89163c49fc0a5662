#pragma once
// The e-mail wizard's first page: the size of the copies (small, medium and
// large as configured under "/PictureScaling", or the original size),
// Settings... (the sending-method page storing the default), Cancel and
// Send. Send shrinks copies of the photos and hands them to the desktop's
// mail program, or leads to the sending-method page when the stored default
// is an SMTP provider. GUI thread.

#include "phototools/email/ResizePicturesThread.h"

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class XMLRadioButton;
class wxTrnspStaticText;

class EmailPhotosPanel : public wxPanel
{
public:
    enum
    {
        ID = 10003,
        ID_SMALL = 10005,
        ID_MEDIUM = 10006,
        ID_LARGE = 10007,
        ID_ORIGINAL = 10008,
        ID_SETTINGS = 10010,
        ID_CANCEL = 10011,
        ID_SEND = 10012
    };

    explicit EmailPhotosPanel(EmailPhotoWizard* wizard);

    // The size choice of the checked button (ResizePicturesThread's values).
    int GetSizeChoice() const;
    XMLRadioButton* GetSizeButton(int choice) const { return m_sizes[choice]; }
    const PictureResize& GetResize() const { return m_resize; }

    // Stops the running resize; the page is idle again.
    void CancelResize();
    // Labels the three sizes again in the current language.
    void RetranslateLabels();

private:
    void CreateControls();

    void OnSend(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOpenSettings(wxCommandEvent& event);
    void OnResizeDone(wxCommandEvent& event);
    void OnResizeProgress(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    wxTrnspStaticText* m_title = nullptr;
    XMLRadioButton* m_sizes[4] = {};
    XMLBitmapButton* m_send = nullptr;
    XMLBitmapButton* m_cancel = nullptr;
    XMLBitmapButton* m_settings = nullptr;
    PictureResize m_resize;
    wxString m_suffixes[3];

    wxDECLARE_EVENT_TABLE();
};
