/*
 * Edits one stored number, the update period, through a check box and two radio buttons. The
 * constructor builds the controls and then spreads the number over them; OnOK folds them back into
 * the number and stores it. OnCheckNow starts the update program and then posts an OK click, so
 * that route stores the choices too. EnablePeriods keeps the radio buttons in step with the check
 * box and has to run after each change of it.
 */
#include "app/DlgUpdates.h"

#include "app/UpdateCheck.h"
#include "core/SettingsFile.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/radiobut.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgUpdates, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgUpdates, VDDialogBase)
    EVT_PAINT(DlgUpdates::OnPaint)
    EVT_CHECKBOX(DlgUpdates::ID_AUTO_CHECK, DlgUpdates::OnAutoCheckClicked)
    EVT_BUTTON(DlgUpdates::ID_CHECK_NOW, DlgUpdates::OnCheckNow)
    EVT_BUTTON(wxID_OK, DlgUpdates::OnOK)
wxEND_EVENT_TABLE()

DlgUpdates::DlgUpdates()
{
    Create(nullptr, ID, _("Product update"), wxDefaultPosition, wxSize(350, 250),
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"));
    const wxString container = wxS("Dialogs");
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, container);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    const wxString autoKey = wxS("Perform automatic update check");
    m_autoCheck = new XMLCheckBox(this, ID_AUTO_CHECK, autoKey, wxGetTranslation(autoKey), container);
    inner->Add(m_autoCheck, 0, wxALL, 5);
    // wxRB_GROUP opens the group. The monthly button and the hidden one belong to it because they
    // are created later without that flag, so the order of creation matters.
    m_weekly = new XMLRadioButton(this, ID_WEEKLY, wxS("Weekly"), _("Weekly"), wxRB_GROUP, container);
    inner->Add(m_weekly, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_monthly = new XMLRadioButton(this, ID_MONTHLY, wxS("Monthly"), _("Monthly"), 0, container);
    inner->Add(m_monthly, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // A radio group always has one button on: an unknown period selects
    // this hidden one, so that neither shown button is.
    m_noPeriod = new wxRadioButton(this, wxID_ANY, wxString());
    m_noPeriod->Hide();
    const wxString nowKey = wxS("Check for updates now!");
    inner->Add(new XMLBitmapButton(this, ID_CHECK_NOW, wxS("wiz_btn_body_full.png"), nowKey, wxGetTranslation(nowKey),
                                   container),
               0, wxALL, 5);
    frame->Add(inner, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    frame->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(frame);
    frame->SetSizeHints(this);
    Centre(wxBOTH);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);

    long period = 0;
    // A missing, empty or non-numeric entry counts as 0, which shows the check as on and weekly.
    if (!wxConfigBase::Get()->Read(wxS("/Updates/PeriodId"), wxString()).ToLong(&period))
        period = 0;
    // With -1 the weekly button is selected too, though disabled, so a period is ready when the
    // user ticks the box.
    if (period == 0 || period == -1)
        m_weekly->SetValue(true);
    else if (period == 1)
        m_monthly->SetValue(true);
    else
        m_noPeriod->SetValue(true);
    m_autoCheck->SetValue(period != -1);
    // Setting the box from code is not a click, so the buttons are brought in line here rather
    // than by OnAutoCheckClicked.
    EnablePeriods();
}

void DlgUpdates::EnablePeriods()
{
    const bool enabled = m_autoCheck->GetValue();
    m_weekly->Enable(enabled);
    m_monthly->Enable(enabled);
}

void DlgUpdates::OnAutoCheckClicked(wxCommandEvent&)
{
    EnablePeriods();
}

void DlgUpdates::OnCheckNow(wxCommandEvent&)
{
    wxString locale;
    wxConfigBase::Get()->Read(wxS("/Locale"), &locale, wxS("en_US"));
    StartUpdateProgram(wxS("/Updates/Cmd"), locale);
    // The click is posted, not handled on the spot: OnOK runs from the event loop once this
    // handler has returned.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(this);
    wxPostEvent(this, ok);
}

void DlgUpdates::OnOK(wxCommandEvent& event)
{
    // The check box wins over the radio buttons, which keep their selection while disabled:
    // unticked with Monthly selected stores -1, and the monthly choice is not kept.
    const long period = !m_autoCheck->GetValue() ? -1 : m_weekly->GetValue() ? 0 : 1;
    wxConfigBase::Get()->Write(wxS("/Updates/PeriodId"), period);
    SaveSettings(this);
    // Skip passes the click on to the base class, whose own handling of OK would otherwise not
    // run.
    event.Skip();
}
