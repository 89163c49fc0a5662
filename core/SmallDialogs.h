#pragma once
// Ready-made questions shared by windows of several parts of the program.
// They ask through the user-interface seam (core/UserInterface.h). GUI thread.

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/window.h>

// Lets the user pick the interface language among "/Languages/%d/Canonical"
// (shown by their translated "/Languages/%d/Description"); the chosen
// canonical name, or empty when cancelled or nothing could be chosen.
wxString AskUserLanguage();

// The window a dialog should open over: the first shown child of the top
// window that floats on it or stays on top (a tool window), else the top window.
wxWindow* FindDialogParent();

// Asks for one album (photos, media type 1) or playlist (any other media type)
// name; the chosen name, or empty when cancelled.
wxString AskSingleChoice(const wxArrayString& choices, int mediaType);

// Appends every descendant of window to list, each window after its own descendants.
void CollectChildWindows(wxWindow* window, wxWindowList& list);
