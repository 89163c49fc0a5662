/*
 * Turns item settings into XML text and back, and converts font styles and colours to and from the
 * forms used in projects. SetProperties parses the text and hands its root to the derived class's
 * ReadProperties; in the other direction, a derived class builds a root and passes it to
 * WriteProperties.
 */
#include "moviemaker/MMContentItemBase.h"

#include "core/XmlFunctions.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

bool MMContentItemBase::SetProperties(const wxString& xml)
{
    wxXmlDocument document;
    {
        // Only parser messages are silenced; the block ends before ReadProperties runs.
        wxLogNull quiet;
        if (!LoadXmlText(document, xml))
            return false;
    }
    ReadProperties(*document.GetRoot());
    return true;
}

wxString MMContentItemBase::WriteProperties(wxXmlNode* root)
{
    wxXmlDocument document;
    // The document takes ownership of root and deletes it on return, so the caller must not use it
    // afterwards.
    document.SetRoot(root);
    wxString text;
    wxStringOutputStream output(&text);
    document.Save(output, 1);
    return text;
}

int GetFontStyleCode(const wxFont& font)
{
    int code = 0;
    if (font.GetWeight() == wxFONTWEIGHT_BOLD)
        code |= 1;
    if (font.GetStyle() == wxFONTSTYLE_ITALIC)
        code |= 2;
    return code;
}

void SetFontStyleCode(wxFont& font, int code)
{
    // Both properties are set every time, so code 0 also removes bold and italic, while 3 sets
    // both.
    font.SetStyle((code & 2) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    font.SetWeight((code & 1) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}

wxString ColourToProjectText(const wxColour& colour)
{
    const wxString name = wxTheColourDatabase->FindName(colour);
    if (!name.empty())
        return name.Lower();
    return wxString::Format("rgb(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue());
}

bool ColourFromProjectText(const wxString& text, wxColour& colour)
{
    // The desktop's own parser knows some names as other colours ("green").
    wxColour parsed = wxTheColourDatabase->Find(text);
    if (!parsed.IsOk() && !parsed.Set(text))
        return false;
    colour = parsed;
    return true;
}
