#pragma once
// Base of the skinned tool windows (wizards, editors, properties and
// transfer windows): counted in AppState's open tool windows from
// construction to destruction, and, like the skinned dialogs, with Return
// and Escape given to the buttons named by SetDefaultButtons. The window
// itself is made by the toolkit's frame creation; shown, it floats on its
// parent and Alt+Tab reaches it (ToolFrame). Shown with the keyboard on a
// skinned button other than its default one (a tool at its top), it hands
// the keyboard to the default button, as a toolkit dialog does, so that
// Return does what the window is for. Its choices are tracked for the focus
// (ChoiceFocus). GUI thread.

#include "ui/DefaultButtonKeys.h"
#include "ui/ToolFrame.h"

class VDFrameBase : public ToolFrame
{
public:
    VDFrameBase();
    ~VDFrameBase() override;

    // Records the buttons with these ids (0 for none): Escape clicks the
    // cancel one, and with returnClicks Return the default one.
    void SetDefaultButtons(int defaultId, int cancelId, bool returnClicks);

    VDBitmapButton* GetDefaultButton() const { return m_keys.GetDefaultButton(); }
    VDBitmapButton* GetCancelButton() const { return m_keys.GetCancelButton(); }

private:
    // Bound until the window is first activated.
    void OnActivate(wxActivateEvent& event);

    DefaultButtonKeys m_keys;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDFrameBase);
};
