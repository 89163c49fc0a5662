/*
 * Hosts the video tag panel in a frame and turns button presses and lookup events into calls on
 * it. The panel does the work; the window adds the bottom buttons, the file dialogs and the order
 * of closing. A lookup cannot be ended at once, so a close or a new search requested meanwhile is
 * remembered in m_closePending or m_searchPending and carried out by OnLookupDone. m_closeCode
 * tells OnClose whether to go ahead and is passed to the parent at the end.
 */
#include "properties/VideoProperties.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/ProgramFolders.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "properties/VideoFingerprintManager.h"
#include "ui/DlgShowInfo.h"
#include "ui/CentreWhenShown.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>

// The two group ranges carry the row in the id: the handlers subtract the first id of the range,
// so ID_GROUP_COPY + 3 means row 3. The copy range ends just before ID_GROUP_DETAILS, and the two
// must not overlap.
wxBEGIN_EVENT_TABLE(VideoProperties, VDFrameBase)
    EVT_BUTTON(VideoProperties::ID_ADVANCED, VideoProperties::OnAdvanced)
    EVT_BUTTON(wxID_OK, VideoProperties::OnOK)
    EVT_BUTTON(wxID_CANCEL, VideoProperties::OnCancel)
    EVT_BUTTON(VideoProperties::ID_BACK, VideoProperties::OnBack)
    EVT_BUTTON(VideoFingerprintManager::ID_DELETE_COVER, VideoProperties::OnDeleteCover)
    EVT_BUTTON(VideoFingerprintManager::ID_SELECT_COVER, VideoProperties::OnSelectCover)
    EVT_COMMAND_RANGE(VideoFingerprintManager::ID_DIRECTORS_EXPAND, VideoFingerprintManager::ID_CHAPTERS_COLLAPSE,
                      wxEVT_BUTTON,
                      VideoProperties::OnToggleField)
    EVT_CLOSE(VideoProperties::OnClose)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_LOOKUP_DONE, VideoProperties::OnLookupDone)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_SEARCH_DONE, VideoProperties::OnSearchDone)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_MOVIE_DETAILS, VideoProperties::OnMovieDetails)
    EVT_COMMAND(wxID_ANY, wxEVT_VIDEO_RELEASE_DETAILS, VideoProperties::OnReleaseDetails)
    EVT_BUTTON(VideoFingerprintManager::ID_SEARCH, VideoProperties::OnSearch)
    EVT_BUTTON(VideoFingerprintManager::ID_COPY_TAGS, VideoProperties::OnCopyTags)
    EVT_BUTTON(VideoFingerprintManager::ID_PREVIOUS_RESULT, VideoProperties::OnPreviousResult)
    EVT_BUTTON(VideoFingerprintManager::ID_NEXT_RESULT, VideoProperties::OnNextResult)
    EVT_CHOICE(VideoFingerprintManager::ID_RESULT_CHOICE, VideoProperties::OnResultChosen)
    EVT_CHECKBOX(VideoFingerprintManager::ID_SHOW_ALL, VideoProperties::OnShowAllReleases)
    EVT_COMMAND_RANGE(VideoFingerprintManager::ID_GROUP_COPY, VideoFingerprintManager::ID_GROUP_DETAILS - 1,
                      wxEVT_BUTTON, VideoProperties::OnGroupCopy)
    EVT_COMMAND_RANGE(VideoFingerprintManager::ID_GROUP_DETAILS, VideoFingerprintManager::ID_GROUP_LAST,
                      wxEVT_BUTTON, VideoProperties::OnGroupDetails)
wxEND_EVENT_TABLE()

VideoProperties::VideoProperties(ContentList* items, wxWindow* parent, bool lookupMode, ProgressCallback* progress)
    : m_items(items), m_lookupMode(lookupMode)
{
    if (!Create(parent, ID_WINDOW, _("Video properties"), wxDefaultPosition, wxSize(640, 480),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                wxS("VideoProperties")))
        return;
    // Without a progress object from the caller the window keeps one of its own, so that
    // cancelling has a flag to set which the thread can see.
    if (!progress) {
        m_ownProgress = std::make_unique<ProgressCallback>();
        progress = m_ownProgress.get();
    }
    // The order matters: the panel must exist before CreateControls builds its controls, and those
    // must exist before SetItems is called.
    m_panel = new VideoFingerprintManager(this, items, lookupMode, progress);
    CreateControls();
    // Return belongs to the search field; Escape cancels.
    SetDefaultButtons(wxID_OK, wxID_CANCEL, false);
    m_panel->SetItems(items, false);
    Layout();
    SetMinSize(DoGetBestSize());
    SetSize(DoGetBestSize());
    PushBitmapSizerHandlers(this);
    CentreWhenShown(this, wxBOTH);
    SetFocus();
}

VideoProperties::~VideoProperties()
{
    // The panel's controls report their last focus change to the panel.
    DestroyChildren();
    // Deleted by hand in the body, so m_ownProgress, a member destroyed afterwards, outlives the
    // panel that uses it.
    delete m_panel;
}

// Lookup mode doubles the width, 900 instead of 450 pixels; the height is 500 either way.
wxSize VideoProperties::DoGetBestSize() const
{
    return wxSize(m_lookupMode ? 900 : 450, 500);
}

void VideoProperties::CreateControls()
{
    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, wxS("FingerprintDlg"));
    SetSizer(sizer, true);
    // The panel is given the outer sizer before its controls are created, and the button row is
    // added last so that it ends up below them.
    m_panel->SetOuterSizer(sizer);
    m_panel->CreateControls();
    m_panel->GetPanel()->Bind(wxEVT_SCROLLWIN_THUMBRELEASE, [this](wxScrollWinEvent& event) {
        m_panel->GetPanel()->Layout();
        m_panel->GetPanel()->Refresh(true);
        // Skip passes the event on, so the normal scroll handling still takes place.
        event.Skip();
    });

    const wxString dialogs = wxS("Dialogs");
    auto button = [&](int id, const wxString& caption) {
        return new XMLBitmapButton(this, id, wxS("dlg_btn_bottom.png"), caption, wxGetTranslation(caption), dialogs);
    };
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(button(ID_ADVANCED, wxS("Advanced...")), 0, wxLEFT, 5);
    row->Add(5, 5, 1);
    m_backButton = button(ID_BACK, wxS("Back"));
    // Hidden until OnGroupDetails opens a result, since there is no list to go back to before
    // that.
    m_backButton->Hide();
    row->Add(m_backButton, 0, wxRIGHT, 5);
    row->Add(button(wxID_OK, wxS("OK")), 0, wxRIGHT, 5);
    row->Add(button(wxID_CANCEL, wxS("Cancel")), 0, wxRIGHT, 5);
    sizer->Add(row, 0, wxEXPAND | wxTOP, 15);
    sizer->Layout();
}

wxString VideoProperties::GetFileDetailsText() const
{
    wxArrayString lines;
    m_panel->GetFileDetails(lines);
    wxString text;
    for (const wxString& line : lines)
        text += line + wxS("\n");
    return text;
}

void VideoProperties::OnAdvanced(wxCommandEvent& event)
{
    DlgShowInfo dialog(_("Advanced video properties"), _("File details"), GetFileDetailsText(), this);
    dialog.ShowModal();
}

// The tags are saved before the parent is told and before closing begins. The event is queued, so
// the parent handles it later, and the owner of the item list travels along as client data.
void VideoProperties::OnOK(wxCommandEvent& event)
{
    m_panel->SaveTags(true);
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent updated(wxEVT_CONTENT_LIST_UPDATED, wxID_ANY);
        updated.SetInt(ContentItem::MEDIA_VIDEO);
        updated.SetClientData(m_items ? m_items->GetOwner() : nullptr);
        wxPostEvent(parent, updated);
    }
    CloseAfterLookup();
}

void VideoProperties::OnCancel(wxCommandEvent& event)
{
    CloseAfterLookup();
}

// Cancelling just asks, so while the thread is still running the close is left to OnLookupDone.
// Otherwise the code 0 takes OnClose past both of its vetoes.
void VideoProperties::CloseAfterLookup()
{
    m_panel->CancelLookup();
    if (m_panel->IsLookupRunning()) {
        m_closePending = true;
        return;
    }
    m_closeCode = 0;
    Close();
}

void VideoProperties::OnBack(wxCommandEvent& event)
{
    m_backButton->Hide();
    m_panel->GoBack();
    Layout();
    Refresh();
    SetFocus();
}

void VideoProperties::OnSelectCover(wxCommandEvent& event)
{
    wxFileDialog dialog(this, _("Select a new cover"), GetMyVideosFolder(), wxString(),
                        _("JPG Files (*.jpg)|*.jpg|All files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_OK)
        SelectCoverFile(dialog.GetPath());
}

// The dialog also offers "All files", so the choice can be something other than a picture; a
// negative type is refused before the panel sees the path.
void VideoProperties::SelectCoverFile(const wxString& path)
{
    if (GetPhotoFileType(path) < 0) {
        ShowMessageBox(_("Invalid picture format"), _("Message"), wxOK | wxCENTRE, this);
        return;
    }
    m_panel->SetCover(path, true);
}

void VideoProperties::OnDeleteCover(wxCommandEvent& event)
{
    m_panel->DeleteCover();
}

void VideoProperties::OnToggleField(wxCommandEvent& event)
{
    m_panel->ToggleField(event.GetId());
}

// The lookup is finished off first, because Search asks IsLookupRunning and would otherwise take
// the old lookup for a live one. A pending close goes before a pending search, which would start a
// new thread for a closing window.
void VideoProperties::OnLookupDone(wxCommandEvent& event)
{
    SetFocus();
    m_panel->OnLookupFinished();
    if (m_closePending) {
        m_closeCode = 0;
        Close();
        return;
    }
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable();
    if (m_searchPending) {
        // The wait indicator and the flag are cleared before the search is repeated; it reads the
        // title from the visible field again.
        m_searchWait.reset();
        m_searchPending = false;
        m_panel->Search();
        return;
    }
    // -1 with an empty title refreshes whole lists. Both are reported, but just the one on display
    // redraws its rows; the other updates its stored progress.
    m_panel->OnResultsArrived(-1, true, wxString());
    m_panel->OnResultsArrived(-1, false, wxString());
}

// Search returns false when it had to cancel an earlier lookup, and the request then waits for
// OnLookupDone. Further presses during that wait are ignored by the first test.
void VideoProperties::OnSearch(wxCommandEvent& event)
{
    if (m_searchPending || m_panel->Search())
        return;
    m_searchPending = true;
    m_searchWait = std::make_unique<BusyScope>();
}

void VideoProperties::OnSearchDone(wxCommandEvent& event)
{
    Freeze();
    // The problem text has to be set before ShowResults, which may lead to ShowNoResults, where it
    // decides between the search hint and the explanation.
    m_panel->SetSearchProblem(event.GetString());
    m_panel->ShowResults(event.GetInt() == 1 ? 1 : 0);
    Thaw();
}

void VideoProperties::OnMovieDetails(wxCommandEvent& event)
{
    m_panel->OnResultsArrived(event.GetInt(), false, event.GetString());
}

void VideoProperties::OnReleaseDetails(wxCommandEvent& event)
{
    m_panel->OnResultsArrived(event.GetInt(), true, event.GetString());
}

void VideoProperties::OnCopyTags(wxCommandEvent& event)
{
    m_panel->CopyAllTags();
    SetFocus();
}

void VideoProperties::OnGroupCopy(wxCommandEvent& event)
{
    m_panel->CopyResultTags(event.GetId() - VideoFingerprintManager::ID_GROUP_COPY);
    SetFocus();
}

void VideoProperties::OnGroupDetails(wxCommandEvent& event)
{
    m_panel->OpenResultDetails(event.GetId() - VideoFingerprintManager::ID_GROUP_DETAILS);
    m_backButton->Show();
    Layout();
    Refresh();
    SetFocus();
}

void VideoProperties::OnPreviousResult(wxCommandEvent& event)
{
    m_panel->ShowPreviousResult();
}

void VideoProperties::OnNextResult(wxCommandEvent& event)
{
    m_panel->ShowNextResult();
}

void VideoProperties::OnResultChosen(wxCommandEvent& event)
{
    m_panel->OnResultChosen();
}

// The inner block ends the busy state before the focus is moved.
void VideoProperties::OnShowAllReleases(wxCommandEvent& event)
{
    {
        BusyScope busy;
        m_panel->ShowAllReleases(event.IsChecked());
    }
    SetFocus();
}

// With code -1 in lookup mode, a running lookup is cancelled, the close is vetoed and the code
// becomes 2, which vetoes further attempts. OnLookupDone later sets 0 and calls Close again, and
// that call gets through to Destroy.
void VideoProperties::OnClose(wxCloseEvent& event)
{
    if (m_closeCode == 2) {
        event.Veto();
        return;
    }
    if (m_closeCode == -1 && m_lookupMode && m_panel && m_panel->IsLookupRunning()) {
        m_panel->CancelLookup();
        m_closePending = true;
        m_closeCode = 2;
        event.Veto();
        return;
    }
    // Posted to the parent's queue and not to this window's, so the event is still delivered after
    // this window is gone.
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent changed(wxEVT_ITEM_TAGS_CHANGED, 0);
        changed.SetInt(m_closeCode);
        wxPostEvent(parent, changed);
    }
    Destroy();
}
