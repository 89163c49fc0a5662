/*
 * Builds an image button whose caption takes its look from a skin container. The image name is
 * resolved before the base class is constructed. The constructor with a caption then calls
 * SetFontSize, which copies font, colours and margins into the caption's fields; the one without a
 * caption does not.
 */
#include "ui/XMLBitmapButton.h"

#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(XMLBitmapButton, VDBitmapButton);

namespace {

wxString ResolveImage(const wxString& image)
{
    return wxFileName(image).IsAbsolute() ? image : FindSkinGraphic(image);
}

} // namespace

XMLBitmapButton::XMLBitmapButton(wxWindow* parent, wxWindowID id, const wxString& image, const wxPoint& position,
                                 const wxString& container)
    : VDBitmapButton(parent, id, ResolveImage(image), position), m_container(container)
{
}

XMLBitmapButton::XMLBitmapButton(wxWindow* parent, wxWindowID id, const wxString& image,
                                 const wxString& captionKey, const wxString& captionText,
                                 const wxString& container, const wxPoint& position)
    : VDBitmapButton(parent, id, ResolveImage(image), captionKey, captionText, position), m_container(container)
{
    // The base constructor cannot reach this class's override, so the call is made here, once
    // m_container is set.
    SetFontSize(8);
}

void XMLBitmapButton::SetFontSize(int)
{
    const ControlsDocument* document = GetControlsDocument();
    FontSpec spec;
    // Without a document or a ButtonFont the base class sets the font, and neither colours nor
    // margins are read from the skin.
    if (!document || !document->GetFont(m_container, wxString(), spec, wxS("ButtonFont"))) {
        VDBitmapButton::SetFontSize(8);
        return;
    }
    m_captionFont = std::make_unique<wxFont>(spec.MakeFont());
    m_textColour = spec.textColour1;
    m_shadowColour = spec.textColour2;
    m_disabledTextColour = spec.disabledColour1;
    m_disabledShadowColour = spec.disabledColour2;
    m_selectedTextColour = spec.selectedColour1;
    m_selectedShadowColour = spec.selectedColour2;
    m_useShadow = spec.useShadow;
    const wxPoint margins = document->GetButtonMargins(m_container);
    m_captionX = margins.x;
    m_captionY = margins.y;
}
