#pragma once
// One item of a movie project: a photo, a video clip, a text slide or a
// transition. Each keeps its settings as a small XML text (its properties)
// that the project store saves in one row per item. GUI thread only.

#include <wx/string.h>

class wxColour;
class wxFont;
class wxImage;
class wxXmlNode;

class MMContentItemBase
{
public:
    // Also the Type column of MMFrames.
    enum ItemType
    {
        TYPE_PHOTO = 1,
        TYPE_VIDEO = 2,
        TYPE_TEXT = 3,
        TYPE_TRANSITION = 4
    };

    explicit MMContentItemBase(int itemType) : m_itemType(itemType) {}
    virtual ~MMContentItemBase() = default;
    MMContentItemBase(const MMContentItemBase&) = delete;
    MMContentItemBase& operator=(const MMContentItemBase&) = delete;

    int GetItemType() const { return m_itemType; }

    virtual bool LoadThumbnail() { return false; }
    // Not the caller's; null when there is none.
    virtual const wxImage* GetThumbnail() = 0;
    virtual wxString GetProperties() const = 0;
    // False, with nothing changed, when the text is not a well-formed document.
    virtual bool SetProperties(const wxString& xml);
    // The library row id of a photo or video (-1 when it has none); 0 for others.
    virtual int GetUniqueItemID() const { return 0; }
    // Whole seconds.
    virtual int GetDuration() const = 0;
    virtual wxString GetFileName() const { return wxString(); }

protected:
    // The document's root element, written by the toolkit with indent step 1.
    static wxString WriteProperties(wxXmlNode* root);
    // Reads the attributes of a parsed root; only called with a valid one.
    virtual void ReadProperties(const wxXmlNode& root) = 0;

private:
    const int m_itemType;
};

// Font style code of the movie projects: bit 0 bold weight, bit 1 italic style.
int GetFontStyleCode(const wxFont& font);
void SetFontStyleCode(wxFont& font, int code);

// A colour as the movie projects store it: its lower-case name in the
// toolkit's colour database, else "rgb(r, g, b)".
wxString ColourToProjectText(const wxColour& colour);
// Reads such a text, a "#RRGGBB" text or any other colour the toolkit
// parses; names are looked up in the colour database first, so a stored name
// comes back as the colour it was stored for. False leaves colour as it was.
bool ColourFromProjectText(const wxString& text, wxColour& colour);
