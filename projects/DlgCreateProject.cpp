/*
 * Builds the naming dialog and checks the name when OK is pressed. Create makes the window, calls
 * the virtual CreateControls, and only then fits, widens and centres the result. A subclass's OK
 * handler runs first and passes the event on to the one here, which either keeps the dialog open
 * by returning or lets the event go on with Skip.
 */
#include "projects/DlgCreateProject.h"

#include "core/UserInterface.h"
#include "ui/OkCancelButtons.h"
#include "ui/TextFitting.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace {

const size_t kLongestName = 30;
// A list row's height beyond its text, and the most rows shown at once.
const int kRowPadding = 10;
const unsigned kMostRowsShown = 6;

// Characters a file name of the project cannot carry.
const wxChar* const kExcludedCharacters[] = {wxS("/"), wxS("\\"), wxS("<"), wxS("%"), wxS("*"),
                                             wxS(":"), wxS("|"),  wxS("\""), wxS("?"), wxS(">"),
                                             wxS("."), wxS("("),  wxS(")"),  wxS("&")};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DlgCreateProject, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgCreateProject, VDDialogBase)
    EVT_BUTTON(wxID_OK, DlgCreateProject::OnOK)
wxEND_EVENT_TABLE()

DlgCreateProject::DlgCreateProject(wxWindow* parent, const wxString& title, const wxString& prompt)
    : m_prompt(prompt.empty() ? wxString::Format(_("%s:"), title) : prompt)
{
    // While this constructor runs, the virtual CreateControls is still this class's own. A
    // subclass with more controls therefore uses the default constructor and calls Create from its
    // own.
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxWANTS_CHARS);
}

bool DlgCreateProject::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                              const wxSize& size, long style)
{
    if (!VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    // The window manager cuts a title wider than the bar in its middle.
    const int titleWidth = TitleBarWidth(*this, title);
    // Raises the minimum as well as the size, so that a later fit cannot shrink the window again.
    // Content 300 wide under a title needing 360 gives 360; the -1 keeps the height.
    if (GetSize().x < titleWidth) {
        SetMinSize(wxSize(titleWidth, GetMinSize().y));
        SetSize(titleWidth, -1);
    }
    // Centred only now, as the width may just have changed.
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    return true;
}

void DlgCreateProject::CreateControls()
{
    auto* main = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    SetSizer(main);
    // Subclasses append to this sizer after calling the base method, so their controls land below
    // the name field yet above the buttons.
    m_contentSizer = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    main->Add(m_contentSizer, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 10);
    m_contentSizer->Add(new wxTrnspStaticText(this, ID_PROMPT, m_prompt, m_prompt, wxDefaultPosition, wxDefaultSize,
                                              0, wxS("staticText")),
                        0, wxTOP, 10);

    wxArrayString excluded;
    for (const wxChar* character : kExcludedCharacters)
        excluded.Add(character);
    // Excluded characters are filtered by the validator, which is why OnOK looks only at the
    // length. The field keeps its own copy, so a local object is enough.
    wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetExcludes(excluded);
    m_nameField = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                 validator, wxS("text"));
    m_contentSizer->Add(m_nameField, 0, wxEXPAND | wxBOTTOM, 10);

    // The only stretching item: spare height goes here and the buttons stay at the bottom.
    main->Add(0, 20, 1, wxEXPAND);
    main->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxTOP, 10);
}

void DlgCreateProject::ShowAllRows(wxListBox* list)
{
    // An empty list still gets one row. With a character height of 16, three entries need 3 * 26 +
    // 4 = 82 pixels, and ten are capped at six rows, 160 pixels.
    const int rows = static_cast<int>(std::min(std::max(list->GetCount(), 1u), kMostRowsShown));
    list->SetMinSize(wxSize(-1, rows * (list->GetCharHeight() + kRowPadding) + 4));
}

void DlgCreateProject::OnOK(wxCommandEvent& event)
{
    const wxString name = m_nameField->GetValue();
    if (name.empty()) {
        ShowMessageBox(_("Please enter a name and try again"), GetTitle(), wxOK | wxCENTRE);
        return;
    }
    // Exactly 30 characters pass. Blanks at the ends count here, since this is the raw field text.
    if (name.length() > kLongestName) {
        ShowMessageBox(_("Too many characters. Please enter a new name and try again"), GetTitle(), wxOK | wxCENTRE);
        return;
    }
    event.Skip();
}

wxString DlgCreateProject::GetName() const
{
    // Only ASCII blanks are trimmed; a wider Unicode space stays. For two blanks, "My trip" and
    // one blank, first becomes 2 and last 9, so 7 characters remain. A name of blanks alone ends
    // with first equal to last and gives an empty string.
    wxString name = m_nameField->GetValue();
    size_t first = 0;
    while (first < name.length() && name[first] < 127 && wxIsspace(name[first]))
        ++first;
    size_t last = name.length();
    while (last > first && name[last - 1] < 127 && wxIsspace(name[last - 1]))
        --last;
    return name.Mid(first, last - first);
}
