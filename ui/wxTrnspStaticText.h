#pragma once
// The transparent label styled from a skin container (by default "Dialogs"):
// the container's "TextFont" and its first text colour, or bold 8-point
// Arial in (70, 70, 70) when the container has none. GUI thread.

#include "ui/VDTrnspStaticText.h"

class wxTrnspStaticText : public VDTrnspStaticText
{
public:
    wxTrnspStaticText();
    wxTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = wxASCII_STR(wxStaticTextNameStr));
    wxTrnspStaticText(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                      const wxString& container, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxASCII_STR(wxStaticTextNameStr));

    // Creates the label in the parent's text colour, styles it from the
    // container and shows the key's translation.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxStaticTextNameStr));

    // The container's "TextFont" and colour, or the default label font.
    void ApplySkinFont(const wxString& container);

    const wxString& GetContainer() const { return m_container; }

private:
    wxString m_container;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTrnspStaticText);
};

// The font and first text colour of the container's "TextFont"; false when
// the container or the element is missing.
bool GetSkinTextFont(wxFont& font, wxColour& colour, const wxString& container);
