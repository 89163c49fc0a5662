#pragma once
// A text slide of a movie: lines of text drawn on a plain background at the
// movie's frame size. The drawn picture is the thumbnail; the renderer takes
// it as a JPEG in the temporary folder, which lives as long as the item.

#include "moviemaker/MMContentItemBase.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <vector>

class wxDC;

class MMCIText : public MMContentItemBase
{
public:
    // Drawing stops after this many lines.
    static constexpr int MAX_LINES = 100;

    // One line of a laid-out text block.
    struct TextLine
    {
        wxString text;
        wxPoint position;
    };

    explicit MMCIText(const wxSize& frameSize);
    MMCIText(const wxSize& frameSize, const wxString& properties);
    ~MMCIText() override;

    // Draws the slide when it is out of date; true.
    bool LoadThumbnail() override;
    // The drawn slide; null when the frame size is empty.
    const wxImage* GetThumbnail() override;
    wxString GetProperties() const override;
    int GetDuration() const override { return m_duration; }

    void SetDefaults();
    // Draws the slide into the picture.
    void Render();
    // The lines of the text, where they go in box (drawn with dc's font).
    std::vector<TextLine> LayoutTextBlock(wxDC& dc, const wxRect& box) const;
    // Draws the slide and writes it as a JPEG (quality 100) to the item's
    // file, made private to the user on the first write. True when the file
    // holds the slide; otherwise the file stays out of date.
    bool WriteImageFile();
    // Empty before the first write.
    const wxString& GetImageFile() const { return m_imageFile; }
    bool IsPictureOutOfDate() const { return m_pictureOutOfDate; }
    bool IsFileOutOfDate() const { return m_fileOutOfDate; }

    const wxSize& GetFrameSize() const { return m_frameSize; }
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text);
    // 0 left, 1 centred, 2 right; any other value draws as left.
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    const wxFont& GetFont() const { return m_font; }
    void SetFontFaceName(const wxString& faceName);
    void SetFontSize(int points);
    // Bit 0 bold weight, bit 1 italic style.
    int GetFontStyle() const { return GetFontStyleCode(m_font); }
    void SetFontStyle(int code);
    const wxColour& GetTextColour() const { return m_textColour; }
    void SetTextColour(const wxColour& colour);
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const wxColour& colour);
    void SetDuration(int seconds) { m_duration = seconds; }
    // The picture and the file are drawn and written again when next needed.
    void SetOutOfDate();

protected:
    void ReadProperties(const wxXmlNode& root) override;

private:
    void DrawTextBlock(wxDC& dc, const wxRect& box) const;

    wxSize m_frameSize;
    wxImage m_picture;
    wxString m_imageFile;
    wxString m_text;
    int m_alignment = 0;
    wxFont m_font;
    wxColour m_textColour;
    wxColour m_backgroundColour;
    int m_duration = 5;
    bool m_pictureOutOfDate = true;
    bool m_fileOutOfDate = true;
};
