#pragma once
// The image button styled from a skin container: its caption takes the
// container's "ButtonFont" (font, the six caption colours, shadow) and
// "ButtonMargins". GUI thread.

#include "ui/VDBitmapButton.h"

class XMLBitmapButton : public VDBitmapButton
{
public:
    XMLBitmapButton() = default;
    // The image is a path, or a name found in the graphics folder.
    XMLBitmapButton(wxWindow* parent, wxWindowID id, const wxString& image, const wxPoint& position,
                    const wxString& container);
    XMLBitmapButton(wxWindow* parent, wxWindowID id, const wxString& image, const wxString& captionKey,
                    const wxString& captionText, const wxString& container,
                    const wxPoint& position = wxDefaultPosition);

    // With a "ButtonFont" the skin's font and colours, whatever the size
    // asked for; without one the plain button's font at 8 points.
    void SetFontSize(int pointSize) override;

    const wxString& GetContainer() const { return m_container; }

private:
    wxString m_container;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(XMLBitmapButton);
};
