/*
 * Builds a font list above a row of bitmap buttons and turns clicks on them into state that other
 * code can read. The buttons are not kept as members: Button finds them again by the id
 * CreateControls gave them. Handlers for the toggles, the colour and the font list store the new
 * value first and then call ForwardEvent, so the target can already read it when the event
 * arrives. The two size buttons hold no state and go straight to ForwardEvent.
 */
#include "projects/VDTextFormatPanel.h"

#include "core/DrawingRoutines.h"
#include "projects/ProjectControls.h"
#include "projects/ProjectGraphics.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(VDTextFormatPanel, wxPanel)
    EVT_BUTTON(VDTextFormatPanel::ID_BOLD, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_ITALIC, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_UNDERLINE, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_LEFT, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_CENTRE, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_ALIGN_RIGHT, VDTextFormatPanel::OnToggleButton)
    EVT_BUTTON(VDTextFormatPanel::ID_COLOUR, VDTextFormatPanel::OnColour)
    EVT_BUTTON(VDTextFormatPanel::ID_SMALLER, VDTextFormatPanel::ForwardEvent)
    EVT_BUTTON(VDTextFormatPanel::ID_BIGGER, VDTextFormatPanel::ForwardEvent)
    EVT_CHOICE(VDTextFormatPanel::ID_FACE, VDTextFormatPanel::OnFaceChoice)
wxEND_EVENT_TABLE()

namespace {

// SetToggle walks this list to keep the alignments exclusive; a further alignment has to be added
// here and fall inside the range IsAlignment tests.
const int kAlignments[] = {VDTextFormatPanel::ID_ALIGN_LEFT, VDTextFormatPanel::ID_ALIGN_CENTRE,
                           VDTextFormatPanel::ID_ALIGN_RIGHT};

bool IsAlignment(int id)
{
    // Relies on the alignment ids being consecutive, 530 to 532; an unrelated id placed between
    // them would count as an alignment.
    return id >= VDTextFormatPanel::ID_ALIGN_LEFT && id <= VDTextFormatPanel::ID_ALIGN_RIGHT;
}

} // namespace

VDTextFormatPanel::VDTextFormatPanel(wxWindow* parent, wxWindow* target, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW | wxTAB_TRAVERSAL | wxNO_BORDER,
              wxS("panel")),
      m_target(target)
{
    CreateControls();
    SetBackgroundColour(parent->GetBackgroundColour());
    // Fit needs the sizer that CreateControls has installed by now.
    GetSizer()->Fit(this);
}

void VDTextFormatPanel::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* faceRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(faceRow, 0, wxEXPAND | wxTOP, 5);
    const wxString label = _("Set font");
    faceRow->Add(new wxTrnspStaticText(this, 5105, wxS("Set font"), label, wxDefaultPosition, wxDefaultSize, 0,
                                       wxS("staticText")),
                 0, wxEXPAND | wxALL, 5);
    // The spacer has proportion 1 and takes the spare width, which pushes the font list to the
    // right edge.
    faceRow->Add(5, 5, 1);
    wxArrayString faces;
    GetFontFaceNames(faces);
    m_faces = new wxChoice(this, ID_FACE, wxDefaultPosition, wxSize(200, -1), faces, 0, wxDefaultValidator,
                           wxS("choice"));
    faceRow->Add(m_faces, 0, wxALIGN_CENTER_VERTICAL);

    struct Tool
    {
        int id;
        const wxChar* picture;
        const wxChar* toolTip;
    };
    // The order here is the order on screen. An entry with a null picture becomes a stretching
    // spacer, so the row falls into three groups: size, style, and colour with alignment.
    const Tool tools[] = {
        {ID_SMALLER, wxS("btn_text_smaller.png"), wxS("Decrease font size")},
        {ID_BIGGER, wxS("btn_text_bigger.png"), wxS("Increase font size")},
        {0, nullptr, nullptr},
        {ID_BOLD, wxS("btn_font_bold.png"), wxS("Bold")},
        {ID_ITALIC, wxS("btn_font_italic.png"), wxS("Italic")},
        {ID_UNDERLINE, wxS("btn_font_underline.png"), wxS("Underline")},
        {0, nullptr, nullptr},
        {ID_COLOUR, wxS("btn_text_color.png"), wxS("Set color")},
        {ID_ALIGN_LEFT, wxS("btn_text_alignleft.png"), wxS("Left justify text")},
        {ID_ALIGN_CENTRE, wxS("btn_text_aligncenter.png"), wxS("Center text")},
        {ID_ALIGN_RIGHT, wxS("btn_text_alignright.png"), wxS("Right justify text")},
    };
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(buttonRow, 0, wxEXPAND | wxTOP, 10);
    for (const Tool& tool : tools) {
        if (!tool.picture) {
            buttonRow->Add(5, 5, 1);
            continue;
        }
        auto* button = new XMLBitmapButton(this, tool.id, ProjectGraphic(tool.picture), wxDefaultPosition,
                                           wxS("TimeLine"));
        button->SetToolTipKey(tool.toolTip);
        buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    }
}

VDBitmapButton* VDTextFormatPanel::Button(int id) const
{
    // The result is null both for an id without a window and for a window of another kind, such as
    // the font list under ID_FACE.
    return dynamic_cast<VDBitmapButton*>(FindWindow(id));
}

void VDTextFormatPanel::SetToggle(int id, bool state)
{
    // With id 531 and state true, 530 gets false, 531 true and 532 false; with state false all
    // three end unselected. The three buttons must exist before this runs.
    if (IsAlignment(id)) {
        for (int alignment : kAlignments)
            Button(alignment)->SetSelected(alignment == id && state);
        return;
    }
    if (VDBitmapButton* button = Button(id))
        button->SetSelected(state);
}

bool VDTextFormatPanel::IsToggled(int id) const
{
    const VDBitmapButton* button = Button(id);
    return button && button->IsSelected();
}

void VDTextFormatPanel::SetFaceName(const wxString& face)
{
    // A face the system lacks shows as the face drawn in its place.
    const int index = FindFaceIndex(m_faces->GetStrings(), face);
    if (index != wxNOT_FOUND)
        m_faces->SetSelection(index);
}

void VDTextFormatPanel::OnToggleButton(wxCommandEvent& event)
{
    SetToggle(event.GetId(), !IsToggled(event.GetId()));
    ForwardEvent(event);
}

void VDTextFormatPanel::OnColour(wxCommandEvent& event)
{
    wxColourData data;
    wxColourDialog dialog(this, &data);
    dialog.ShowModal();
    m_colour = dialog.GetColourData().GetColour();
    ForwardEvent(event);
}

void VDTextFormatPanel::OnFaceChoice(wxCommandEvent& event)
{
    // Without a chosen entry there is no name to store, so the event ends here and the target
    // hears nothing.
    if (event.GetEventObject() != m_faces || m_faces->GetSelection() < 0)
        return;
    m_faceName = m_faces->GetStringSelection();
    ForwardEvent(event);
}

void VDTextFormatPanel::ForwardEvent(wxCommandEvent& event)
{
    // The handlers here do not call Skip, so a click does not climb to the panel's parents by
    // itself. That way a target that is also the parent gets it once, not twice.
    if (m_target)
        m_target->GetEventHandler()->ProcessEvent(event);
}
