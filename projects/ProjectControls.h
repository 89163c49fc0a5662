#pragma once
// The skinned buttons the project editors build their tool panels from,
// their windows' background and their colour dialog. GUI thread.

#include <wx/string.h>

class XMLBitmapButton;
class wxArrayString;
class wxColourData;
class wxWindow;

// A picture button of the skin's container, with the tool tip of the skin
// string toolTip when given.
XMLBitmapButton* ImageButton(wxWindow* parent, int id, const wxString& picture, const wxChar* toolTip = nullptr,
                             const wxString& container = wxS("TimeLine"));
// A button showing the translated skin string caption over its picture.
XMLBitmapButton* CaptionButton(wxWindow* parent, int id, const wxString& picture, const wxString& caption,
                               const wxChar* toolTip = nullptr, const wxString& container = wxS("Dialogs"));

// Gives an editor's window the skin's background colour of the editors'
// frames, when the skin has one.
void SetEditorBackground(wxWindow* window);
// Runs the colour dialog over data; true, data holding the choice, on OK.
bool RunColourDialog(wxWindow* parent, wxColourData& data);
// The index in faces of face (ignoring case), else of the face the system
// draws in its place as fontconfig substitutes it; wxNOT_FOUND when neither
// is listed.
int FindFaceIndex(const wxArrayString& faces, const wxString& face);
