#pragma once
// The player bar under the song list: plays a private copy of one of the
// envelope's lists song after song, flags the song playing (the flag lives on
// the shared items, so the envelope's grid shows it) and tells its parent
// which song plays. The media control and the two cells are the envelope's.
// Tab goes from the bar on to its progress and volume sliders. GUI thread.

#include "ui/VDMediaPlayer.h"

#include <memory>

class ContentList;

class MusicPlayer : public VDMediaPlayer
{
public:
    MusicPlayer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("MusicPlayer"));
    ~MusicPlayer() override;

    // The envelope's media control and its load-state and current-item cells.
    void Attach(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem);

    // Replaces the play list by a copy of list (its order and current index);
    // null drops it, stopping and rewinding. Playing flags of the old list
    // are cleared.
    void SetPlayList(ContentList* list);
    ContentList* GetPlayList() const { return m_playList.get(); }
    // Plays the play list's song at that index; a negative index stops,
    // clears every playing flag and drops the play list.
    void PlayIndex(int index);
    // Takes a deleted song off the play list.
    void RemoveItem(ContentItem* item);
    // The play tool's click on the song held: paused it goes on, ended or
    // given up on it plays from its start.
    void Play() { PostClick(ID_PLAY); }

    // A song its node cannot open is refused with a message.
    void SetCurrentItem(ContentItem* item) override;
    // The end of a song: the next song that can play, else stop and rewind,
    // staying on the finished song with no song flagged playing.
    void StopAndRewind() override;

protected:
    int GetItemDuration() override;
    void OnMediaPlay() override;
    bool BeforePlay() override;

private:
    // Tells the parent (the envelope) that the playing flags changed.
    void NotifyPlayingChanged();

    std::unique_ptr<ContentList> m_playList;
};
