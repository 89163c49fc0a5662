#pragma once
// A control made of parts: numbers with their units (a total spread over
// them in mixed radix) and fixed labels, with a spin button at its right end.
// The user types digits into the current part, steps it with carry and
// borrow, or clears it; the total stays within the limits, and each change
// the user makes is told to the parent as a thumb-track scroll event with
// the control's id.

#include <wx/control.h>
#include <wx/spinbutt.h>

#include <cstdint>
#include <memory>
#include <vector>

class CtrlPart
{
public:
    // A number worth unit in the total (values below 1 count as 1);
    // maximum 0 means no limit.
    CtrlPart(int unit, int64_t maximum, int64_t value, bool leadingZeros);
    // A label.
    explicit CtrlPart(const wxString& text);

    bool IsLabel() const { return !m_text.empty(); }
    // The label, or the number (as many digits as the maximum has with
    // leading zeros on).
    wxString GetText() const;
    int64_t GetUnit() const { return unit < 1 ? 1 : unit; }

    int64_t value = 0;
    int64_t maximum = 0;
    int unit = 0;
    bool leadingZeros = false;

private:
    wxString m_text;
};

// The parts of a control in display order; it owns them.
class wxCtrlPartList
{
public:
    size_t GetCount() const { return m_parts.size(); }
    bool IsEmpty() const { return m_parts.empty(); }
    CtrlPart* Item(size_t index) const { return m_parts[index].get(); }
    void Append(CtrlPart* part) { m_parts.emplace_back(part); }
    void Clear() { m_parts.clear(); }

private:
    std::vector<std::unique_ptr<CtrlPart>> m_parts;
};

class wxMyPartCtrl : public wxControl
{
public:
    wxMyPartCtrl() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxS("wxMyPartCtrl"));

    // Clamped to the limits; sends no event.
    void SetValue(int64_t total);
    // Rebuilds the parts.
    virtual void Prepare();
    // Takes ownership.
    void AddPart(CtrlPart* part);
    const wxCtrlPartList& GetParts() const { return m_parts; }
    int GetCurrentPart() const { return m_current; }
    void SelectPart(int index);
    wxSpinButton* GetSpinButton() const { return m_spinButton; }

    bool Enable(bool enable = true) override;

    // Every change of value the user makes resizes the control to its best size.
    bool m_sizeToContent = false;

protected:
    // Fills the empty part list.
    virtual void CreateParts() {}
    wxSize DoGetBestSize() const override;

    int64_t m_value = 0;
    int64_t m_minimum = 0;
    // 0: no limit.
    int64_t m_maximum = 0;

private:
    void DistributeValue(int64_t total);
    int64_t ComputeTotal() const;
    void UpdateValue();
    void AdjustLayout();
    void NextPart();
    void PreviousPart();
    // The current part, made a number when a label is current; null when there is none.
    CtrlPart* CurrentNumber();
    // The numeric part before index, or -1.
    int MoreSignificantPart(int index) const;
    void StepPart(int delta);
    void TypeDigit(int digit);
    void ClearPart();
    // Where each part's text goes.
    std::vector<wxRect> LayoutParts(wxDC& dc) const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    // Only the highlight of the current part changes.
    void OnFocus(wxFocusEvent&) { Refresh(); }
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent&) {}
    void OnKeyDown(wxKeyEvent& event);
    void OnSpinUp(wxSpinEvent& event);
    void OnSpinDown(wxSpinEvent& event);
    void OnSpinTrack(wxSpinEvent& event);

    int m_typedNumber = -1;
    wxSpinButton* m_spinButton = nullptr;
    int m_current = 0;
    int m_firstNumeric = 0;
    int m_lastNumeric = 0;
    bool m_haveNumeric = false;
    wxCtrlPartList m_parts;

    wxDECLARE_EVENT_TABLE();
};
