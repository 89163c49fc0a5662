#pragma once
// The rip dialog: which tracks of the audio CD to rip (every one is checked
// when it opens) and the library playlist they go to, a new one by name or
// an existing one. It changes only the tracks' checks and, on OK, the
// caller's playlist name; the caller starts the rip (RunRipCD does it all).

#include "ui/VDDialogBase.h"

class ContentList;
class NodeAudioCD;
class RipCDGrid;
class XMLRadioButton;
class wxChoice;
class wxTextCtrl;

class DlgRipCD : public VDDialogBase
{
public:
    enum
    {
        ID_NEW_PLAYLIST = 900,
        ID_EXISTING_PLAYLIST = 901,
        ID_PLAYLIST_NAME = 902,
        ID_PLAYLIST_CHOICE = 903,
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_DIALOG = 6024
    };

    DlgRipCD() = default;
    // playlistName: proposed as the new playlist's name; the choice on OK.
    DlgRipCD(wxWindow* parent, ContentList* tracks, wxString* playlistName, wxWindowID id = ID_DIALOG,
             const wxString& title = wxString(), const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxSize(400, 300),
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                long style);

    ContentList* GetTracks() const { return m_tracks; }
    RipCDGrid* GetGrid() const { return m_grid; }
    // The disc of the tracks' node, so that the window of a removed CD can
    // be found.
    wxString GetDiscId() const { return m_discId; }

    // The rip command: refuses while the node rips or plays, else asks with
    // the dialog over the node's tracks and starts the rip on OK. True when
    // a rip started.
    static bool RunRipCD(wxWindow* parent, NodeAudioCD* node);

protected:
    wxSize DoGetBestSize() const override { return wxSize(600, 500); }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event) { event.Skip(); }

    ContentList* m_tracks = nullptr;
    RipCDGrid* m_grid = nullptr;
    XMLRadioButton* m_newPlaylist = nullptr;
    XMLRadioButton* m_existingPlaylist = nullptr;
    wxTextCtrl* m_nameField = nullptr;
    wxChoice* m_playlists = nullptr;
    wxString* m_playlistName = nullptr;
    wxString m_discId;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DlgRipCD);
    wxDECLARE_EVENT_TABLE();
};
