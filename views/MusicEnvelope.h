#pragma once
// The content area of music: the songs of the selected node or playlist in
// one grid (the song list), above it a strip of groups (albums, genres or
// artists) in the group modes, below it the player. It owns the song
// commands of the music tools and menus: the view modes, play and pause,
// deleting, song properties, the tag-cleaning and search preferences, the
// column chooser, the burn-mode toggles of a blank disc and the search
// field. The tools shown follow the node (audio and blank discs). GUI
// thread; a lock keeps a refresh from running into a list switch.

#include "views/EnvelopeBase.h"

#include <wx/thread.h>

#include <map>
#include <memory>

class ContentItem;
class MusicDetailsControl;
class MusicPlayer;
class ThumbnailStrip;
class wxMultiMediaCtrl;
class wxPanel;

class MusicEnvelope : public EnvelopeBase
{
public:
    enum
    {
        ID_DETAILS_VIEW = 6499,
        ID_PLAYER = 1000,
        ID_MEDIA_CONTROL = 6140,
        ID_ALL_SONGS = 6178,
        ID_ALBUMS = 6179,
        ID_GENRES = 6180,
        ID_ARTISTS = 6181,
        ID_PLAY = 6249,
        ID_PAUSE = 6250,
        ID_DELETE = 6141,
        ID_PROPERTIES = 6157,
        ID_TAG_PREFERENCES = 6193,
        ID_SEARCH_PREFERENCES = 6133,
        ID_ARRANGE_COLUMNS = 6798,
        ID_BURN = 6115,
        ID_BURN_AUDIO = 6507,
        ID_BURN_DATA = 6508,
        ID_RIP = 6192,
        ID_CD_INFO = 6198,
        ID_TAG_CLEANING = 6188
    };
    enum ViewMode
    {
        MODE_ALL_SONGS = 0,
        MODE_GENRES = 1,
        MODE_ALBUMS = 2,
        MODE_ARTISTS = 3
    };

    // When the base cannot be created only the base part is built.
    MusicEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("MusicEnvelope"));
    ~MusicEnvelope() override;

    void SetContent(ContentList* list) override;
    void RefreshContent() override;
    void SetContentList(ContentList* list) override;
    void Activate() override;
    void Deactivate() override;
    bool UpdateMenus() override;
    // Also out of the groups, the node's list and the play list; a playing
    // song stops first.
    bool RemoveItem(ContentItem* item) override;
    // Also the player, when it plays or holds the node's songs.
    void ReleaseNode(const ZoltNode* node) override;

    // Shows the list in the grid without the base's refresh.
    void ShowList(ContentList* list);
    // Groups the shown songs by the mode's field into the strip and shows the
    // chosen (or first) group; false without a list or owner node.
    bool RebuildGroups();

    MusicDetailsControl* GetDetailsControl() const { return m_detailsControl; }
    MusicPlayer* GetPlayer() const { return m_player; }
    ThumbnailStrip* GetGroupStrip() const { return m_groupStrip; }
    ContentList* GetNodeList() const { return m_nodeList; }
    int GetViewMode() const { return m_viewMode; }
    const ContentItem* GetPlayingItem() const { return m_playingItem; }

private:
    void SetViewMode(int mode);
    void UpdateBurnModeTools();
    // The search field takes the focus again without its text being selected.
    void GiveFocusBackToSearchField();
    void LayoutToolbar(wxWindow* bar);
    void ShowTool(wxWindow* tool, bool show);
    void StopPlayback();
    // The playing song's drive or server went: the player stops and says so.
    void StopPlaybackOfGoneSource();

    void OnSize(wxSizeEvent& event);
    void OnViewModeCommand(wxCommandEvent& event);
    void OnPlayFromMenu(wxCommandEvent& event);
    void OnPauseFromMenu(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnProperties(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnArrangeColumns(wxCommandEvent& event);
    void OnBurnMode(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnPlaySong(wxCommandEvent& event);
    void OnSongPlayingChanged(wxCommandEvent& event);
    void OnStopPlayback(wxCommandEvent& event);
    void OnDeviceRemoved(wxCommandEvent& event);
    void OnTagsChanged(wxCommandEvent& event);
    void OnBurnToolsEnable(wxCommandEvent& event);
    void OnGroupChosen(wxCommandEvent& event);

    MusicDetailsControl* m_detailsControl = nullptr;
    MusicPlayer* m_player = nullptr;
    wxMultiMediaCtrl* m_mediaCtrl = nullptr;
    wxPanel* m_panel = nullptr;
    ThumbnailStrip* m_groupStrip = nullptr;
    std::unique_ptr<ContentList> m_groupItems;
    // Songs of each group by lower-cased name; the lists do not own them.
    std::map<wxString, std::unique_ptr<ContentList>> m_groups;
    ContentList* m_nodeList = nullptr;
    int m_viewMode = MODE_ALL_SONGS;
    wxString m_selectedGroupKey;
    wxString m_defaultGenreImage;
    wxString m_defaultAlbumImage;
    wxString m_defaultArtistImage;
    // Written by the player.
    ContentItem* m_playingItem = nullptr;
    int m_playerState = 0;
    wxCriticalSection m_listLock;

    wxWindow* m_propertiesTool = nullptr;
    wxWindow* m_modeTools[4] = {nullptr, nullptr, nullptr, nullptr};
    wxWindow* m_burnTool = nullptr;
    wxWindow* m_burnAudioTool = nullptr;
    wxWindow* m_burnDataTool = nullptr;
    wxWindow* m_ripTool = nullptr;
    wxWindow* m_cdInfoTool = nullptr;
    wxWindow* m_tagCleaningTool = nullptr;

    wxDECLARE_CLASS(MusicEnvelope);
    wxDECLARE_EVENT_TABLE();
};
