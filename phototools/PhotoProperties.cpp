/*
 * Shows the details of the list's current photo in a form and writes the edited title, description
 * and keywords back to it. The constructor builds the form and fills it; after that, activating or
 * selecting a photo in the strip first saves pending edits and then loads the new photo. The edits
 * live in the text fields and in m_keywords until SaveCurrentPhoto copies them to the item.
 * m_modified, set by the fields' text events, decides whether a save is needed. When a save fails,
 * the form stays on the photo it was showing.
 */
#include "phototools/PhotoProperties.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "metadata/PhotoMetadata.h"
#include "ui/DlgEditKeywords.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxString DIALOGS = wxS("Dialogs");

// Label and field style of each row of the form.
struct RowSpec
{
    // Kept untranslated: CreateControls uses it both as the name of the label control and as the
    // key for the translation lookup.
    const char* label;
    int id;
    long style;
    bool enabled;
};

// Indexed by the ROW_ constants, so the entries must stand in the same order as those.
const RowSpec ROWS[PhotoProperties::ROW_COUNT] = {
    {"File Name:", wxID_ANY, wxTE_READONLY, true},
    {"Title:", PhotoProperties::ID_TITLE, 0, true},
    {"Description:", PhotoProperties::ID_DESCRIPTION, 0, true},
    {"Keywords:", PhotoProperties::ID_KEYWORDS, wxTE_READONLY, false},
    {"Type:", wxID_ANY, wxTE_READONLY, false},
    {"Dimensions:", wxID_ANY, wxTE_READONLY, false},
    {"Size:", wxID_ANY, wxTE_READONLY, false},
    {"Date:", wxID_ANY, wxTE_READONLY, false},
    {"Longitude:", wxID_ANY, wxTE_READONLY, false},
    {"Latitude:", wxID_ANY, wxTE_READONLY, false},
};

wxString JoinKeywords(const wxArrayString& keywords)
{
    KeywordList list;
    for (const wxString& keyword : keywords)
        list.AddKeyword(keyword);
    return list.Join(wxS(';'));
}

// NO_POSITION is a marker that is stored and never calculated, so the exact comparison holds. It
// gives an empty text; any other value gets six decimals, so 12.5 shows as 12.500000 where the
// decimal sign is a point.
wxString Coordinate(double value)
{
    return value == CIPhoto::NO_POSITION ? wxString() : wxString::Format(wxS("%f"), value);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PhotoProperties, PhotoWizardBase)
    EVT_TEXT(PhotoProperties::ID_TITLE, PhotoProperties::OnTextChanged)
    EVT_TEXT(PhotoProperties::ID_DESCRIPTION, PhotoProperties::OnTextChanged)
    EVT_TEXT(PhotoProperties::ID_KEYWORDS, PhotoProperties::OnTextChanged)
    EVT_BUTTON(PhotoProperties::ID_MODIFY, PhotoProperties::OnModifyKeywords)
    EVT_BUTTON(wxID_OK, PhotoProperties::OnOK)
    EVT_BUTTON(wxID_CANCEL, PhotoProperties::OnCancel)
    EVT_COMMAND(PhotoProperties::ID_WINDOW, wxEVT_CONTENT_ITEM_ACTIVATED, PhotoProperties::OnCurrentPhotoChanged)
    EVT_COMMAND(PhotoProperties::ID_WINDOW, wxEVT_CONTENT_SELECTION_CHANGED, PhotoProperties::OnCurrentPhotoChanged)
wxEND_EVENT_TABLE()
// clang-format on

PhotoProperties::PhotoProperties(ContentList* items, wxWindow* parent)
{
    SetItems(items, 1, false);
    // Without a window there is nothing to put controls in, so the fields stay unmade and the rest
    // of the setup is skipped.
    if (!Create(parent, ID_WINDOW, wxS("Photo properties"), _("Photo properties"), wxDefaultPosition,
                wxSize(640, 480),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                wxS("PhotoProperties")))
        return;
    CreateControls();
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(wxID_OK, wxID_CANCEL, true);
    EnableStripEditing();
    m_strip->ScrollToSelection();
    // Comes after CreateControls because it writes straight into the fields and the Modify button
    // made there.
    ShowCurrentPhoto();
}

// Walks ROWS and adds exactly two entries to the grid for each row, the label and the field. The
// keywords row needs a button as well, so its field and button share a horizontal sizer that
// counts as one entry; a third entry would shift all later rows.
void PhotoProperties::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, DIALOGS);
    m_sizer->Add(outer, 1, wxEXPAND);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    outer->Add(inner, 1, wxEXPAND | wxALL, 18);
    inner->Add(5, 8);
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1, 1);
    inner->Add(grid, 1, wxEXPAND);

    for (int row = 0; row < ROW_COUNT; ++row) {
        const RowSpec& spec = ROWS[row];
        grid->Add(new wxTrnspStaticText(this, 5105, spec.label, wxGetTranslation(spec.label), DIALOGS,
                                        wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")));
        auto* field = new wxTextCtrl(this, spec.id, wxString(), wxDefaultPosition, wxDefaultSize, spec.style,
                                     wxDefaultValidator, wxS("text"));
        // The file name is enabled but not editable, so its text can still be selected and copied.
        // Title and description start enabled here, but ShowCurrentPhoto sets their state for each
        // photo.
        field->Enable(spec.enabled);
        if (row == ROW_FILE_NAME)
            field->SetEditable(false);
        m_fields[row] = field;
        if (row == ROW_KEYWORDS) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            line->Add(field, 1, wxRIGHT, 10);
            m_modifyButton =
                new XMLBitmapButton(this, ID_MODIFY, wxS("wiz_btn_body_half.png"), wxS("Modify"), _("Modify"), DIALOGS);
            line->Add(m_modifyButton);
            grid->Add(line, 0, wxEXPAND | wxRIGHT, 20);
        } else if (row <= ROW_DESCRIPTION) {
            // Relies on the row order: file name, title and description come first and fill the
            // column's width, while the rows after the keywords keep their natural size.
            grid->Add(field, 0, wxEXPAND | wxRIGHT, 20);
        } else {
            grid->Add(field);
        }
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new XMLBitmapButton(this, wxID_OK, wxS("dlg_btn_bottom.png"), wxS("OK"), _("OK"), DIALOGS), 0,
                 wxRIGHT, 5);
    buttons->Add(new XMLBitmapButton(this, wxID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                     DIALOGS),
                 0, wxRIGHT, 5);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 5);
    outer->Layout();
}

// Counts in steps of 1024 with one decimal, so 1536 bytes give 1.5 KB. Zero and negative sizes are
// turned away first, since a negative one would become a huge number in the unsigned cast.
wxString PhotoProperties::FormatFileSize(std::int64_t size)
{
    const wxString unknown = _("Not available");
    if (size <= 0)
        return unknown.Upper();
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(size)), unknown, 1,
                                            wxSIZE_CONV_TRADITIONAL)
        .Upper();
}

// Editing is switched off first, so each early return leaves the form locked. It is switched on
// again at the end, once the item is known and its owner allows changes.
void PhotoProperties::ShowCurrentPhoto()
{
    m_fields[ROW_TITLE]->Disable();
    m_fields[ROW_DESCRIPTION]->Disable();
    m_modifyButton->Disable();
    if (!m_items || m_items->GetCount() == 0 || m_items->GetCurrent() < 0)
        return;
    ContentItem* item = m_items->GetItem(m_items->GetCurrent());
    if (!item)
        return;
    // Remembered apart from the list's current index, because the list has already moved on when
    // the strip reports a change and the edits still belong to this item.
    m_currentPhoto = item;
    // Null for an item that is not a photo; the form then shows 0 x 0, no date and no position.
    auto* photo = dynamic_cast<CIPhoto*>(item);

    m_fields[ROW_FILE_NAME]->SetValue(item->GetPath());
    m_fields[ROW_TYPE]->SetValue(wxFileName(item->GetPath()).GetExt().Upper());
    m_fields[ROW_SIZE]->SetValue(FormatFileSize(item->GetFileSize()));
    const int width = photo ? photo->GetWidth() : 0;
    const int height = photo ? photo->GetHeight() : 0;
    m_fields[ROW_DIMENSIONS]->SetValue(wxString::Format(wxS("%d x %d"), width, height));
    const wxDateTime taken = photo ? photo->GetDateTaken() : wxDateTime();
    m_fields[ROW_DATE]->SetValue(taken.IsValid() ? taken.Format(wxS("%x")) : wxString());
    m_fields[ROW_TITLE]->SetValue(item->GetTitle());
    m_fields[ROW_DESCRIPTION]->SetValue(item->GetDescription());
    // A working copy: the keywords dialog changes this array, and the item's own list stays as it
    // is until SaveCurrentPhoto.
    m_keywords.clear();
    for (size_t i = 0; i < item->GetKeywords().GetCount(); ++i)
        m_keywords.push_back(item->GetKeywords().Item(i));
    m_fields[ROW_KEYWORDS]->SetValue(JoinKeywords(m_keywords));

    const double longitude = photo ? photo->GetLongitude() : CIPhoto::NO_POSITION;
    const double latitude = photo ? photo->GetLatitude() : CIPhoto::NO_POSITION;
    wxString longitudeText, latitudeText;
    // The file is opened only when the item has at least one coordinate. The metadata's own text
    // is preferred; if it cannot be read, the item's numbers are shown, and a coordinate that is
    // missing stays empty.
    if (longitude != CIPhoto::NO_POSITION || latitude != CIPhoto::NO_POSITION) {
        PhotoMetadata metadata(item->GetPath());
        if (metadata.Read()) {
            latitudeText = metadata.GetFieldText(PhotoMetadata::FieldLatitude);
            longitudeText = metadata.GetFieldText(PhotoMetadata::FieldLongitude);
        } else {
            latitudeText = Coordinate(latitude);
            longitudeText = Coordinate(longitude);
        }
    }
    m_fields[ROW_LONGITUDE]->SetValue(longitudeText);
    m_fields[ROW_LATITUDE]->SetValue(latitudeText);
    Refresh();
    // Filling the fields told of changes that are none.
    m_modified = false;

    ZoltNode* owner = item->GetOwner();
    // Needs an owner with the disk bit set that is not read-only; an item without an owner can
    // only be looked at.
    const bool editable = owner && (owner->GetKindBits() & ZoltNode::KIND_DISK) && !owner->IsReadOnly();
    m_fields[ROW_TITLE]->Enable(editable);
    m_fields[ROW_DESCRIPTION]->Enable(editable);
    m_modifyButton->Enable(editable);
    if (editable)
        m_fields[ROW_TITLE]->SetFocus();
}

// Copies the form into the item and then has the item store its details. Returns false when no
// photo was shown or the storing fails. In the latter case the item in memory already holds the
// new values, and m_modified stays set so that the next OK or change of photo tries again.
bool PhotoProperties::SaveCurrentPhoto()
{
    if (!m_currentPhoto)
        return false;
    m_currentPhoto->SetTitle(m_fields[ROW_TITLE]->GetValue());
    m_currentPhoto->SetDescription(m_fields[ROW_DESCRIPTION]->GetValue());
    m_currentPhoto->SetDisplayTitle(wxString());
    KeywordList& keywords = m_currentPhoto->GetKeywords();
    // Emptied first, so that keywords removed in the dialog do not survive the save.
    keywords.Clear();
    for (const wxString& keyword : m_keywords)
        keywords.AddKeyword(keyword);
    // Must exist before SaveDetails runs, because it is asked afterwards for the cause of that
    // save's failure.
    const WriteFailureWatch watch;
    const bool saved = m_currentPhoto->SaveDetails();
    // Done whether or not the save succeeded, as the item's title and keywords have changed in
    // memory either way.
    if (wxWindow* parent = GetParent())
        parent->Refresh();
    if (!saved)
        ShowMessageBox(wxString::Format(_("The details of %s could not be saved: %s."), m_currentPhoto->GetPath(),
                                        watch.DescribeCause(m_currentPhoto->GetPath())),
                       wxS("Message"), wxOK | wxCENTRE);
    else
        m_modified = false;
    return saved;
}

// Moves the list's selection back to the photo whose edits could not be saved, so that strip and
// form agree again. If that photo has left the list, the selection stays where it is.
void PhotoProperties::KeepShownPhoto()
{
    const int index = m_items->IndexOf(m_currentPhoto);
    if (index < 0)
        return;
    // Deselecting comes before selecting: if both are the same item, it ends up selected.
    if (ContentItem* chosen = m_items->GetItem(m_items->GetCurrent()))
        chosen->SetSelected(false);
    m_currentPhoto->SetSelected(true);
    m_items->SetCurrent(index);
    m_strip->ScrollToSelection();
    m_strip->Refresh();
}

void PhotoProperties::OnTextChanged(wxCommandEvent&)
{
    m_modified = true;
}

void PhotoProperties::OnModifyKeywords(wxCommandEvent&)
{
    DlgEditKeywords dialog(this, _("Manage keywords"), _("List of Keywords:"));
    dialog.SetKeywords(&m_keywords);
    // Setting the text sends a text event, and OnTextChanged then marks the form as modified;
    // without that, OK would close without saving the keywords.
    if (dialog.ShowModal() == wxID_OK)
        m_fields[ROW_KEYWORDS]->SetValue(JoinKeywords(m_keywords));
}

void PhotoProperties::OnOK(wxCommandEvent&)
{
    // A failed save keeps the window open with the edits still in it.
    if (m_modified && !SaveCurrentPhoto())
        return;
    Close();
}

// Drops only the edits to the photo now shown; those made to photos left earlier through the strip
// were saved at that moment.
void PhotoProperties::OnCancel(wxCommandEvent&)
{
    Close();
}

void PhotoProperties::OnCurrentPhotoChanged(wxCommandEvent&)
{
    // The save must come before ShowCurrentPhoto, which overwrites the fields, m_keywords and
    // m_currentPhoto. With nothing modified, no save is tried and the new photo is shown at once.
    if (m_modified && !SaveCurrentPhoto()) {
        KeepShownPhoto();
        return;
    }
    ShowCurrentPhoto();
}
