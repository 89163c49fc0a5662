#pragma once
// The song list, the music envelope's only view: one row per song with the
// columns stored for the kind of the list's node. Switching to a list of
// another node reads that node kind's columns again. Enter or a double click
// plays the song (wxEVT_PLAY_SONG to the envelope, once the click is handled).
// GUI thread.

#include "views/DetailsGridView.h"

class MusicDetailsControl : public DetailsGridView
{
public:
    MusicDetailsControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                        const wxString& name = wxS("MusicDetailsControl"));

    void Refresh() override;
    bool UpdateMenus() override;
    void ActivateRow(int row) override;

    // Leads the status text of a named list (the envelope's group).
    void SetStatusPrefix(const wxString& prefix) { m_statusPrefix = prefix; }
    void UpdateStatusText();

private:
    void OnThumbnailsLoaded(wxCommandEvent& event);
    void OnTransferFinished(wxCommandEvent& event);

    wxString m_statusPrefix;

    wxDECLARE_CLASS(MusicDetailsControl);
};
