#pragma once
// The owner-drawn push button of the skinned windows. Its look is one picture
// holding five equally wide state images side by side (normal, hover,
// focused, pressed, disabled); an optional caption is drawn over it in the
// button's own font and colours. A click is posted as wxEVT_BUTTON with the
// button's id and no event object. The caption and tool tip keep their
// untranslated keys so that RetranslateWindowTree can translate them again.
// GUI thread.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/timer.h>

#include <memory>

class VDBitmapButton : public wxControl
{
public:
    // Indexes of the state images in the strip.
    enum State
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_FOCUSED = 2,
        STATE_PRESSED = 3,
        STATE_DISABLED = 4,
        STATE_COUNT = 5
    };

    VDBitmapButton();
    VDBitmapButton(wxWindow* parent, wxWindowID id, const wxString& bitmapPath,
                   const wxPoint& position = wxDefaultPosition, bool createFont = true);
    // The caption text is normally the translation of its key; a non-empty
    // caption is also the tool tip.
    VDBitmapButton(wxWindow* parent, wxWindowID id, const wxString& bitmapPath, const wxString& captionKey,
                   const wxString& captionText, const wxPoint& position = wxDefaultPosition,
                   bool createFont = true);
    ~VDBitmapButton() override;

    // Loads the strip and creates the control at the size of one image. A
    // strip that does not load is logged and answers false, but the window
    // is still created, small and empty, so that callers can show and size it.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& bitmapPath,
                const wxPoint& position = wxDefaultPosition);

    // Rebuilds the caption font at that size from the face, bold and italic
    // settings; no repaint. Skinned subclasses take the skin's font instead.
    virtual void SetFontSize(int pointSize);

    // Caption key and its translation; rebuilds the font at 8 points.
    void SetText(const wxString& key);
    const wxString& GetText() const { return m_caption; }
    // Tool tip shown translated, or shown as given while keeping the key.
    void SetToolTipKey(const wxString& key);
    void SetToolTipText(const wxString& key, const wxString& text);
    // The tool tip the pointer would show now: none from a press until the
    // pointer has left the button.
    wxString GetToolTipShown() const;
    // Copies only the valid colours into the normal pair.
    void SetTextColours(const wxColour& textColour, const wxColour& shadowColour);
    // The latched look of toggle buttons; repaints when it changes.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetDisabled(bool disabled) { Enable(!disabled); }
    bool Enable(bool enable = true) override;
    void Redraw();
    // The caption and tool tip translated again, and the strip reloaded so
    // that one in the new language's graphics sub-folder wins.
    void Retranslate();
    // Shows the hover, pressed and normal images about 100 ms apart, then
    // posts the click when asked. Runs on a timer; the caller is not held.
    void SimulateClick(bool sendEvent);
    bool IsSimulatingClick() const { return m_clickStep >= 0; }
    // Whether the button, when focused, clicks itself on that key's press
    // (Return and Space, as a toolkit button).
    bool TakesKey(int keyCode) const;

    // The state image to show: disabled, pressed under the mouse or
    // selected, hover, focused, else normal.
    State GetState() const;
    bool HasStrip() const { return m_strip != nullptr; }
    // Draws the current state image and the caption at (0, 0); the paint
    // handler's work.
    void DrawButton(wxDC& dc);
    // The caption as drawn: shortened with "..." to the space left by the
    // caption margins.
    wxString FitCaption(wxDC& dc) const;

    // Styled by the skin's font record and "ButtonMargins"; an invalid colour
    // is not set.
    wxColour m_textColour;
    wxColour m_shadowColour;
    wxColour m_disabledTextColour;
    wxColour m_disabledShadowColour;
    wxColour m_selectedTextColour;
    wxColour m_selectedShadowColour;
    bool m_useShadow = false;
    // Left and top of the caption; -1 centres it on that axis.
    int m_captionX = -1;
    int m_captionY = -1;

protected:
    void Init(bool createFont);
    wxSize DoGetBestSize() const override;

    wxString m_fontFace;
    int m_fontSize = 8;
    bool m_bold = true;
    bool m_italic = false;
    std::unique_ptr<wxFont> m_captionFont;

private:
    void DrawCaption(wxDC& dc, int width, int height, State state);
    void PostClick();
    void EndSimulatedClick();
    // Sets the tool tip, or keeps it for later while it is held back.
    void ShowToolTip(const wxString& text);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnClickTimer(wxTimerEvent& event);

    wxString m_captionKey;
    wxString m_caption;
    std::unique_ptr<wxBitmap> m_strip;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_disabled = false;
    bool m_focused = false;
    bool m_selected = false;
    wxString m_bitmapName;
    wxString m_toolTipKey;
    // A press holds the tool tip back until the pointer leaves the button.
    bool m_toolTipHeld = false;
    wxString m_heldToolTip;
    // Step of a simulated click (-1 none), and whether it ends in a click.
    int m_clickStep = -1;
    bool m_clickSends = false;
    wxTimer m_clickTimer{this, CLICK_TIMER_ID};

    static const int CLICK_TIMER_ID = 1000;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDBitmapButton);
    wxDECLARE_EVENT_TABLE();
};
