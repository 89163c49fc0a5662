/*
 * Keeps a text slide's settings, draws them into an image and writes that image as a JPEG.
 * Changing something that shows on the slide marks both picture and file out of date; the drawing
 * waits for the next thumbnail request or write. Render clears the picture flag and a completed
 * WriteImageFile clears the file flag, so one can be current while the other is not.
 */
#include "moviemaker/MMCIText.h"

#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

MMCIText::MMCIText(const wxSize& frameSize) : MMContentItemBase(TYPE_TEXT), m_frameSize(frameSize)
{
    SetDefaults();
}

// The delegated constructor sets the defaults first, so attributes missing from the stored text
// keep them, and a text that does not parse leaves the default slide.
MMCIText::MMCIText(const wxSize& frameSize, const wxString& properties) : MMCIText(frameSize)
{
    SetProperties(properties);
}

MMCIText::~MMCIText()
{
    // Whoever uses the path from GetImageFile must be done with the file before the item is
    // destroyed.
    if (!m_imageFile.empty() && wxFileExists(m_imageFile))
        wxRemoveFile(m_imageFile);
}

void MMCIText::SetDefaults()
{
    m_text = wxS("Some text here");
    m_alignment = 0;
    m_font = wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    m_textColour = wxColour(255, 255, 255);
    m_backgroundColour = wxColour(0, 0, 0);
    m_duration = 5;
    SetOutOfDate();
}

void MMCIText::SetOutOfDate()
{
    m_pictureOutOfDate = true;
    m_fileOutOfDate = true;
}

bool MMCIText::LoadThumbnail()
{
    if (m_pictureOutOfDate)
        Render();
    return true;
}

const wxImage* MMCIText::GetThumbnail()
{
    // With an empty frame size Render returns early and the flag stays set, so each call tries
    // again and answers null.
    if (m_pictureOutOfDate)
        LoadThumbnail();
    return m_picture.IsOk() ? &m_picture : nullptr;
}

wxString MMCIText::GetProperties() const
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("text"));
    AddXmlAttrInt(root, wxS("Aligment"), m_alignment);
    AddXmlAttrInt(root, wxS("Duration"), m_duration);
    // Both colours are saved in "#RRGGBB" form, the default white as "#FFFFFF".
    root->AddAttribute(wxS("Color"), m_textColour.GetAsString(wxC2S_HTML_SYNTAX));
    root->AddAttribute(wxS("BGColor"), m_backgroundColour.GetAsString(wxC2S_HTML_SYNTAX));
    root->AddAttribute(wxS("FName"), m_font.GetFaceName());
    AddXmlAttrInt(root, wxS("FStyle"), GetFontStyle());
    AddXmlAttrInt(root, wxS("FSize"), m_font.GetPointSize());
    root->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), m_text));
    return WriteProperties(root);
}

void MMCIText::ReadProperties(const wxXmlNode& root)
{
    wxString text;
    if (root.GetAttribute(wxS("Color"), &text))
        ColourFromProjectText(text, m_textColour);
    if (root.GetAttribute(wxS("BGColor"), &text))
        ColourFromProjectText(text, m_backgroundColour);
    // A face that is not installed on this machine is passed over, and the font keeps the one it
    // has.
    if (root.GetAttribute(wxS("FName"), &text) && wxFontEnumerator::IsValidFacename(text))
        m_font.SetFaceName(text);
    ReadXmlAttrInt(&root, wxS("Aligment"), m_alignment);
    ReadXmlAttrInt(&root, wxS("Duration"), m_duration);
    int value = 0;
    if (ReadXmlAttrInt(&root, wxS("FStyle"), value))
        SetFontStyleCode(m_font, value);
    // The toolkit refuses sizes below one point.
    if (ReadXmlAttrInt(&root, wxS("FSize"), value) && value > 0)
        m_font.SetPointSize(value);
    // Unlike the attributes, the text is replaced unconditionally: a root without text content
    // empties the slide.
    m_text = root.GetNodeContent();
    SetOutOfDate();
}

void MMCIText::SetText(const wxString& text)
{
    m_text = text;
    SetOutOfDate();
}

void MMCIText::SetAlignment(int alignment)
{
    m_alignment = alignment;
    SetOutOfDate();
}

void MMCIText::SetFontFaceName(const wxString& faceName)
{
    m_font.SetFaceName(faceName);
    SetOutOfDate();
}

void MMCIText::SetFontSize(int points)
{
    m_font.SetPointSize(points);
    SetOutOfDate();
}

void MMCIText::SetFontStyle(int code)
{
    SetFontStyleCode(m_font, code);
    SetOutOfDate();
}

void MMCIText::SetTextColour(const wxColour& colour)
{
    m_textColour = colour;
    SetOutOfDate();
}

void MMCIText::SetBackgroundColour(const wxColour& colour)
{
    m_backgroundColour = colour;
    SetOutOfDate();
}

void MMCIText::Render()
{
    if (m_frameSize.x <= 0 || m_frameSize.y <= 0)
        return;
    wxBitmap bitmap(m_frameSize.x, m_frameSize.y);
    {
        // The inner scope destroys the drawing context before the conversion below, because a
        // bitmap should not still be selected into a context when it is read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(m_backgroundColour));
        dc.SetTextForeground(m_textColour);
        dc.SetFont(m_font);
        dc.Clear();
        // The text box leaves a margin of 10 pixels on each side, so a 320 x 240 frame gives a box
        // of 300 x 220 at (10, 10).
        DrawTextBlock(dc, wxRect(10, 10, m_frameSize.x - 20, m_frameSize.y - 20));
    }
    m_picture = bitmap.ConvertToImage();
    m_pictureOutOfDate = false;
}

// Works in two passes, because the height of the first line depends on the sum of all line
// heights. In a box at y 10 with height 220, two lines of 20 pixels start at 10 + (220 - 40 - 10)
// / 2 = 95 and 115. Nothing is wrapped or shrunk, so a long text can reach past the box.
std::vector<MMCIText::TextLine> MMCIText::LayoutTextBlock(wxDC& dc, const wxRect& box) const
{
    std::vector<TextLine> lines;
    size_t start = 0;
    // An empty line between two breaks is kept, but a break at the very end adds none: "A\n\nB"
    // gives three lines and "A\n" gives one.
    while (start < m_text.length() && int(lines.size()) < MAX_LINES) {
        size_t end = m_text.find(wxS('\n'), start);
        if (end == wxString::npos)
            end = m_text.length();
        lines.push_back({m_text.substr(start, end - start), wxPoint()});
        start = end + 1;
    }
    std::vector<wxSize> extents;
    int total = 0;
    for (const TextLine& line : lines) {
        extents.push_back(dc.GetTextExtent(line.text));
        total += extents.back().y;
    }
    // The block sits 5 pixels above the centre of the box.
    int y = box.y + (box.height - total - 10) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = box.x;
        if (m_alignment == 1)
            x = box.x + (box.width - extents[i].x) / 2;
        else if (m_alignment == 2)
            x = box.x + box.width - extents[i].x;
        lines[i].position = wxPoint(x, y);
        y += extents[i].y;
    }
    return lines;
}

void MMCIText::DrawTextBlock(wxDC& dc, const wxRect& box) const
{
    for (const TextLine& line : LayoutTextBlock(dc, box))
        dc.DrawText(line.text, line.position);
}

bool MMCIText::WriteImageFile()
{
    Render();
    if (!m_picture.IsOk())
        return false;
    // The name is reserved once, private to the user, and kept for the item's life.
    if (m_imageFile.empty())
        m_imageFile = MakeTempFilePath(wxS("slide.jpg"));
    if (m_imageFile.empty())
        return false;
    // Toolkit messages stay silent until the function returns; the caller learns of a failure from
    // the result.
    wxLogNull quiet;
    ReplacingFileStream output(m_imageFile);
    m_picture.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    // The order matters: Commit runs only after the stream has opened and the whole JPEG has been
    // written, and the flag below is cleared only after Commit succeeds.
    if (!output.IsOk() || !m_picture.SaveFile(output, wxBITMAP_TYPE_JPEG) || !output.Commit())
        return false;
    m_fileOutOfDate = false;
    return true;
}
