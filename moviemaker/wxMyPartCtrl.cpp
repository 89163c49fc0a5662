/*
 * Edits one whole number as a row of labels and numeric parts, each part counting a unit of its
 * own. CreateParts fills the row through AddPart, and Prepare then completes the limits and
 * spreads m_value over the parts. Keys and the spin button change a single part; UpdateValue adds
 * the parts up again, clamps the total, spreads it anew and tells the parent. SetValue takes the
 * same path from outside but sends no event. Parts must stand in order of falling unit, since
 * spreading and carrying both run from left to right.
 */
#include "moviemaker/wxMyPartCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <limits>

namespace {

// Between parts, and before the first.
constexpr int PART_GAP = 3;
// The spin button's position, put back after every step: GTK stops
// reporting steps at either end of its range.
constexpr int SPIN_MIDDLE = 50;

} // namespace

// A maximum of 0 means no limit of its own; Prepare replaces it when the whole value has a limit.
CtrlPart::CtrlPart(int unit_, int64_t maximum_, int64_t value_, bool leadingZeros_)
    : value(value_), maximum(maximum_), unit(unit_), leadingZeros(leadingZeros_)
{
}

CtrlPart::CtrlPart(const wxString& text) : maximum(std::numeric_limits<int64_t>::max()), m_text(text) {}

wxString CtrlPart::GetText() const
{
    if (IsLabel())
        return m_text;
    const int number = static_cast<int>(value);
    // The width of the padding comes from the maximum: with 59 it is two digits, so 5 shows as 05.
    // Without a maximum there is no width to pad to.
    const size_t digits = maximum > 0 ? wxString::Format("%lld", static_cast<long long>(maximum)).length() : 0;
    if (leadingZeros && digits > 0)
        return wxString::Format(wxString::Format("%%0%dd", static_cast<int>(digits)), number);
    return wxString::Format("%d", number);
}

wxBEGIN_EVENT_TABLE(wxMyPartCtrl, wxControl)
    EVT_PAINT(wxMyPartCtrl::OnPaint)
    EVT_SIZE(wxMyPartCtrl::OnSize)
    EVT_ERASE_BACKGROUND(wxMyPartCtrl::OnEraseBackground)
    EVT_SET_FOCUS(wxMyPartCtrl::OnFocus)
    EVT_KILL_FOCUS(wxMyPartCtrl::OnFocus)
    EVT_LEFT_DOWN(wxMyPartCtrl::OnLeftDown)
    EVT_LEFT_UP(wxMyPartCtrl::OnLeftUp)
    EVT_KEY_DOWN(wxMyPartCtrl::OnKeyDown)
wxEND_EVENT_TABLE()

bool wxMyPartCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          const wxValidator& validator, const wxString& name)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS brings Tab and the arrow keys to OnKeyDown instead of leaving them to dialog
    // navigation.
    if (!wxControl::Create(parent, id, pos, size, style | wxWANTS_CHARS | wxBORDER_NONE, validator, name))
        return false;
    m_spinButton = new wxSpinButton(this, GetId(), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS,
                                    wxS("wxSpinButton"));
    m_spinButton->SetRange(0, 100);
    m_spinButton->SetValue(SPIN_MIDDLE);
    // Its own events stop here: the parent hears of each change once.
    m_spinButton->Bind(wxEVT_SPIN_UP, &wxMyPartCtrl::OnSpinUp, this);
    m_spinButton->Bind(wxEVT_SPIN_DOWN, &wxMyPartCtrl::OnSpinDown, this);
    m_spinButton->Bind(wxEVT_SPIN, &wxMyPartCtrl::OnSpinTrack, this);
    SetInitialSize(size);
    Move(pos);
    return true;
}

void wxMyPartCtrl::SetValue(int64_t total)
{
    if (total < m_minimum)
        total = m_minimum;
    // A maximum of 0 leaves the value open upwards.
    if (m_maximum > 0 && total > m_maximum)
        total = m_maximum;
    if (m_parts.IsEmpty())
        Prepare();
    // The next digit starts a new number. This also holds when the parent calls SetValue while
    // handling the change event of a typed digit.
    m_typedNumber = -1;
    DistributeValue(total);
    AdjustLayout();
}

void wxMyPartCtrl::Prepare()
{
    // These are reset before CreateParts, because AddPart builds on them to find the first and
    // last numeric part.
    m_current = 0;
    m_firstNumeric = 0;
    m_lastNumeric = 0;
    m_haveNumeric = false;
    m_typedNumber = -1;
    m_parts.Clear();
    CreateParts();
    if (m_haveNumeric) {
        CtrlPart* first = m_parts.Item(static_cast<size_t>(m_firstNumeric));
        if (m_maximum > 0) {
            for (size_t i = 0; i < m_parts.GetCount(); ++i) {
                CtrlPart* part = m_parts.Item(i);
                if (!part->IsLabel() && part->maximum == 0)
                    part->maximum = m_maximum / part->GetUnit();
            }
            // The first part is bounded by the whole value, whatever maximum it was created with:
            // a limit of 86399 and a unit of 3600 give 23.
            first->maximum = m_maximum / first->GetUnit();
        } else {
            first->maximum = 0;
        }
        first->leadingZeros = false;
    }
    DistributeValue(m_value);
    AdjustLayout();
}

// Parts are added from left to right; the first number stays m_firstNumeric and each later one
// moves m_lastNumeric on.
void wxMyPartCtrl::AddPart(CtrlPart* part)
{
    m_parts.Append(part);
    if (part->IsLabel())
        return;
    const int index = static_cast<int>(m_parts.GetCount()) - 1;
    if (!m_haveNumeric)
        m_firstNumeric = index;
    m_haveNumeric = true;
    m_lastNumeric = index;
}

void wxMyPartCtrl::SelectPart(int index)
{
    if (index < 0 || m_parts.IsEmpty() || index >= static_cast<int>(m_parts.GetCount()))
        return;
    if (index != m_current) {
        m_current = index;
        Refresh();
    }
}

// The base class returns false when the state is already the wanted one, and then nothing else is
// touched.
bool wxMyPartCtrl::Enable(bool enable)
{
    if (!wxControl::Enable(enable))
        return false;
    if (m_spinButton)
        m_spinButton->Enable(enable);
    AdjustLayout();
    Refresh();
    return true;
}

// Each part takes as many whole units as fit and passes the rest on: 3725 over units of 3600, 60
// and 1 becomes 1, 2 and 5. Only negative totals are corrected here; the minimum and maximum are
// the callers' task.
void wxMyPartCtrl::DistributeValue(int64_t total)
{
    if (total < 0)
        total = 0;
    m_value = total;
    int64_t remaining = total;
    for (size_t i = 0; i < m_parts.GetCount(); ++i) {
        CtrlPart* part = m_parts.Item(i);
        if (part->IsLabel())
            continue;
        part->value = remaining / part->GetUnit();
        remaining -= part->value * part->GetUnit();
    }
    // New numbers can have other widths, so the cached best size must go before a caller asks for
    // it.
    InvalidateBestSize();
    Refresh();
}

int64_t wxMyPartCtrl::ComputeTotal() const
{
    int64_t total = 0;
    for (size_t i = 0; i < m_parts.GetCount(); ++i) {
        const CtrlPart* part = m_parts.Item(i);
        if (!part->IsLabel())
            total += part->value * part->GetUnit();
    }
    return total;
}

// Every edit of a part ends here. A part may briefly hold more than its maximum, as the total is
// spread again: 0, 60 and 0 over units of 3600, 60 and 1 come back as 1, 0 and 0.
void wxMyPartCtrl::UpdateValue()
{
    int64_t total = ComputeTotal();
    if (total < m_minimum)
        total = m_minimum;
    if (m_maximum > 0 && total > m_maximum)
        total = m_maximum;
    DistributeValue(total);
    if (m_sizeToContent)
        SetSize(GetBestSize());
    if (m_current >= 0 && m_current < static_cast<int>(m_parts.GetCount()))
        Refresh();
    // Can still be true after the clamping when the minimum lies above the maximum; the parent
    // then hears nothing.
    if (m_value < m_minimum || (m_maximum > 0 && m_value > m_maximum))
        return;
    // The same event type as wxEVT_SPIN. It carries no position and is sent even if clamping
    // brought back the old value.
    wxSpinEvent changed(wxEVT_SCROLL_THUMBTRACK, GetId());
    changed.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(changed);
}

void wxMyPartCtrl::AdjustLayout()
{
    if (m_parts.IsEmpty())
        return;
    const wxSize best = GetBestSize();
    if (GetSize() != best)
        SetSize(best);
}

void wxMyPartCtrl::NextPart()
{
    m_typedNumber = -1;
    for (int i = m_current + 1; i < static_cast<int>(m_parts.GetCount()); ++i)
        if (!m_parts.Item(static_cast<size_t>(i))->IsLabel()) {
            SelectPart(i);
            return;
        }
    // Past the last number the selection wraps to the first.
    SelectPart(m_firstNumeric);
}

void wxMyPartCtrl::PreviousPart()
{
    // The min keeps the search inside the row should m_current lie beyond its end.
    for (int i = std::min(m_current, static_cast<int>(m_parts.GetCount())) - 1; i >= 0; --i)
        if (!m_parts.Item(static_cast<size_t>(i))->IsLabel()) {
            SelectPart(i);
            return;
        }
    SelectPart(m_lastNumeric);
}

// Gives the part that editing applies to. A selected label, which a click can leave behind, or an
// index out of range falls back to part 0; the result is null if that is a label too.
CtrlPart* wxMyPartCtrl::CurrentNumber()
{
    if (m_parts.IsEmpty())
        return nullptr;
    if (m_current < 0 || m_current >= static_cast<int>(m_parts.GetCount()) ||
        m_parts.Item(static_cast<size_t>(m_current))->IsLabel())
        m_current = 0;
    CtrlPart* part = m_parts.Item(static_cast<size_t>(m_current));
    return part->IsLabel() ? nullptr : part;
}

int wxMyPartCtrl::MoreSignificantPart(int index) const
{
    for (int i = index - 1; i >= 0; --i)
        if (!m_parts.Item(static_cast<size_t>(i))->IsLabel())
            return i;
    return -1;
}

// Steps the current part and carries into the number on its left. With a maximum of 59, 1 and 59
// step up to 2 and 0, and 2 and 0 step down to 1 and 59.
void wxMyPartCtrl::StepPart(int delta)
{
    CtrlPart* part = CurrentNumber();
    if (!part)
        return;
    const int64_t stepped = part->value + delta;
    const int more = MoreSignificantPart(m_current);
    if (stepped < 0) {
        // The leftmost number has nothing to borrow from and stays at 0.
        if (more < 0)
            return;
        CtrlPart* borrowed = m_parts.Item(static_cast<size_t>(more));
        if (borrowed->value > 0)
            --borrowed->value;
        part->value = part->maximum;
    } else if (part->maximum > 0 && stepped > part->maximum) {
        if (more >= 0) {
            CtrlPart* carried = m_parts.Item(static_cast<size_t>(more));
            // Equality is let through: a part at its maximum goes one over, and UpdateValue turns
            // the excess into the next larger unit.
            if (carried->maximum == 0 || carried->value <= carried->maximum)
                ++carried->value;
        }
        part->value = 0;
    } else {
        part->value = stepped;
    }
    UpdateValue();
}

void wxMyPartCtrl::TypeDigit(int digit)
{
    CtrlPart* part = CurrentNumber();
    if (!part)
        return;
    // Digits join up while m_typedNumber is not negative: 4 and then 5 make 45.
    const int64_t typed = m_typedNumber < 0 ? digit : int64_t(m_typedNumber) * 10 + digit;
    // A digit that would exceed the maximum is dropped and ends the number: with 23, typing 2 and
    // 5 leaves 2.
    if (part->maximum > 0 && typed > part->maximum) {
        m_typedNumber = -1;
        return;
    }
    // Holds the digits as typed, not the tens made of them below. With a minimum of 10 and a unit
    // of 1, a 3 shows as 30, and a 5 after it gives 35.
    m_typedNumber = static_cast<int>(typed);
    // Zero must skip the loop, as multiplying it would never reach the minimum.
    int64_t value = typed;
    // A digit typed under a minimum means that many tens.
    if (value > 0)
        while (part->GetUnit() * value < m_minimum && value < std::numeric_limits<int64_t>::max() / 100)
            value *= 10;
    part->value = value;
    // No further digit can fit, so the next one starts afresh: with a maximum of 59 this happens
    // after 6 is refused or 45 is complete, but not after 4.
    if (part->maximum > 0 && typed * 10 > part->maximum)
        m_typedNumber = -1;
    UpdateValue();
}

void wxMyPartCtrl::ClearPart()
{
    CtrlPart* part = CurrentNumber();
    if (!part)
        return;
    // The minimum still applies to the total, so the part need not stay at 0.
    part->value = 0;
    UpdateValue();
}

// Measures with the font set in the DC, so painting and hit testing must both set the control's
// font first to get the same places. Texts 12 and 4 wide start at 3 and 18.
std::vector<wxRect> wxMyPartCtrl::LayoutParts(wxDC& dc) const
{
    std::vector<wxRect> places;
    const int height = GetClientSize().y;
    int x = PART_GAP;
    for (size_t i = 0; i < m_parts.GetCount(); ++i) {
        const wxSize text = dc.GetTextExtent(m_parts.Item(i)->GetText());
        places.emplace_back(x, (height - text.y) / 2, text.x, text.y);
        x += text.x + PART_GAP;
    }
    return places;
}

// Must allow for the gaps of LayoutParts plus the spin button. Texts 12 and 4 wide with a button
// of 16 need 6 + 15 + 7 + 16 = 44.
wxSize wxMyPartCtrl::DoGetBestSize() const
{
    int width = 2 * PART_GAP;
    int height = 0;
    for (size_t i = 0; i < m_parts.GetCount(); ++i) {
        int textWidth = 0;
        int textHeight = 0;
        GetTextExtent(m_parts.Item(i)->GetText(), &textWidth, &textHeight);
        width += textWidth + PART_GAP;
        height = std::max(height, textHeight);
    }
    width += m_spinButton ? m_spinButton->GetBestSize().x : 10;
    return wxSize(std::max(width, 40), std::max(height + 9, 22));
}

// The toolkit settles a new size after the move itself, so the spin button
// follows the size event.
void wxMyPartCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A size event can arrive before Create has made the button.
    if (!m_spinButton)
        return;
    const wxSize size = event.GetSize();
    const int spinWidth = m_spinButton->GetBestSize().x;
    m_spinButton->SetSize(size.x - spinWidth - 3, 0, spinWidth, std::max(size.y - 4, 1));
}

void wxMyPartCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const bool enabled = IsEnabled();
    dc.SetBackground(wxBrush(enabled ? GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const int spinWidth = m_spinButton ? m_spinButton->GetSize().x : 0;
    // Keeps long texts from being drawn over the spin button's width.
    wxDCClipper clip(dc, wxRect(0, 0, client.x - spinWidth, client.y));
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const std::vector<wxRect> places = LayoutParts(dc);
    const bool focused = HasFocus();
    for (size_t i = 0; i < places.size(); ++i) {
        const bool highlighted = enabled && focused && static_cast<int>(i) == m_current;
        if (highlighted) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(places[i]);
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        } else {
            dc.SetTextForeground(wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
        }
        dc.DrawText(m_parts.Item(i)->GetText(), places[i].GetTopLeft());
    }
}

void wxMyPartCtrl::OnLeftDown(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    SetFocus();
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const std::vector<wxRect> places = LayoutParts(dc);
    for (size_t i = 0; i < places.size(); ++i) {
        const wxRect box(places[i].x, 0, places[i].width, places[i].height);
        if (box.Contains(event.GetPosition()))
            m_current = static_cast<int>(i);
    }
    Refresh();
}

void wxMyPartCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (!IsEnabled())
        return;
    const int key = event.GetKeyCode();
    // With wxWANTS_CHARS the control has to pass Tab on itself; Shift reverses the direction.
    if (key == WXK_TAB) {
        wxNavigationKeyEvent navigation;
        navigation.SetDirection(!event.ShiftDown());
        navigation.SetFromTab(true);
        navigation.SetEventObject(this);
        GetParent()->GetEventHandler()->ProcessEvent(navigation);
        return;
    }
    if (key >= '0' && key <= '9') {
        TypeDigit(key - '0');
        return;
    }
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9) {
        TypeDigit(key - WXK_NUMPAD0);
        return;
    }
    // Any key other than a digit or Tab ends the number being typed.
    m_typedNumber = -1;
    switch (key) {
    case WXK_END:
        SelectPart(m_lastNumeric);
        break;
    case WXK_HOME:
        SelectPart(m_firstNumeric);
        break;
    case WXK_LEFT:
        PreviousPart();
        break;
    case WXK_RIGHT:
        NextPart();
        break;
    case WXK_UP:
        StepPart(1);
        break;
    case WXK_DOWN:
        StepPart(-1);
        break;
    case WXK_BACK:
    case WXK_DELETE:
        ClearPart();
        break;
    default:
        break;
    }
}

void wxMyPartCtrl::OnSpinUp(wxSpinEvent&)
{
    StepPart(1);
    m_spinButton->SetValue(SPIN_MIDDLE);
    Refresh();
}

void wxMyPartCtrl::OnSpinDown(wxSpinEvent&)
{
    StepPart(-1);
    m_spinButton->SetValue(SPIN_MIDDLE);
    Refresh();
}

// Handled without Skip, as the button's event has the type and id of the one UpdateValue sends,
// and the parent would otherwise see both.
void wxMyPartCtrl::OnSpinTrack(wxSpinEvent&) {}
