#pragma once
// The window in which an editor's user picks one of the photos it was given
// for the editor's picture folder. So far it stores the chosen photo whole as
// a new JPEG file; cropping, turning and templates are still to come. It
// reports to its parent with wxEVT_CROPPED_IMAGE_READY (queued, the file's
// path; empty after a failed save and on every close request) and never
// destroys itself: the parent deletes it at the first report. GUI thread.

#include "phototools/PhotoWizardBase.h"

class VDOpenCropDlg : public PhotoWizardBase
{
public:
    // templateMode: the scrapbook's cut-out templates (not offered yet).
    VDOpenCropDlg(wxWindow* parent, const wxString& folder, bool templateMode, ContentList* items,
                  const wxString& name);

    // The path OK wrote last; empty after a failed save.
    const wxString& GetSavedPath() const { return m_savedPath; }

private:
    void Report(const wxString& path);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxString m_folder;
    wxString m_savedPath;

    wxDECLARE_EVENT_TABLE();
};
