#pragma once
// Offered after a get-media run found files the camera tagged for sharing:
// one row per web site that has tagged files and a node in the tree (its
// icon, "<site> (<n> files)", a progress slider and a status text), and
// "Upload", which signs each site in without any window and hands it its
// files one by one, or "Cancel". Every "Sendaro" in its texts is the skin's
// string of that key.
//
// The uploads run inside the button handler on the GUI thread; the dialog
// yields while every other window stays disabled, so it keeps painting and
// nothing else can start meanwhile. A site row reads "Upload Complete" only
// when the site took every file. The modal loop ends with 5100 after
// "Upload", 5101 on "Cancel". GUI thread.

#include "core/GetMediaData.h"
#include "ui/ToolItem.h"
#include "ui/VDDialogBase.h"

class XMLBitmapButton;

class DlgSendaroPrompt : public VDDialogBase
{
public:
    enum
    {
        ID_LABEL = 5105,
        ID_UPLOAD = 5100,
        ID_CANCEL = 5101,
        ID_PROGRESS_SLIDER = 6251
    };

    DlgSendaroPrompt() = default;
    // data: the finished run's record, not owned; it keeps the rows' windows.
    DlgSendaroPrompt(GetMediaData* data, wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                long style);

    XMLBitmapButton* GetUploadButton() const { return m_upload; }

private:
    void BuildControls();
    // The row of the share code, when it gets one.
    void AddSiteRow(wxSizer* grid, int code);
    // Lays out, repaints and lets pending events run for this window only.
    void ShowProgressNow();

    void OnUpload(wxCommandEvent& event);

    GetMediaData* m_data = nullptr;
    XMLBitmapButton* m_upload = nullptr;
    XMLBitmapButton* m_cancel = nullptr;
    int m_rows = 0;
    // The records of the rows' tools; their windows are the dialog's.
    ToolItemList m_tools;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgSendaroPrompt);
    wxDECLARE_EVENT_TABLE();
};
