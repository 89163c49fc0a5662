/*
 * Draws a button from a strip that holds its looks side by side, and turns mouse and key input
 * into wxEVT_BUTTON. The handlers set flags and ask for a repaint; GetState reduces the flags to
 * one look, and DrawButton cuts that part from the strip and writes the caption over it. A key
 * first plays the looks of a click on a timer, with m_clickStep overriding GetState meanwhile;
 * mouse and key both end in PostClick. New tooltip texts go through ShowToolTip, which holds them
 * back while a press keeps the tip away.
 */
#include "ui/VDBitmapButton.h"

#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

namespace {

// Each look of a simulated click stays this long, so with two looks the event follows about 200 ms
// after the key.
const int CLICK_STEP_MS = 100;
// The look of a button whose strip is missing.
const wxSize EMPTY_BUTTON_SIZE(16, 16);
// The states a simulated click shows before it ends.
const VDBitmapButton::State CLICK_STATES[] = {VDBitmapButton::STATE_HOVER, VDBitmapButton::STATE_PRESSED};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VDBitmapButton, wxControl);

wxBEGIN_EVENT_TABLE(VDBitmapButton, wxControl)
    EVT_PAINT(VDBitmapButton::OnPaint)
    EVT_ERASE_BACKGROUND(VDBitmapButton::OnEraseBackground)
    EVT_MOUSE_EVENTS(VDBitmapButton::OnMouse)
    EVT_SET_FOCUS(VDBitmapButton::OnSetFocus)
    EVT_KILL_FOCUS(VDBitmapButton::OnKillFocus)
    EVT_KEY_DOWN(VDBitmapButton::OnKeyDown)
    EVT_TIMER(VDBitmapButton::CLICK_TIMER_ID, VDBitmapButton::OnClickTimer)
wxEND_EVENT_TABLE()

VDBitmapButton::VDBitmapButton()
{
    Init(true);
}

VDBitmapButton::VDBitmapButton(wxWindow* parent, wxWindowID id, const wxString& bitmapPath,
                               const wxPoint& position, bool createFont)
{
    // Init drops the strip and the bitmap name that Create sets, so it has to run first.
    Init(false);
    Create(parent, id, bitmapPath, position);
    if (createFont)
        SetFontSize(8);
}

VDBitmapButton::VDBitmapButton(wxWindow* parent, wxWindowID id, const wxString& bitmapPath,
                               const wxString& captionKey, const wxString& captionText,
                               const wxPoint& position, bool createFont)
    : VDBitmapButton(parent, id, bitmapPath, position, createFont)
{
    m_captionKey = captionKey;
    m_caption = captionText;
    // The tip repeats the caption in full, which helps where FitCaption shortens the drawn one.
    if (!m_caption.empty())
        ShowToolTip(m_caption);
}

VDBitmapButton::~VDBitmapButton()
{
    m_clickTimer.Stop();
}

void VDBitmapButton::Init(bool createFont)
{
    m_fontFace = wxS("Arial");
    m_fontSize = 8;
    m_textColour = wxColour(70, 70, 70);
    m_shadowColour = wxColour(232, 232, 232);
    // These colours start invalid. DrawCaption then gives a disabled caption a system grey and no
    // shadow, and a selected one the normal colours.
    m_disabledTextColour = m_disabledShadowColour = wxColour();
    m_selectedTextColour = m_selectedShadowColour = wxColour();
    m_bold = true;
    m_italic = false;
    m_captionKey.clear();
    m_caption.clear();
    m_strip.reset();
    m_hover = m_pressed = m_disabled = m_focused = m_selected = m_useShadow = false;
    m_bitmapName.clear();
    m_toolTipKey.clear();
    m_toolTipHeld = false;
    m_heldToolTip.clear();
    // -1 means centred in that direction; DrawCaption takes other values as the text's position.
    m_captionX = m_captionY = -1;
    if (createFont)
        SetFontSize(8);
}

bool VDBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxString& bitmapPath, const wxPoint& position)
{
    // A strip that does not load is no reason to stop: the window is still created, 16 × 16 pixels
    // large, and only the result is false.
    const bool loaded = LoadControlBitmap(m_strip, bitmapPath);
    const wxSize size = loaded ? DoGetBestSize() : EMPTY_BUTTON_SIZE;
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE | wxTRANSPARENT_WINDOW, wxDefaultValidator,
                           wxS("control")))
        return false;
    // Retranslate looks the picture up again by this name, without the folder.
    m_bitmapName = wxFileName(bitmapPath).GetFullName();
    SetInitialSize(size);
    // A window opened over the button takes the pointer without the button
    // always being told that it left: losing the activation tells it.
    if (wxWindow* top = wxGetTopLevelParent(this); top && top != this) {
        // The handler stays bound to the top-level window when the button is gone; the weak
        // reference is null by then and the handler does nothing.
        wxWeakRef<VDBitmapButton> self(this);
        top->Bind(wxEVT_ACTIVATE, [self](wxActivateEvent& event) {
            event.Skip();
            if (!self || event.GetActive())
                return;
            wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
            // A point outside the button makes OnMouse treat this as a real leave and give back a
            // held tooltip.
            leave.SetPosition(wxPoint(-1, -1));
            leave.SetEventObject(self.get());
            self->GetEventHandler()->ProcessEvent(leave);
        });
    }
    return loaded;
}

void VDBitmapButton::SetFontSize(int pointSize)
{
    m_fontSize = pointSize;
    // The font takes the face, weight and slant as they are now; a later change to those fields
    // needs another call to show.
    m_captionFont = std::make_unique<wxFont>(pointSize, wxFONTFAMILY_SWISS,
                                             m_italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                                             m_bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, m_fontFace);
}

void VDBitmapButton::SetText(const wxString& key)
{
    m_captionKey = key;
    m_caption = wxGetTranslation(key);
    // The caption's font returns to 8 points here, whatever size was set before.
    SetFontSize(8);
}

void VDBitmapButton::SetToolTipKey(const wxString& key)
{
    m_toolTipKey = key;
    ShowToolTip(wxGetTranslation(key));
}

void VDBitmapButton::SetToolTipText(const wxString& key, const wxString& text)
{
    // If the key is not empty, Retranslate later replaces the given text with the key's
    // translation.
    m_toolTipKey = key;
    ShowToolTip(text);
}

void VDBitmapButton::ShowToolTip(const wxString& text)
{
    // During a hold the text only waits in m_heldToolTip; OnMouse shows it once the pointer has
    // left.
    if (m_toolTipHeld)
        m_heldToolTip = text;
    else
        SetToolTip(text);
}

wxString VDBitmapButton::GetToolTipShown() const
{
    const wxToolTip* tip = GetToolTip();
    return tip ? tip->GetTip() : wxString();
}

void VDBitmapButton::SetTextColours(const wxColour& textColour, const wxColour& shadowColour)
{
    if (textColour.IsOk())
        m_textColour = textColour;
    if (shadowColour.IsOk())
        m_shadowColour = shadowColour;
}

void VDBitmapButton::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    Redraw();
}

bool VDBitmapButton::Enable(bool enable)
{
    wxControl::Enable(enable);
    // m_disabled has the opposite sense of enable, so equal values mean a change: an enabled
    // button holds false, which equals the argument of Enable(false).
    const bool changed = m_disabled == enable;
    m_disabled = !enable;
    // OnMouse ignores events while disabled, so a later leave would not clear the hover.
    if (!enable)
        m_hover = false;
    if (changed)
        Redraw();
    return enable;
}

void VDBitmapButton::Redraw()
{
    Refresh(true);
}

wxSize VDBitmapButton::DoGetBestSize() const
{
    if (!m_strip)
        return wxControl::DoGetBestSize();
    return wxSize(m_strip->GetWidth() / STATE_COUNT, m_strip->GetHeight());
}

void VDBitmapButton::Retranslate()
{
    // Without a strip nothing is translated again, neither the caption nor the tip.
    if (!m_strip)
        return;
    m_caption = wxGetTranslation(m_captionKey);
    // A tooltip key of its own comes before the caption, which otherwise serves as the tip.
    if (!m_toolTipKey.empty())
        ShowToolTip(wxGetTranslation(m_toolTipKey));
    else if (!m_caption.empty())
        ShowToolTip(m_caption);
    wxBitmap strip;
    // The strip is replaced only after a successful load, so the old picture stays in use when
    // none is found.
    if (LoadSkinBitmap(strip, FindSkinGraphic(m_bitmapName)))
        *m_strip = strip;
    // The caption may have changed even when the strip did not.
    Redraw();
}

VDBitmapButton::State VDBitmapButton::GetState() const
{
    // The order of the tests is the precedence: a selected button looks pressed even under the
    // pointer, and hover covers focus. IsEnabled also reports a disabled parent, which m_disabled
    // does not record.
    if (m_disabled || !IsEnabled())
        return STATE_DISABLED;
    if (m_pressed && m_hover)
        return STATE_PRESSED;
    if (m_selected)
        return STATE_PRESSED;
    if (m_hover)
        return STATE_HOVER;
    if (m_focused)
        return STATE_FOCUSED;
    return STATE_NORMAL;
}

void VDBitmapButton::DrawButton(wxDC& dc)
{
    if (!m_strip)
        return;
    // A simulated click brings its own looks and leaves the hover and press flags alone.
    const State state = m_clickStep >= 0 ? CLICK_STATES[m_clickStep] : GetState();
    const int width = m_strip->GetWidth() / STATE_COUNT;
    const int height = m_strip->GetHeight();
    if (width < 1 || height < 1)
        return;
    // The looks lie from left to right in the order of the State values: with parts 30 wide, the
    // one numbered 2 starts at x 60.
    dc.DrawBitmap(m_strip->GetSubBitmap(wxRect(state * width, 0, width, height)), 0, 0, false);
    if (!m_caption.empty())
        DrawCaption(dc, width, height, state);
}

void VDBitmapButton::DrawCaption(wxDC& dc, int width, int height, State state)
{
    // The DC belongs to the caller, so its font and text colour are put back at the end.
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    if (m_captionFont)
        dc.SetFont(*m_captionFont);
    const wxString text = FitCaption(dc);
    const wxSize extent = dc.GetTextExtent(text);
    // A centred text 50 wide on a part 80 wide starts at x 15.
    const int x = m_captionX == -1 ? (width - extent.x) / 2 : m_captionX;
    const int y = m_captionY == -1 ? (height - extent.y) / 2 : m_captionY;

    const wxColour* textColour = &m_textColour;
    const wxColour* shadowColour = &m_shadowColour;
    if (m_disabled || !IsEnabled()) {
        textColour = &m_disabledTextColour;
        shadowColour = &m_disabledShadowColour;
    } else if ((m_selected || state == STATE_PRESSED) && m_selectedTextColour.IsOk()) {
        // Without colours of its own a selected caption keeps the normal
        // ones: the grey drawn for a missing colour is the disabled look.
        textColour = &m_selectedTextColour;
        shadowColour = &m_selectedShadowColour;
    }
    if (m_useShadow && shadowColour->IsOk()) {
        // The shadow goes one pixel right and down, and is drawn first so that the text lies over
        // it.
        dc.SetTextForeground(*shadowColour);
        dc.DrawText(text, x + 1, y + 1);
    }
    dc.SetTextForeground(textColour->IsOk() ? *textColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    dc.DrawText(text, x, y);

    dc.SetTextForeground(oldColour);
    dc.SetFont(oldFont);
}

wxString VDBitmapButton::FitCaption(wxDC& dc) const
{
    // Without a font of its own the caption is drawn whole, in the DC's font.
    if (!m_captionFont)
        return m_caption;
    const wxFont oldFont = dc.GetFont();
    dc.SetFont(*m_captionFont);
    const int clientWidth = GetClientSize().x;
    // A centred caption keeps 3 pixels free on both sides, a placed one 3 on the right. On a
    // button 80 wide that leaves 74 when centred and 57 from x 20.
    const int available = m_captionX == -1 ? clientWidth - 6 : clientWidth - m_captionX - 3;
    // Each round starts from the full caption and drops one character more: "Cancel" becomes
    // "Cance...", then "Canc...", and "Ca..." at the shortest.
    wxString text = m_caption;
    // A caption is never cut below two characters.
    for (size_t dropped = 1; dc.GetTextExtent(text).x >= available && m_caption.length() >= dropped + 2; ++dropped)
        text = m_caption.Left(m_caption.length() - dropped) + wxS("...");
    dc.SetFont(oldFont);
    return text;
}

void VDBitmapButton::SimulateClick(bool sendEvent)
{
    if (m_disabled || !m_strip)
        return;
    // A click still playing is ended early, which also posts its event, so quick key presses are
    // not lost.
    if (m_clickStep >= 0)
        EndSimulatedClick();
    // This must follow EndSimulatedClick, which clears the flag.
    m_clickSends = sendEvent;
    m_clickStep = 0;
    Redraw();
    m_clickTimer.StartOnce(CLICK_STEP_MS);
}

bool VDBitmapButton::TakesKey(int keyCode) const
{
    // These are the conditions SimulateClick needs too; a key that could start no click is passed
    // on by OnKeyDown instead of being swallowed.
    return !m_disabled && m_strip &&
           (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER || keyCode == WXK_SPACE);
}

void VDBitmapButton::OnKeyDown(wxKeyEvent& event)
{
    if (TakesKey(event.GetKeyCode()))
        SimulateClick(true);
    else
        event.Skip();
}

void VDBitmapButton::OnClickTimer(wxTimerEvent&)
{
    // A tick that arrives after the click has ended finds -1 and changes nothing.
    if (m_clickStep < 0)
        return;
    // The first tick moves from the hover look to the pressed one, the second runs past the array
    // and ends the click.
    if (++m_clickStep < static_cast<int>(WXSIZEOF(CLICK_STATES))) {
        Redraw();
        m_clickTimer.StartOnce(CLICK_STEP_MS);
        return;
    }
    EndSimulatedClick();
}

void VDBitmapButton::EndSimulatedClick()
{
    m_clickTimer.Stop();
    // Set before the repaint, -1 gives the look back to GetState.
    m_clickStep = -1;
    Redraw();
    // PostClick only queues the event, so no handler can start another click before the flag is
    // cleared below.
    if (m_clickSends)
        PostClick();
    m_clickSends = false;
}

void VDBitmapButton::PostClick()
{
    // No event object: the button may be gone before the event is handled.
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, GetId()));
}

void VDBitmapButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawButton(dc);
}

// As the event is not skipped, the default erasing does not run before the strip is painted.
void VDBitmapButton::OnEraseBackground(wxEraseEvent&)
{
}

void VDBitmapButton::OnMouse(wxMouseEvent& event)
{
    if (m_disabled)
        return;
    if (event.LeftDown()) {
        // As a toolkit button's, the tip goes with a press and stays away
        // while the pointer rests on the button: it would hang over what the
        // click brings up.
        if (!m_toolTipHeld) {
            // Only the first press saves the tip; a second one with the pointer still on the
            // button would store the empty tip over it.
            m_heldToolTip = GetToolTipShown();
            m_toolTipHeld = true;
            UnsetToolTip();
        }
        SetFocus();
        m_pressed = m_hover = true;
        Redraw();
    } else if (event.LeftUp()) {
        // A release counts only after a press from which the pointer has not left: leaving clears
        // both flags, and coming back sets only m_hover.
        if (m_pressed && m_hover) {
            m_pressed = false;
            Redraw();
            PostClick();
        }
    } else if (event.Entering()) {
        m_hover = true;
        Redraw();
    } else if (event.Leaving()) {
        // A press dragged off the button is cancelled.
        m_hover = m_pressed = false;
        Redraw();
        // Windows shown over a resting pointer make it "leave" in place.
        if (m_toolTipHeld && !wxRect(GetClientSize()).Contains(event.GetPosition())) {
            m_toolTipHeld = false;
            // The text may be newer than the press, as ShowToolTip can have replaced it during the
            // hold.
            if (!m_heldToolTip.empty())
                SetToolTip(m_heldToolTip);
        }
    }
}

void VDBitmapButton::OnSetFocus(wxFocusEvent&)
{
    // The focus look appears only while the button is neither hovered, selected nor disabled, as
    // GetState tests those first.
    m_focused = true;
    Redraw();
}

void VDBitmapButton::OnKillFocus(wxFocusEvent&)
{
    m_focused = false;
    Redraw();
}
