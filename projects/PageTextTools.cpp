#include "projects/PageTextTools.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "projects/ProjectControls.h"
#include "projects/SBPageCanvas.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

int PageTextTools::ReadSize(const wxString& text)
{
    long value = 0;
    size_t digits = 0;
    while (digits < text.length() && wxIsdigit(text[digits]))
        ++digits;
    return digits > 0 && text.Left(digits).ToLong(&value) && value <= 100000 ? static_cast<int>(value) : 0;
}

PageTextTools::PageTextTools(wxWindow* owner, int addTextId, ShowMode showMode, ColourChooser chooseColour)
    : m_firstId(addTextId), m_showMode(showMode), m_chooseColour(std::move(chooseColour))
{
    m_textColour.SetColour(*wxBLACK);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnAddText, this, m_firstId + ADD_TEXT);
    owner->Bind(wxEVT_TEXT, &PageTextTools::OnTextChanged, this, m_firstId + TEXT);
    owner->Bind(wxEVT_CHOICE, &PageTextTools::OnFontFace, this, m_firstId + FONT_FACE);
    owner->Bind(wxEVT_COMBOBOX, &PageTextTools::OnFontSize, this, m_firstId + FONT_SIZE);
    owner->Bind(wxEVT_TEXT, &PageTextTools::OnFontSize, this, m_firstId + FONT_SIZE);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnBold, this, m_firstId + BOLD);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnItalic, this, m_firstId + ITALIC);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnUnderline, this, m_firstId + UNDERLINE);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnTextColour, this, m_firstId + TEXT_COLOUR);
    owner->Bind(wxEVT_BUTTON, &PageTextTools::OnAlign, this, m_firstId + ALIGN_LEFT, m_firstId + ALIGN_RIGHT);
    owner->Bind(wxEVT_PAGE_TEXT_SELECTED, &PageTextTools::OnTextItemSelected, this);
    owner->Bind(wxEVT_PAGE_TEXT_DESELECTED, &PageTextTools::OnTextItemDeselected, this);
}

void PageTextTools::CreateControls(wxWindow* parent, wxSizer* column, int textHeight, const wxArrayString& sizes,
                                   const wxString& size)
{
    m_text = new wxTextCtrl(parent, m_firstId + TEXT, wxString(), wxDefaultPosition, wxSize(-1, textHeight),
                            wxTE_MULTILINE);
    column->Add(m_text, 1, wxEXPAND | wxBOTTOM, 5);
    const wxString fontLabel = wxS("Select Font");
    column->Add(new wxTrnspStaticText(parent, 5105, fontLabel, wxGetTranslation(fontLabel), wxS("Dialogs")), 0,
                wxTOP | wxBOTTOM, 5);

    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString faces;
    GetFontFaceNames(faces);
    faces.Sort();
    m_fontFace = new wxChoice(parent, m_firstId + FONT_FACE, wxDefaultPosition, wxSize(120, -1), faces);
    // The face AddText draws with shows, also where the system lacks Arial.
    const int face = FindFaceIndex(faces, wxS("Arial"));
    if (face != wxNOT_FOUND)
        m_fontFace->SetSelection(face);
    fontRow->Add(m_fontFace);
    fontRow->Add(5, 0, 1);
    m_bold = ImageButton(parent, m_firstId + BOLD, wxS("btn_font_bold.png"), wxS("Bold"));
    m_italic = ImageButton(parent, m_firstId + ITALIC, wxS("btn_font_italic.png"), wxS("Italic"));
    m_underline = ImageButton(parent, m_firstId + UNDERLINE, wxS("btn_font_underline.png"), wxS("Underline"));
    fontRow->Add(m_bold, 0, wxLEFT | wxRIGHT, 2);
    fontRow->Add(m_italic, 0, wxRIGHT, 2);
    fontRow->Add(m_underline);
    column->Add(fontRow, 0, wxEXPAND);

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    m_fontSize = new wxComboBox(parent, m_firstId + FONT_SIZE, size, wxDefaultPosition, wxDefaultSize, sizes,
                                wxCB_DROPDOWN);
    sizeRow->Add(m_fontSize, 0, wxALIGN_CENTER_VERTICAL);
    sizeRow->Add(5, 5, 1);
    m_textColourButton = ImageButton(parent, m_firstId + TEXT_COLOUR, wxS("btn_text_color.png"), wxS("Set color"));
    sizeRow->Add(m_textColourButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_alignButtons[0] =
        ImageButton(parent, m_firstId + ALIGN_LEFT, wxS("btn_text_alignleft.png"), wxS("Left justify text"));
    m_alignButtons[1] =
        ImageButton(parent, m_firstId + ALIGN_CENTRE, wxS("btn_text_aligncenter.png"), wxS("Center text"));
    m_alignButtons[2] =
        ImageButton(parent, m_firstId + ALIGN_RIGHT, wxS("btn_text_alignright.png"), wxS("Right justify text"));
    m_alignButtons[0]->SetSelected(true);
    sizeRow->Add(m_alignButtons[0], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    sizeRow->Add(m_alignButtons[1], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    sizeRow->Add(m_alignButtons[2], 0, wxALIGN_CENTER_VERTICAL);
    column->Add(sizeRow, 0, wxEXPAND);
}

int PageTextTools::GetAlignment() const
{
    if (m_alignButtons[0]->IsSelected())
        return 0;
    if (m_alignButtons[1]->IsSelected())
        return wxALIGN_CENTER;
    if (m_alignButtons[2]->IsSelected())
        return wxALIGN_RIGHT;
    return 0;
}

int PageTextTools::GetSize() const
{
    return ReadSize(m_fontSize->GetValue());
}

void PageTextTools::EnableControls(bool enable)
{
    if (enable)
        m_text->SetFocus();
    else
        m_text->ChangeValue(wxString());
    m_text->Enable(enable);
    m_fontFace->Enable(enable);
    m_fontSize->Enable(enable);
    for (VDBitmapButton* button : {m_bold, m_italic, m_underline, m_textColourButton, m_alignButtons[0],
                                   m_alignButtons[1], m_alignButtons[2]})
        button->Enable(enable);
}

void PageTextTools::OnAddText(wxCommandEvent& WXUNUSED(event))
{
    if (!m_page->AddText(m_fontFace->GetStringSelection(), GetSize(), m_bold->IsSelected(), m_italic->IsSelected(),
                         m_underline->IsSelected(), GetAlignment(), m_textColour.GetColour()))
        return;
    // Emptied first so that setting the placeholder always reports a change,
    // which gives it to the new text.
    m_text->ChangeValue(wxString());
    EnableControls(true);
    m_text->SetValue(_("Your text here"));
    m_text->SetFocus();
    m_text->SelectAll();
}

void PageTextTools::OnTextChanged(wxCommandEvent& WXUNUSED(event))
{
    m_page->SetText(m_text->GetValue());
}

void PageTextTools::OnFontFace(wxCommandEvent& WXUNUSED(event))
{
    m_page->SetTextFaceName(m_fontFace->GetStringSelection());
}

void PageTextTools::OnFontSize(wxCommandEvent& WXUNUSED(event))
{
    m_page->SetTextSize(GetSize());
}

void PageTextTools::OnBold(wxCommandEvent& WXUNUSED(event))
{
    m_bold->SetSelected(!m_bold->IsSelected());
    m_page->SetTextBold(m_bold->IsSelected());
}

void PageTextTools::OnItalic(wxCommandEvent& WXUNUSED(event))
{
    m_italic->SetSelected(!m_italic->IsSelected());
    m_page->SetTextItalic(m_italic->IsSelected());
}

void PageTextTools::OnUnderline(wxCommandEvent& WXUNUSED(event))
{
    m_underline->SetSelected(!m_underline->IsSelected());
    m_page->SetTextUnderline(m_underline->IsSelected());
}

void PageTextTools::OnTextColour(wxCommandEvent& WXUNUSED(event))
{
    wxColourData data = m_textColour;
    if (!m_chooseColour(data))
        return;
    m_textColour = data;
    m_page->SetTextColour(data.GetColour());
}

void PageTextTools::OnAlign(wxCommandEvent& event)
{
    for (int i = 0; i < 3; ++i)
        m_alignButtons[i]->SetSelected(m_firstId + ALIGN_LEFT + i == event.GetId());
    m_page->SetTextAlignment(GetAlignment());
}

void PageTextTools::OnTextItemSelected(wxCommandEvent& WXUNUSED(event))
{
    const SBText* item = m_page->GetSelectedText();
    if (!item)
        return;
    const wxString text = item->GetText();
    const wxString size = wxString::Format(wxS("%d"), item->GetSize());
    EnableControls(true);
    if (m_showMode == SHOW_AS_EDIT) {
        // The item takes its own values again through the notices.
        m_text->SetValue(text);
        m_fontSize->SetValue(size);
    } else {
        m_text->ChangeValue(text);
        m_fontSize->ChangeValue(size);
    }
    const int face = m_fontFace->FindString(item->GetFont().GetFaceName());
    if (face != wxNOT_FOUND)
        m_fontFace->SetSelection(face);
    m_bold->SetSelected(item->IsBold());
    m_italic->SetSelected(item->IsItalic());
    m_underline->SetSelected(item->IsUnderlined());
    const int alignment = item->GetAlignment();
    m_alignButtons[0]->SetSelected(alignment == 0);
    m_alignButtons[1]->SetSelected(alignment == wxALIGN_CENTER);
    m_alignButtons[2]->SetSelected(alignment != 0 && alignment != wxALIGN_CENTER);
}

void PageTextTools::OnTextItemDeselected(wxCommandEvent& WXUNUSED(event))
{
    EnableControls(false);
}
