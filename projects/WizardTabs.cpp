/*
 * Keeps the current tab number, the selected tab button and the step buttons in agreement whenever
 * Select or Step moves the tab; switching panels is left to a separate ShowPanel call. The buttons
 * of tabs 1 to m_last and both step buttons must be set before either is called.
 */
#include "projects/WizardTabs.h"

#include "ui/VDBitmapButton.h"

void WizardTabs::SetButton(int tab, VDBitmapButton* button)
{
    m_buttons[tab] = button;
    button->SetSelected(tab == m_current);
}

void WizardTabs::SetStepButtons(VDBitmapButton* previous, VDBitmapButton* next)
{
    m_previous = previous;
    m_next = next;
}

void WizardTabs::Select(int buttonId)
{
    if (buttonId == 0)
        return;
    for (int tab = 1; tab <= m_last; ++tab) {
        const bool current = m_buttons[tab]->GetId() == buttonId;
        if (current)
            m_current = tab;
        m_buttons[tab]->SetSelected(current);
    }
    EnableStepButtons();
}

bool WizardTabs::Step(int direction)
{
    const int tab = m_current + direction;
    // With m_last 5, a step of +1 from tab 5 gives 6 and is refused.
    if (tab < 1 || tab > m_last)
        return false;
    m_buttons[m_current]->SetSelected(false);
    m_current = tab;
    m_buttons[m_current]->SetSelected(true);
    EnableStepButtons();
    return true;
}

void WizardTabs::ShowPanel(int tab)
{
    for (int other = 1; other <= m_last; ++other)
        m_panels[other]->Show(other == tab);
}

void WizardTabs::EnableStepButtons()
{
    m_previous->Enable(m_current > 1);
    m_next->Enable(m_current < m_last);
}
