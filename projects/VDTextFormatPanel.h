#pragma once
// The story editor's text tools: font face, size steps, bold, italic,
// underline, colour and one of three alignments. The panel only keeps the
// buttons' latched state, the face and the colour last chosen, and hands
// every click on, unchanged, to its target, which applies it to the text and
// reads the new state back from here. GUI thread.

#include <wx/colour.h>
#include <wx/panel.h>

class VDBitmapButton;
class wxChoice;

class VDTextFormatPanel : public wxPanel
{
public:
    enum
    {
        ID_FACE = 523,
        ID_BOLD = 524,
        ID_ITALIC = 525,
        ID_UNDERLINE = 526,
        ID_SMALLER = 527,
        ID_BIGGER = 528,
        ID_COLOUR = 529,
        ID_ALIGN_LEFT = 530,
        ID_ALIGN_CENTRE = 531,
        ID_ALIGN_RIGHT = 532
    };

    // Without a target the clicks only change the panel's own state.
    VDTextFormatPanel(wxWindow* parent, wxWindow* target, wxWindowID id = wxID_ANY);

    // An alignment set selected unselects the other two.
    void SetToggle(int id, bool state);
    bool IsToggled(int id) const;
    // Selects the face when the list has it (letter case ignored); sends nothing.
    void SetFaceName(const wxString& face);
    wxString GetFaceName() const { return m_faceName; }
    wxColour GetColour() const { return m_colour; }
    wxChoice* GetFaceChoice() const { return m_faces; }

protected:
    virtual void CreateControls();

private:
    VDBitmapButton* Button(int id) const;
    void OnToggleButton(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnFaceChoice(wxCommandEvent& event);
    void ForwardEvent(wxCommandEvent& event);

    wxWindow* m_target;
    wxColour m_colour;
    wxString m_faceName;
    wxChoice* m_faces = nullptr;

    wxDECLARE_EVENT_TABLE();
};
