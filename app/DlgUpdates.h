#pragma once
// "Product update": whether and how often the program looks for updates
// ("/Updates/PeriodId": -1 never, 0 weekly, 1 monthly), and a button that
// runs the update program now. GUI thread.

#include "ui/VDDialogBase.h"

class XMLCheckBox;
class XMLRadioButton;
class wxRadioButton;

class DlgUpdates : public VDDialogBase
{
public:
    enum { ID = 10000, ID_AUTO_CHECK = 10001, ID_WEEKLY = 10002, ID_CHECK_NOW = 10003, ID_MONTHLY = 10004 };

    // Without a parent, the application's top window is its parent.
    DlgUpdates();

    XMLCheckBox* GetAutoCheck() const { return m_autoCheck; }
    XMLRadioButton* GetWeekly() const { return m_weekly; }
    XMLRadioButton* GetMonthly() const { return m_monthly; }

private:
    void OnPaint(wxPaintEvent& event) { event.Skip(); }
    void OnAutoCheckClicked(wxCommandEvent& event);
    void OnCheckNow(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void EnablePeriods();

    XMLCheckBox* m_autoCheck = nullptr;
    XMLRadioButton* m_weekly = nullptr;
    XMLRadioButton* m_monthly = nullptr;
    wxRadioButton* m_noPeriod = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgUpdates);
    wxDECLARE_EVENT_TABLE();
};
