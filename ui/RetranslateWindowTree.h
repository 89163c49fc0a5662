#pragma once
// Translating a window tree again after the interface language changed.
// GUI thread.

class wxWindow;

// Re-translates every skinned label, button, radio button, check box and
// slider below the window (their own children are left alone); other
// children are walked, and each frame or dialog among them is then posted
// wxEVT_LANGUAGE_CHANGED with its id so that it re-translates the texts it
// built itself. Sizers are laid out again afterwards. The window itself is
// neither re-translated nor told.
void RetranslateWindowTree(wxWindow* window);
