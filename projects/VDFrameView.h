#pragma once
// The frame maker's canvas: one decorative frame graphic fitted into the
// window, a photo behind it and a block of text lines over both; the photo
// and the text are dragged with the mouse. Geometry is kept in frame pixels
// (what is saved, at the graphic's full size) and in window pixels (what is
// painted). Every change of the modified flag is handed at once to the
// parent as wxEVT_FRAME_VIEW_MODIFIED (id 0, the flag as its integer).
// GUI thread.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/window.h>

wxDECLARE_EVENT(wxEVT_FRAME_VIEW_MODIFIED, wxCommandEvent);

class VDFrameView : public wxWindow
{
public:
    VDFrameView(wxWindow* parent, wxWindowID id);

    // Bounds, in percent, of the photo scale SetPhoto starts with.
    void SetZoomRange(int minimum, int maximum);
    // The photo (not owned; null for none) fitted to the frame graphic, its
    // text emptied and the modified flag cleared silently; the start scale
    // in percent (100 without a photo).
    int SetPhoto(wxImage* photo);
    void SetZoom(int percent);
    void RotatePhotoLeft();
    void RotatePhotoRight();
    void FlipPhotoVertically();
    void FlipPhotoHorizontally();
    // A graphic that cannot be read leaves no frame: nothing is shown or saved.
    void SetFrameFile(const wxString& path);
    void RotateFrameLeft();
    void RotateFrameRight();
    void SetText(const wxArrayString& lines);
    // size is the user's choice; the text is saved at twice that.
    void SetTextFont(const wxString& face, int size, bool bold, bool italic, bool underline,
                     const wxColour& colour);
    void AlignTextLeft();
    void AlignTextCenter();
    void AlignTextRight();
    // The composite at the frame graphic's size, written whole as JPEG
    // whatever the extension; false, nothing else changed, without a frame.
    bool SaveToFile(const wxString& path);

    bool IsModified() const { return m_modified; }
    bool HasPhoto() const { return m_photo && m_photo->IsOk(); }
    bool HasFrame() const { return m_frameImage.IsOk(); }
    float GetPhotoScale() const { return m_photoScale; }
    float GetDisplayScale() const { return m_displayScale; }
    wxRect GetFrameRect() const { return m_frameRect; }
    wxSize GetShownFrameSize() const { return m_shownFrame.IsOk() ? m_shownFrame.GetSize() : wxSize(); }
    wxPoint GetShownTextPosition() const { return m_shownTextPos; }
    wxPoint GetTextPosition() const { return m_textPos; }
    wxPoint GetPhotoPosition() const { return m_photoPos; }
    // The text block in window pixels, relative to the shown frame's corner.
    wxRect GetTextBlock() const;
    int GetTextPointSize() const { return m_textPointSize; }
    int GetTextAlignment() const { return m_textAlignment; }
    const wxColour& GetTextColour() const { return m_textColour; }
    const wxFont& GetTextFont() const { return m_textFont; }

private:
    void SetModified(bool modified);
    void UpdateLayout();
    void UpdatePhoto();
    void UpdateLineHeight();
    void UpdateTextWidth();
    // The photo as sized by scale, turned and flipped as set.
    wxImage TransformPhoto(double scale) const;
    void DrawText(wxDC& dc, const wxFont& font, const wxPoint& at, int lineHeight, int width) const;
    bool TextBlockContains(const wxPoint& point) const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxImage* m_photo = nullptr;
    wxImage m_shownPhoto;
    wxImage m_frameImage;
    wxImage m_shownFrame;
    float m_photoScale = 1.0f;
    float m_displayScale = 1.0f;
    bool m_flipVertical = false;
    bool m_mirrorHorizontal = false;
    int m_photoQuarterTurns = 0;
    int m_frameQuarterTurns = 0;
    float m_minZoom = 0.1f;
    float m_maxZoom = 2.0f;
    wxArrayString m_textLines;
    int m_lineHeight = 0;
    int m_textPointSize = 0;
    wxFont m_textFont;
    wxColour m_textColour;
    int m_textAlignment = 0;
    wxRect m_frameRect;
    wxPoint m_lastMouse;
    bool m_draggingPhoto = false;
    bool m_draggingText = false;
    wxPoint m_photoPos;
    wxPoint m_shownPhotoPos;
    wxPoint m_textPos;
    wxPoint m_shownTextPos;
    int m_textWidth = 0;
    bool m_modified = false;

    wxDECLARE_CLASS(VDFrameView);
    wxDECLARE_EVENT_TABLE();
};
