/*
 * Builds picture and text items from an editor's values or from an XML element, and writes them
 * back as such an element. A picture is written as a bare file name with its rectangle, so the
 * reader has to supply the folder again. A text keeps its nominal size in m_size beside a font
 * made for display: a zoom change recomputes the font's points from m_size, and the XML receives
 * m_size, not the zoomed points.
 */
#include "projects/SBItem.h"

#include "core/JPEGFile.h"
#include "core/XmlFunctions.h"

#include <wx/listimpl.cpp>
#include <wx/xml/xml.h>

#include <algorithm>

WX_DEFINE_LIST(SBItemList);

namespace {

// Folds a numeric font weight into the three codes the XML uses: 700 gives CODE_BOLD, 500 gives
// CODE_NORMAL and 300 gives CODE_LIGHT. Weights in between do not survive saving.
int WeightCode(int weight)
{
    if (weight >= wxFONTWEIGHT_SEMIBOLD)
        return SBText::CODE_BOLD;
    if (weight <= wxFONTWEIGHT_LIGHT)
        return SBText::CODE_LIGHT;
    return SBText::CODE_NORMAL;
}

} // namespace

SBImage::SBImage(const wxString& path, int type, int x, int y) : m_fileName(path), m_type(type)
{
    // A bare file name has no folders, and Last() must not be called on an empty array.
    m_category = m_fileName.GetDirCount() > 0 ? m_fileName.GetDirs().Last() : wxString();
    // Only ever read as a picture, whatever the name says.
    if (m_fileName.FileExists())
        LoadPicture(m_image, path);
    PosX = x;
    PosY = y;
    // When the picture did not load, Width and Height stay 0 and the canvas draws nothing for the
    // item.
    if (m_image.IsOk()) {
        Width = m_image.GetWidth();
        Height = m_image.GetHeight();
    }
}

SBImage::SBImage(const wxString& folder, wxXmlNode* element)
{
    const wxString name = element->GetAttribute(wxS("Name"));
    if (element->GetName() == wxS("Image")) {
        m_type = SB_ITEM_IMAGE;
        m_fileName = wxFileName(folder, name);
    } else {
        m_type = SB_ITEM_CLIPART;
        m_category = element->GetAttribute(wxS("Category"));
        m_fileName.AssignDir(folder);
        if (!m_category.empty())
            m_fileName.AppendDir(m_category);
        m_fileName.SetFullName(name);
    }
    // An element without a Name still becomes an item with its rectangle, only without a valid
    // image.
    if (!name.empty() && m_fileName.FileExists())
        LoadPicture(m_image, m_fileName.GetFullPath());
    PosX = GetXmlAttrInt(element, wxS("PosX"));
    PosY = GetXmlAttrInt(element, wxS("PosY"));
    Width = GetXmlAttrInt(element, wxS("Width"));
    Height = GetXmlAttrInt(element, wxS("Height"));
}

// Writes the file's full name without its folder. A type other than SB_ITEM_IMAGE becomes a
// Clipart, matching the choice the reading constructor makes.
wxXmlNode* SBImage::ToXml() const
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, m_type == SB_ITEM_IMAGE ? wxS("Image") : wxS("Clipart"));
    if (m_type != SB_ITEM_IMAGE)
        element->AddAttribute(wxS("Category"), m_category);
    element->AddAttribute(wxS("Name"), m_fileName.GetFullName());
    AddXmlAttrInt(element, wxS("PosX"), PosX);
    AddXmlAttrInt(element, wxS("PosY"), PosY);
    AddXmlAttrInt(element, wxS("Width"), Width);
    AddXmlAttrInt(element, wxS("Height"), Height);
    return element;
}

SBText::SBText(const wxString& face, int size, float zoom, bool bold, bool italic, bool underline, int alignment,
               const wxColour& colour, int x, int y)
    : m_size(size), m_colour(colour), m_alignment(alignment)
{
    PosX = x;
    PosY = y;
    Width = 15;
    Height = 15;
    // MakeFont takes the points from m_size, which the initialiser list has already set.
    MakeFont(face, italic ? CODE_ITALIC : CODE_NORMAL, bold ? CODE_BOLD : CODE_NORMAL, underline, zoom);
}

// Width and Height are not read; they stay 0 until the canvas draws the text and stores its
// measured size. Without a Font element m_font stays invalid: the setters then leave it alone, and
// GetScaledFont falls back to the normal font.
SBText::SBText(wxXmlNode* element, float zoom)
{
    PosX = GetXmlAttrInt(element, wxS("PosX"));
    PosY = GetXmlAttrInt(element, wxS("PosY"));
    m_alignment = GetXmlAttrInt(element, wxS("Align"));
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == wxS("Font")) {
            // Family and size have to be read before MakeFont, which uses both members.
            m_family = GetXmlAttrInt(child, wxS("Family"));
            m_size = GetXmlAttrInt(child, wxS("Size"));
            MakeFont(child->GetAttribute(wxS("Face")), GetXmlAttrInt(child, wxS("Style")),
                     GetXmlAttrInt(child, wxS("Weight")), GetXmlAttrInt(child, wxS("Underline")) > 0, zoom);
        } else if (name == wxS("Color")) {
            // Only the low byte counts, so 256 becomes 0 and -1 becomes 255.
            m_colour = wxColour(GetXmlAttrInt(child, wxS("Red")) & 0xFF, GetXmlAttrInt(child, wxS("Green")) & 0xFF,
                                GetXmlAttrInt(child, wxS("Blue")) & 0xFF);
        } else if (name == wxS("String")) {
            m_text = child->GetNodeContent();
        }
    }
}

void SBText::MakeFont(const wxString& face, int style, int weight, bool underline, float zoom)
{
    // wxFontInfo, not the old constructor: that one reads 70 points as "default".
    wxFontInfo info(static_cast<int>(m_size * zoom));
    // The codes 90, 91 and 92 are converted to the numeric weights 400, 300 and 700; other values
    // pass unchanged.
    info.Family(static_cast<wxFontFamily>(m_family))
        .Style(style == CODE_ITALIC ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight(wxFont::ConvertFromLegacyWeightIfNecessary(weight))
        .Underlined(underline)
        .FaceName(face);
    m_font = wxFont(info);
}

void SBText::SetSize(int size, float zoom)
{
    m_size = size;
    ApplyZoom(zoom);
}

// Starts from m_size rather than the current points, so truncation does not add up: size 11
// becomes 5 points at zoom 0.5 and is 11 again at zoom 1.
void SBText::ApplyZoom(float zoom)
{
    if (m_font.IsOk())
        m_font.SetPointSize(static_cast<int>(m_size * zoom));
}

void SBText::SetFaceName(const wxString& face)
{
    if (m_font.IsOk())
        m_font.SetFaceName(face);
}

// Turning bold off sets the normal weight, even for a font that was light before.
void SBText::SetBold(bool bold)
{
    if (m_font.IsOk())
        m_font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}

void SBText::SetItalic(bool italic)
{
    if (m_font.IsOk())
        m_font.SetStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
}

void SBText::SetUnderline(bool underline)
{
    if (m_font.IsOk())
        m_font.SetUnderlined(underline);
}

bool SBText::IsBold() const
{
    return m_font.IsOk() && WeightCode(m_font.GetNumericWeight()) == CODE_BOLD;
}

// A slanted font counts as italic too, so ToXml writes it as CODE_ITALIC.
bool SBText::IsItalic() const
{
    return m_font.IsOk() && m_font.GetStyle() != wxFONTSTYLE_NORMAL;
}

bool SBText::IsUnderlined() const
{
    return m_font.IsOk() && m_font.GetUnderlined();
}

wxFont SBText::GetScaledFont(float scale) const
{
    wxFont font = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    // A font of no points cannot be drawn; the smallest one stands in.
    font.SetPointSize(std::max(1, static_cast<int>(m_size * scale)));
    return font;
}

// The measured size is left out, as the reading constructor does not expect it. An invalid colour
// is written as black, the colour the canvas draws it in.
wxXmlNode* SBText::ToXml() const
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Text"));
    AddXmlAttrInt(element, wxS("PosX"), PosX);
    AddXmlAttrInt(element, wxS("PosY"), PosY);
    AddXmlAttrInt(element, wxS("Align"), m_alignment);

    auto* font = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Font"));
    font->AddAttribute(wxS("Face"), m_font.IsOk() ? m_font.GetFaceName() : wxString());
    AddXmlAttrInt(font, wxS("Family"), m_family);
    AddXmlAttrInt(font, wxS("Style"), IsItalic() ? CODE_ITALIC : CODE_NORMAL);
    AddXmlAttrInt(font, wxS("Weight"), m_font.IsOk() ? WeightCode(m_font.GetNumericWeight()) : int(CODE_NORMAL));
    AddXmlAttrInt(font, wxS("Underline"), IsUnderlined() ? 1 : 0);
    AddXmlAttrInt(font, wxS("Size"), m_size);

    auto* colour = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Color"));
    AddXmlAttrInt(colour, wxS("Red"), m_colour.IsOk() ? m_colour.Red() : 0);
    AddXmlAttrInt(colour, wxS("Green"), m_colour.IsOk() ? m_colour.Green() : 0);
    AddXmlAttrInt(colour, wxS("Blue"), m_colour.IsOk() ? m_colour.Blue() : 0);

    auto* text = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("String"));
    // The text goes into a child text node because GetNodeContent reads it from there.
    text->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), m_text));
    element->AddChild(font);
    element->AddChild(colour);
    element->AddChild(text);
    return element;
}
