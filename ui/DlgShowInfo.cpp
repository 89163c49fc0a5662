/*
 * Assembles a resizable dialog with a caption, a read-only text and a single OK button, all within
 * the constructor. It has no handlers of its own, so closing is left to the base class.
 */
#include "ui/DlgShowInfo.h"

#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgShowInfo, VDDialogBase);

DlgShowInfo::DlgShowInfo(const wxString& title, const wxString& caption, const wxString& text, wxWindow* parent)
{
    // The base was default-constructed, so the window has to be created here before any control
    // can take it as parent. Without a parent the application's top window is used.
    Create(parent ? parent : wxTheApp->GetTopWindow(), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLIP_CHILDREN | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
               wxRESIZE_BORDER);
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    inner->Add(new wxTrnspStaticText(this, wxID_STATIC, caption, wxGetTranslation(caption), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText")),
               0, wxTOP, 10);
    inner->Add(new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY,
                              wxDefaultValidator, wxS("text")),
               1, wxEXPAND | wxTOP, 10);
    frame->Add(inner, 1, wxEXPAND);
    frame->Add(0, 40, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new XMLBitmapButton(this, wxID_OK, wxS("dlg_btn_bottom.png"), wxS("OK"), _("OK"), wxS("Dialogs")), 0,
             wxRIGHT, 5);
    frame->Add(row, 0, wxALIGN_RIGHT | wxTOP, 5);
    SetSizer(frame);
    // DoGetBestSize gives a fixed 320 x 400, which becomes both the starting and the minimum size,
    // however long the text is.
    SetInitialSize(GetBestSize());
    Centre(wxBOTH);
    // No child carries wxID_CANCEL, so only the OK button is found.
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
}
