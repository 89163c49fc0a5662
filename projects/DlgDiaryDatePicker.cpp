/*
 * Lets the user pick a day on a calendar and checks it against the dates in the project store. The
 * constructor loads the skin's font before Create, because CreateControls uses it. Building the
 * dialog marks no days: the owner calls HighlightEntryDates before showing it, and a change of
 * month calls it again. A taken day can still be selected and only brings up a message; the
 * refusal itself lies in GetSelectedDate.
 */
#include "projects/DlgDiaryDatePicker.h"

#include "core/UserInterface.h"
#include "projects/StoryProjectStore.h"
#include "ui/ControlsDocument.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

bool ReadDiaryCalendarColours(wxColour& foreground, wxColour& background)
{
    const ControlsDocument* skin = GetControlsDocument();
    // A missing skin is treated like a skin without the container.
    wxXmlNode* calendar = skin ? skin->FindContainer(wxS("DiaryMaker"), wxS("Calendar")) : nullptr;
    if (!calendar)
        return false;
    foreground = ControlsDocument::ReadColour(calendar, wxS("HighlightForColor"));
    background = ControlsDocument::ReadColour(calendar, wxS("HighlightBackColor"));
    return true;
}

wxIMPLEMENT_DYNAMIC_CLASS(DlgDiaryDatePicker, wxDialog);

wxBEGIN_EVENT_TABLE(DlgDiaryDatePicker, wxDialog)
    EVT_CALENDAR_SEL_CHANGED(DlgDiaryDatePicker::ID_CALENDAR, DlgDiaryDatePicker::OnDateSelected)
    EVT_CALENDAR_PAGE_CHANGED(DlgDiaryDatePicker::ID_CALENDAR, DlgDiaryDatePicker::OnMonthChanged)
    EVT_CALENDAR(DlgDiaryDatePicker::ID_CALENDAR, DlgDiaryDatePicker::OnDateChosen)
wxEND_EVENT_TABLE()

DlgDiaryDatePicker::DlgDiaryDatePicker(wxWindow* parent, StoryProjectStore* store, wxWindowID id,
                                       const wxString& title, const wxPoint& position, const wxSize& size,
                                       long style)
    : m_store(store)
{
    const ControlsDocument* skin = GetControlsDocument();
    // Without a skin the lookup is skipped and m_hasFont stays false, so CreateControls leaves the
    // calendar's font alone.
    m_hasFont = skin && skin->GetFont(wxS("DiaryMaker"), wxS("Calendar"), m_fontSpec, wxS("Font"));
    Create(parent, id, title, position, size, style);
}

bool DlgDiaryDatePicker::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                const wxSize& size, long style)
{
    // Stops command events of this dialog from travelling on to the handlers of its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void DlgDiaryDatePicker::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    const wxDateTime today = wxDateTime::Today();
    m_calendar = new wxGenericCalendarCtrl(this, ID_CALENDAR, today, wxDefaultPosition, wxDefaultSize,
                                           wxCAL_SUNDAY_FIRST | wxSUNKEN_BORDER, wxS("CalendarCtrl"));
    main->Add(m_calendar, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // A skin without the font leaves the toolkit's own.
    if (m_hasFont)
        m_calendar->SetFont(m_fontSpec.MakeFont());
    wxColour foreground;
    wxColour background;
    if (ReadDiaryCalendarColours(foreground, background))
        m_calendar->SetHighlightColours(foreground, background);
    // The header's text takes textColour2 on white; HighlightEntryDates uses the same colour as
    // the background of marked days.
    if (m_fontSpec.textColour2.IsOk())
        m_calendar->SetHeaderColours(m_fontSpec.textColour2, *wxWHITE);
    m_calendar->SetDate(today);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("button")),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("button")),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void DlgDiaryDatePicker::HighlightEntryDates()
{
    // A dialog made with the default constructor has no store, so there is nothing to mark.
    if (!m_store)
        return;
    // The calendar keeps its marks by day number, not by date. Without this reset an entry on 5
    // March would still mark 5 April after a change of month.
    for (size_t day = 1; day <= 31; ++day)
        m_calendar->ResetAttr(day);
    const wxDateTime shown = m_calendar->GetDate();
    for (const wxDateTime& date : m_store->GetEntryDates()) {
        // The store's dates span all months, so both month and year must match: 5 March of another
        // year is passed over.
        if (!date.IsValid() || date.GetMonth() != shown.GetMonth() || date.GetYear() != shown.GetYear())
            continue;
        // The calendar takes ownership of the attribute and deletes it when it is reset or
        // replaced, so a date listed twice does no harm.
        m_calendar->SetAttr(date.GetDay(), new wxCalendarDateAttr(m_fontSpec.textColour1, m_fontSpec.textColour2));
    }
    // Setting attributes does not repaint by itself.
    m_calendar->Refresh();
}

wxDateTime DlgDiaryDatePicker::GetSelectedDate() const
{
    const wxDateTime date = m_calendar->GetDate();
    // A default wxDateTime is invalid, so callers must test IsValid even after OK. Without a store
    // the day is returned unchecked.
    if (m_store && m_store->HasEntryDate(date))
        return wxDateTime();
    return date;
}

void DlgDiaryDatePicker::OnDateSelected(wxCalendarEvent& WXUNUSED(event))
{
    // Only informs: the calendar stays on the taken day, and GetSelectedDate answers invalid until
    // another is picked.
    if (m_store && m_store->HasEntryDate(m_calendar->GetDate()))
        ShowMessageBox(_("There is already an existing diary entry for this date"), _("Entry already exists"),
                       wxOK | wxCENTRE, nullptr);
}

void DlgDiaryDatePicker::OnDateChosen(wxCalendarEvent& WXUNUSED(event))
{
    // Return on the calendar (or a double click on a day) answers as OK: the
    // calendar keeps Return from the dialog.
    EmulateButtonClickIfPresent(wxID_OK);
}

// The calendar's date already lies in the new month here, so the marks are rebuilt for the page
// now shown.
void DlgDiaryDatePicker::OnMonthChanged(wxCalendarEvent& WXUNUSED(event))
{
    HighlightEntryDates();
}
