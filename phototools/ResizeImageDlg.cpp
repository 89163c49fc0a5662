/*
 * Edits a picture size in two linked pixel fields. The constructor stores the picture's size and
 * its ratio, OnInitDialog puts the size and its limits into the fields, and each edit recomputes
 * the other field from m_aspect. Only OnOK copies the fields back into m_width and m_height, so
 * leaving any other way keeps the picture's own size.
 */
#include "phototools/ResizeImageDlg.h"

#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(ResizeImageDlg, VDDialogBase)
    EVT_INIT_DIALOG(ResizeImageDlg::OnInitDialog)
    EVT_TEXT(ResizeImageDlg::ID_WIDTH, ResizeImageDlg::OnWidthChanged)
    EVT_TEXT(ResizeImageDlg::ID_HEIGHT, ResizeImageDlg::OnHeightChanged)
    EVT_BUTTON(wxID_OK, ResizeImageDlg::OnOK)
wxEND_EVENT_TABLE()

ResizeImageDlg::ResizeImageDlg(const wxSize& pictureSize, wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style)
{
    Create(parent, id, title, position, size, style, wxS("dialog"));
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    frame->Add(inner, 1, wxEXPAND | wxALL, 10);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    const auto field = [this](wxWindowID fieldId) {
        return new wxIntTextCtrl(this, fieldId, wxS("0"), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                 wxDefaultValidator, wxS("text"));
    };
    grid->Add(new wxTrnspStaticText(this, 5105, wxS("Width (pixels)"), _("Width (pixels)")), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_widthField = field(ID_WIDTH);
    grid->Add(m_widthField);
    grid->Add(new wxTrnspStaticText(this, 5105, wxS("Height (pixels)"), _("Height (pixels)")), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_heightField = field(ID_HEIGHT);
    grid->Add(m_heightField);
    inner->Add(grid);
    frame->Add(5, 5);
    frame->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    SetSizer(frame);
    // Fits the window to its contents before Centre, which needs the final size.
    frame->SetSizeHints(this);
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    m_width = pictureSize.x;
    m_height = pictureSize.y;
    // A height of zero would divide by zero, so the ratio falls back to 1.
    m_aspect = m_height > 0 ? static_cast<float>(static_cast<double>(m_width) / m_height) : 1.0f;
}

void ResizeImageDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_widthField->SetIntValue(m_width);
    m_widthField->SetMin(1);
    m_widthField->SetMax(m_width * 4);
    m_heightField->SetIntValue(m_height);
    m_heightField->SetMin(1);
    m_heightField->SetMax(m_height * 4);
    event.Skip();
}

// The other field changes without a text event, so the two never chase each
// other.
void ResizeImageDlg::OnWidthChanged(wxCommandEvent& event)
{
    event.Skip();
    // The pointers stay null until the constructor has stored both fields; a text event that
    // arrives earlier is ignored.
    if (m_widthField && m_heightField)
        m_heightField->SetIntValue(static_cast<int>(m_widthField->GetIntValue() / static_cast<double>(m_aspect)));
}

// Both directions cut the fraction off. For an 800 by 600 picture the stored float lies slightly
// above 4/3, so width 800 gives 599.99998 and the height field shows 599, while height 600 gives
// width 800.
void ResizeImageDlg::OnHeightChanged(wxCommandEvent& event)
{
    event.Skip();
    if (m_widthField && m_heightField)
        m_widthField->SetIntValue(static_cast<int>(static_cast<double>(m_aspect) * m_heightField->GetIntValue()));
}

void ResizeImageDlg::OnOK(wxCommandEvent& event)
{
    // Read before Skip hands the event on to the dialog's standard OK handling.
    m_width = m_widthField->GetIntValue();
    m_height = m_heightField->GetIntValue();
    event.Skip();
}
