#pragma once
// The slideshow tool: the strip of the photos to show, the time each stays
// on screen (remembered as "/Slideshow/Interval"), an optional background
// music file, and Play, which runs the full-screen player over the tool's
// items while the window waits behind it. With "/Slideshow/ShowDlg" false
// the window is not built: a detached player starts at once over the items
// (4 seconds, no music) on the parent, and the object reports not created.
// GUI thread.

#include "phototools/PhotoWizardBase.h"

class SlideShowPlayer;
class XMLBitmapButton;
class wxChoice;
class wxTextCtrl;

class SlideShow : public PhotoWizardBase
{
public:
    enum
    {
        ID_INTERVAL = 10001,
        ID_MUSIC_TEXT = 10003,
        ID_BROWSE = 10004,
        ID_PLAY = 10007
    };

    SlideShow(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
              const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
              const wxString& name);

    void Retranslate() override;

    // The file chosen in the Browse dialog: audio files fill the music box,
    // anything else is refused with a message.
    void AcceptMusicFile(const wxString& path);

    SlideShowPlayer* GetPlayer() const { return m_player; }
    wxChoice* GetIntervalChoice() const { return m_interval; }
    wxTextCtrl* GetMusicText() const { return m_music; }

protected:
    // 640 wide, three and a half strip rows high.
    wxSize DoGetBestSize() const override;

private:
    void BuildWindow();
    void FillIntervals();

    void OnInterval(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPlayerClosed(wxCommandEvent& event);

    wxChoice* m_interval = nullptr;
    wxTextCtrl* m_music = nullptr;
    XMLBitmapButton* m_cancel = nullptr;
    XMLBitmapButton* m_play = nullptr;
    XMLBitmapButton* m_browse = nullptr;
    SlideShowPlayer* m_player = nullptr;

    wxDECLARE_EVENT_TABLE();
};
