/*
 * Collects the settings of a slideshow and runs its player. The constructor either starts a
 * detached player and leaves the window unbuilt, or builds the controls and restores the saved
 * interval. OnPlay creates a SlideShowPlayer over m_items with this window as parent and event
 * sink; the player reports its end with wxEVT_SLIDESHOW_CLOSED, and OnPlayerClosed deletes it.
 * While m_player is set a show is running, and Play does nothing.
 */
#include "phototools/SlideShow.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/UserInterface.h"
#include "phototools/SlideShowPlayer.h"
#include "ui/CentreWhenShown.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxString SHOW_DIALOG_KEY = wxS("/Slideshow/ShowDlg");
const wxString INTERVAL_KEY = wxS("/Slideshow/Interval");
// The choice's entry at index n means n + 1 seconds. The names below, the range check on the saved
// value and the conversions in OnInterval and OnPlay all depend on this.
const int INTERVAL_COUNT = 7;
// In seconds, so the matching entry is at index 4.
const int DEFAULT_INTERVAL = 5;
// The detached show's pace.
const int DETACHED_SECONDS = 4;

// Kept untranslated; FillIntervals translates them at every fill, so a change of language needs
// only a refill.
const char* const INTERVAL_NAMES[INTERVAL_COUNT] = {"One Second",  "Two Seconds", "Three Seconds", "Four Seconds",
                                                    "Five Seconds", "Six Seconds", "Seven Seconds"};

} // namespace

wxBEGIN_EVENT_TABLE(SlideShow, PhotoWizardBase)
    EVT_CHOICE(SlideShow::ID_INTERVAL, SlideShow::OnInterval)
    EVT_BUTTON(SlideShow::ID_BROWSE, SlideShow::OnBrowse)
    EVT_BUTTON(SlideShow::ID_PLAY, SlideShow::OnPlay)
    EVT_BUTTON(wxID_CANCEL, SlideShow::OnCancel)
    EVT_COMMAND(wxID_ANY, wxEVT_SLIDESHOW_CLOSED, SlideShow::OnPlayerClosed)
wxEND_EVENT_TABLE()

SlideShow::SlideShow(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name)
{
    // Comes first because the test below already counts the items.
    SetItems(items, 1, false);
    bool showDialog = true;
    wxConfigBase::Get()->Read(SHOW_DIALOG_KEY, &showDialog, true);
    // With nothing to show the window is built even when the setting turns it off.
    if (!showDialog && m_items->GetCount() > 0) {
        // The detached player works on its own clone of the list, so it can outlive this object,
        // which the caller deletes as not created.
        SlideShowPlayer::StartDetached(*m_items, parent, DETACHED_SECONDS, wxString());
        return;
    }
    // The control pointers stay null from here on, which Retranslate has to allow for.
    if (!Create(parent, id, title, translatedTitle, position, size, style, name))
        return;
    BuildWindow();
    CentreWhenShown(this, wxBOTH);
    long interval = 0;
    // A saved 3 selects index 2, "Three Seconds". A missing value, or one outside 1 to 7, leaves
    // the default that BuildWindow selected. SetSelection sends no event, so nothing is written
    // back to the settings.
    if (wxConfigBase::Get()->Read(INTERVAL_KEY, &interval) && interval >= 1 && interval <= INTERVAL_COUNT)
        m_interval->SetSelection(static_cast<int>(interval) - 1);
    PushBitmapSizerHandlers(this);
}

void SlideShow::BuildWindow()
{
    const wxString dialogs = wxS("Dialogs");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    m_sizer->Add(outer, 1, wxEXPAND);

    auto* heading = new wxTrnspStaticText(this, 5105, wxS("Set Slideshow parameters"), _("Set Slideshow parameters"),
                                          wxS("DialogsTitle"), wxDefaultPosition, wxDefaultSize, 0,
                                          wxS("staticText"));
    outer->Add(heading, 0, wxLEFT, 20);

    auto* panel = new VDBitmapSizer(wxHORIZONTAL, this, wxS("PhotoWizard"));
    outer->Add(panel, 0, wxEXPAND | wxALL, 18);
    auto* grid = new wxFlexGridSizer(2, 2, 5, 5);
    panel->Add(grid, 1, wxEXPAND);

    grid->Add(new wxTrnspStaticText(this, 5105, wxS("Time for each photo"), _("Time for each photo"), dialogs), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_interval = new wxChoice(this, ID_INTERVAL, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                              wxS("choice"));
    FillIntervals();
    m_interval->SetSelection(DEFAULT_INTERVAL - 1);
    grid->Add(m_interval, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);

    grid->Add(new wxTrnspStaticText(this, 5105, wxS("Background music"), _("Background music"), dialogs), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxTOP, 5);
    auto* musicRow = new wxBoxSizer(wxHORIZONTAL);
    m_music = new wxTextCtrl(this, ID_MUSIC_TEXT, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                             wxDefaultValidator, wxS("text"));
    musicRow->Add(m_music, 1);
    m_browse = new XMLBitmapButton(this, ID_BROWSE, wxS("wiz_btn_body_half.png"), wxS("Browse"), _("Browse"), dialogs);
    musicRow->Add(m_browse, 0, wxLEFT, 5);
    grid->Add(musicRow, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);

    // An empty stretching space that takes the spare height and keeps the buttons at the bottom
    // edge.
    outer->Add(0, 0, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_play = new XMLBitmapButton(this, ID_PLAY, wxS("dlg_btn_bottom.png"), wxS("Play"), _("Play"), dialogs);
    m_cancel = new XMLBitmapButton(this, wxID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"), dialogs);
    buttons->Add(m_play, 0, wxRIGHT, 5);
    buttons->Add(m_cancel, 0, wxRIGHT, 5);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    SetDefaultButtons(ID_PLAY, wxID_CANCEL, true);
    Layout();
}

void SlideShow::FillIntervals()
{
    m_interval->Clear();
    for (const char* name : INTERVAL_NAMES)
        m_interval->Append(wxGetTranslation(name));
}

wxSize SlideShow::DoGetBestSize() const
{
    // Before the strip exists there is no row height to measure by, so the base class decides.
    if (!m_strip)
        return PhotoWizardBase::DoGetBestSize();
    // A row height of 101 gives 353.5, cut to 353.
    return wxSize(640, static_cast<int>(m_strip->GetRowHeight() * 3.5));
}

void SlideShow::Retranslate()
{
    PhotoWizardBase::Retranslate();
    if (!m_interval)
        return;
    // FillIntervals clears the choice and with it the selection. The index can be put back because
    // the order of the entries is the same in every language.
    const int selected = m_interval->GetSelection();
    FillIntervals();
    if (selected != wxNOT_FOUND)
        m_interval->SetSelection(selected);
    Refresh();
}

void SlideShow::AcceptMusicFile(const wxString& path)
{
    // A refused file leaves the music box as it was.
    if (GetAudioFileType(path) <= 0) {
        ShowMessageBox(_("Invalid music file"), _("Slide Show"), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // ChangeValue sets the text without sending a text event.
    m_music->ChangeValue(path);
}

void SlideShow::OnInterval(wxCommandEvent&)
{
    // Saved at each change, so the interval is remembered even when Play is never pressed.
    wxConfigBase::Get()->Write(INTERVAL_KEY, m_interval->GetSelection() + 1);
}

void SlideShow::OnBrowse(wxCommandEvent&)
{
    // The last filter offers every file, so the chosen one still has to pass AcceptMusicFile.
    wxFileDialog chooser(this, _("Select a file"), wxString(), wxString(),
                         wxS("MP3 files|*.mp3|WMA file|*.wma|WAV files|*.wav|All files|*.*"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (chooser.ShowModal() == wxID_OK)
        AcceptMusicFile(chooser.GetPath());
}

void SlideShow::OnPlay(wxCommandEvent&)
{
    if (!m_items || m_items->GetCount() == 0) {
        ShowMessageBox(_("There are no photos to display"), _("Slideshow"), wxOK | wxCENTRE, this);
        return;
    }
    // A second player would overwrite the pointer to the first, which OnPlayerClosed could then no
    // longer delete.
    if (m_player)
        return;
    const int selected = m_interval->GetSelection();
    const int seconds = selected == wxNOT_FOUND ? DEFAULT_INTERVAL : selected + 1;
    wxString music = m_music->GetValue();
    // The box can also be typed into. A path that does not exist gives a show without music
    // instead of an error.
    if (!music.empty() && !wxFileExists(music))
        music.clear();
    // The player borrows m_items without a copy, so the list must stay alive until the player is
    // deleted.
    m_player = new SlideShowPlayer(m_items, this, this, seconds, music);
}

void SlideShow::OnCancel(wxCommandEvent&)
{
    Close();
}

void SlideShow::OnPlayerClosed(wxCommandEvent&)
{
    // Several keys or clicks can each queue a closing event. The first deletes the player, and
    // later ones find the pointer null and stop here.
    if (!m_player)
        return;
    m_player->Hide();
    // Deleted directly: the event came through the queue, not from a call inside the player's own
    // handler.
    delete m_player;
    m_player = nullptr;
    Raise();
}
