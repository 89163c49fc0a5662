#pragma once
// The items a user places on a sticker design or a scrapbook page: pictures,
// clip art and texts. An item keeps its rectangle in page design units and
// writes itself as one XML element; the page holding it draws it.

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/list.h>
#include <wx/string.h>

class wxXmlNode;

enum
{
    SB_ITEM_TEXT = 0,
    SB_ITEM_IMAGE = 1,
    SB_ITEM_CLIPART = 2
};

class SBItem
{
public:
    virtual ~SBItem() = default;

    virtual bool IsOk() const = 0;
    virtual int GetType() const = 0;
    // A new detached element; the caller owns it.
    virtual wxXmlNode* ToXml() const = 0;

    // The pages read and write these directly.
    int PosX = 0;
    int PosY = 0;
    int Width = 0;
    int Height = 0;
    bool selected = false;
};

class SBImage : public SBItem
{
public:
    // type SB_ITEM_IMAGE or SB_ITEM_CLIPART; the item takes the picture's own size.
    SBImage(const wxString& path, int type, int x, int y);
    // An "Image" element names its file in folder, any other (a "Clipart")
    // in folder/Category. The rectangle is the element's, even when the file
    // does not load: such an item stands in for the picture and writes the
    // element back as it was.
    SBImage(const wxString& folder, wxXmlNode* element);

    bool IsOk() const override { return m_image.IsOk(); }
    int GetType() const override { return m_type; }
    wxXmlNode* ToXml() const override;

    const wxFileName& GetFileName() const { return m_fileName; }
    const wxImage& GetImage() const { return m_image; }

private:
    wxFileName m_fileName;
    // Written as Category: the element's own, else the folder holding the file.
    wxString m_category;
    wxImage m_image;
    int m_type;
};

class SBText : public SBItem
{
public:
    // Codes of the file's Style and Weight attributes (the toolkit's old ones).
    enum
    {
        CODE_NORMAL = 90,
        CODE_LIGHT = 91,
        CODE_BOLD = 92,
        CODE_ITALIC = 93
    };

    // Measures 15 x 15 until first drawn.
    SBText(const wxString& face, int size, float zoom, bool bold, bool italic, bool underline, int alignment,
           const wxColour& colour, int x, int y);
    SBText(wxXmlNode* element, float zoom);

    bool IsOk() const override { return !m_text.empty(); }
    int GetType() const override { return SB_ITEM_TEXT; }
    wxXmlNode* ToXml() const override;

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    int GetSize() const { return m_size; }
    // The nominal size; the display font gets trunc(size x zoom) points.
    void SetSize(int size, float zoom);
    // The display font's points follow the page's zoom.
    void ApplyZoom(float zoom);
    const wxFont& GetFont() const { return m_font; }
    void SetFaceName(const wxString& face);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetUnderline(bool underline);
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderlined() const;
    const wxColour& GetColour() const { return m_colour; }
    void SetColour(const wxColour& colour) { m_colour = colour; }
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    int GetFamily() const { return m_family; }
    // The font at trunc(size x scale) points, for drawing.
    wxFont GetScaledFont(float scale) const;

private:
    void MakeFont(const wxString& face, int style, int weight, bool underline, float zoom);

    wxString m_text;
    int m_size = 0;
    wxFont m_font;
    // As given: GTK may report another family for the font made from it.
    int m_family = wxFONTFAMILY_DEFAULT;
    wxColour m_colour;
    int m_alignment = 0;
};

WX_DECLARE_LIST(SBItem, SBItemList);
