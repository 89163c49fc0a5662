#pragma once
// Base of the skinned tool windows (wizards, editors, properties and
// transfer windows): counted in AppState's open tool windows from
// construction to destruction, and, like the skinned dialogs, with Return
// and Escape given to the buttons named by SetDefaultButtons. The window
// itself is made by the toolkit's frame creation. Shown, it floats on its
// parent as its style asks, and Alt+Tab reaches it: the toolkit gives a tool
// window the state that keeps it out of the task bar, by which window
// managers leave it out of Alt+Tab too. Shown with the keyboard on a
// skinned button other than its default one (a tool at its top), it hands
// the keyboard to the default button, as a toolkit dialog does, so that
// Return does what the window is for. GUI thread.

#include "ui/DefaultButtonKeys.h"

#include <wx/frame.h>

class VDFrameBase : public wxFrame
{
public:
    VDFrameBase();
    ~VDFrameBase() override;

    bool Show(bool show = true) override;

    // Records the buttons with these ids (0 for none); only with hookKeys do
    // Return and Escape click them.
    void SetDefaultButtons(int defaultId, int cancelId, bool hookKeys);

    VDBitmapButton* GetDefaultButton() const { return m_keys.GetDefaultButton(); }
    VDBitmapButton* GetCancelButton() const { return m_keys.GetCancelButton(); }

private:
    void OnActivate(wxActivateEvent& event);

    DefaultButtonKeys m_keys;
    bool m_keyboardPlaced = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDFrameBase);
};
