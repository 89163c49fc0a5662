#pragma once
// The "Audio CD Info" window: the album title, artist, genre and year of an
// audio CD and the title, artists and composers of each track, shown from
// what the node knows, asked of the recognition service again on "Reset
// Info", and on "OK" stored in the unknown-CD tables, given to the node and
// its songs and submitted to the service. GUI thread.

#include "ui/VDFrameBase.h"

#include <memory>

class CDAlbumInfo;
class DBCDUnknown;
class DBUnknownCDSongs;
class LibraryDatabase;
class NodeAudioCD;
class wxComboBox;
class wxScrolledWindow;
class wxTextCtrl;

class DlgSubmitAlbum : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 10001,
        ID_ALBUM = 10007,
        ID_YEAR = 10008,
        ID_ARTIST = 10009,
        ID_GENRE = 10011,
        ID_TRACKS = 10012,
        ID_RESET_INFO = 10019,
        ID_EXPAND = 10100,
        ID_COLLAPSE = 10200,
        ID_TRACK_LABEL = 10300,
        ID_TITLE = 10600,
        ID_TRACK_ARTIST = 10700,
        ID_TRACK_COMPOSER = 10800,
        ID_DETAILS = 10900,
        ID_OK = 5100,
        ID_CANCEL = 5101
    };

    DlgSubmitAlbum(wxWindow* parent, NodeAudioCD* node, wxWindowID id = ID_WINDOW,
                   const wxString& title = wxString(), const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxSize(430, 500),
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxFRAME_TOOL_WINDOW |
                                wxFRAME_FLOAT_ON_PARENT);
    ~DlgSubmitAlbum() override;

    // The main window's way in: the open "Audio CD Info" window gets the
    // focus, else one is made for the node and shown.
    static DlgSubmitAlbum* ShowForNode(wxWindow* parent, NodeAudioCD* node);

    // The disc the window edits, so that the window of a removed CD can be
    // found.
    const wxString& GetDiscId() const { return m_discId; }

    // Fills the fields from the album; defaults ("unknown", "0000 00 00",
    // "TrackNN") are not written.
    void ShowAlbumInfo(const CDAlbumInfo& album);
    // Opens or closes the details of track i, its title field focused when
    // asked.
    void ShowTrackDetails(int track, bool show, bool focus);

private:
    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                long style);
    void CreateControls();
    // Sets a field of the track list (skipped when missing).
    void SetTrackField(int id, const wxString& text);
    wxString GetTrackField(int id) const;

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnResetInfo(wxCommandEvent& event);
    void OnAlbumArtistChanged(wxCommandEvent& event);
    void OnLanguageChanged(wxCommandEvent& event);
    void OnExpandTrack(wxCommandEvent& event);
    void OnCollapseTrack(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event) { event.Skip(); }

    bool m_albumRowExists = false;
    wxString m_discId;
    int m_trackCount = 0;
    LibraryDatabase* m_library = nullptr;
    std::unique_ptr<DBCDUnknown> m_albums;
    std::unique_ptr<DBUnknownCDSongs> m_tracks;
    NodeAudioCD* m_node;
    wxTextCtrl* m_albumField = nullptr;
    wxTextCtrl* m_artistField = nullptr;
    wxTextCtrl* m_yearField = nullptr;
    wxComboBox* m_genreField = nullptr;
    wxScrolledWindow* m_trackList = nullptr;

    wxDECLARE_EVENT_TABLE();
};
