/*
 * Keeps a private list of songs and drives the base player from it. Starting a song goes from
 * PlayIndex to the base, which calls back when media plays, so the flag moves to that song and the
 * parent is told. When a song ends, StopAndRewind picks the next index, so code that really wants
 * silence calls the base's version.
 */
#include "views/MusicPlayer.h"

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "ui/TabStops.h"
#include "ui/VDSlider.h"

#include <wx/intl.h>

MusicPlayer::MusicPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    // A song starts as soon as its media reports loaded.
    m_autoPlay = true;
    Create(parent, id, pos, size, style, name);
    // Play and pause are the bar's own Space; its sliders take the arrows.
    ChainTabStops(this, {GetProgressSlider(), GetVolumeSlider()});
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem)
{
    AttachMedia(media, loadState, currentItem);
}

void MusicPlayer::SetPlayList(ContentList* list)
{
    // The flags must be cleared while the old list still exists, since reset destroys it.
    if (m_playList)
        m_playList->ClearPlaying();
    // The base's version is named because this class's own would move on to the next song.
    if (!list && m_playList)
        VDMediaPlayer::StopAndRewind();
    m_playList.reset(list ? list->Clone(false) : nullptr);
}

void MusicPlayer::PlayIndex(int index)
{
    if (index >= 0) {
        // This goes straight to the base, so the CanPlay check and its message in SetCurrentItem
        // are bypassed.
        VDMediaPlayer::SetCurrentItem(m_playList ? m_playList->GetItem(index) : nullptr);
        return;
    }
    SetCurrentItem(nullptr);
    if (m_playList)
        m_playList->ClearPlaying();
    m_playList.reset();
    VDMediaPlayer::StopAndRewind();
}

void MusicPlayer::RemoveItem(ContentItem* item)
{
    if (m_playList)
        m_playList->Remove(item);
}

void MusicPlayer::SetCurrentItem(ContentItem* item)
{
    if (!item) {
        if (m_playList)
            m_playList->SetCurrent(-1);
        VDMediaPlayer::SetCurrentItem(nullptr);
        return;
    }
    // An item without an owner skips the check and is handed on as it is.
    if (item->GetOwner() && !item->CanPlay()) {
        ShowMessageBox(_("Unable to play the current track"), wxS("Message"), wxOK);
        return;
    }
    VDMediaPlayer::SetCurrentItem(item);
}

void MusicPlayer::StopAndRewind()
{
    if (m_playList) {
        const int finished = m_playList->IndexOf(GetCurrentItem());
        if (finished >= 0) {
            // Songs that cannot play are skipped: with index 1 finished and 2 unplayable, 3
            // starts. A song no longer in the list gives no start point, so playback stops.
            for (int next = finished + 1; next < m_playList->GetCount(); ++next) {
                if (m_playList->GetItem(next)->CanPlay()) {
                    PlayIndex(next);
                    return;
                }
            }
        }
        // The player stays on the finished song, which no longer plays.
        m_playList->ClearPlaying();
        NotifyPlayingChanged();
    }
    VDMediaPlayer::StopAndRewind();
}

int MusicPlayer::GetItemDuration()
{
    const auto* song = dynamic_cast<const CISong*>(GetCurrentItem());
    return song ? song->GetDuration() : 0;
}

void MusicPlayer::OnMediaPlay()
{
    if (m_playList)
        m_playList->SetPlaying(GetCurrentItem());
    NotifyPlayingChanged();
}

void MusicPlayer::NotifyPlayingChanged()
{
    wxCommandEvent changed(wxEVT_SONG_PLAYING_CHANGED, GetId());
    changed.SetEventObject(this);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(changed);
}

bool MusicPlayer::BeforePlay()
{
    // True lets the base go on with the song held. Otherwise the start is made here or asked of
    // the parent, hence false; a current index of -1 starts song 0.
    if (m_playList) {
        if (GetCurrentItem())
            return true;
        const int current = m_playList->GetCurrent();
        PlayIndex(current < 0 ? 0 : current);
        return false;
    }
    wxCommandEvent request(wxEVT_PLAY_SONG, GetId());
    request.SetEventObject(this);
    request.SetInt(-1);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(request);
    return false;
}
