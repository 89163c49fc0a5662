#pragma once
// The tabs of a project editor: the buttons along its top, the tool panel
// each tab shows, and the Previous and Next buttons that step through them.
// Tabs are numbered from 1 to the last; one is current, its button
// selected, Previous enabled past the first and Next before the last.
// GUI thread.

class VDBitmapButton;
class wxWindow;

class WizardTabs
{
public:
    static constexpr int MAX_TABS = 5;

    // The first tab is current.
    explicit WizardTabs(int lastTab) : m_last(lastTab) {}

    // The tab's button, selected when the tab is current; its id says which
    // tab a click means.
    void SetButton(int tab, VDBitmapButton* button);
    void SetPanel(int tab, wxWindow* panel) { m_panels[tab] = panel; }
    void SetStepButtons(VDBitmapButton* previous, VDBitmapButton* next);

    VDBitmapButton* GetButton(int tab) const { return m_buttons[tab]; }
    wxWindow* GetPanel(int tab) const { return m_panels[tab]; }
    VDBitmapButton* GetNextButton() const { return m_next; }
    int GetCurrent() const { return m_current; }
    int GetLast() const { return m_last; }

    // The tab whose button has that id turns current; nothing for 0, the id
    // of a step that already moved.
    void Select(int buttonId);
    // To the tab before (-1) or after (+1); false, nothing changed, at the end.
    bool Step(int direction);
    // Only the tab's panel shows.
    void ShowPanel(int tab);

private:
    void EnableStepButtons();

    const int m_last;
    int m_current = 1;
    VDBitmapButton* m_buttons[MAX_TABS + 1] = {};
    wxWindow* m_panels[MAX_TABS + 1] = {};
    VDBitmapButton* m_previous = nullptr;
    VDBitmapButton* m_next = nullptr;
};
