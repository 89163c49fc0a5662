#pragma once
// The properties windows over a real library: copies of the fixture songs
// and clips in the media folder, added to a library node, a skin with the
// windows' containers and the movie search row, and what ffprobe and
// xmllint read back from the files.

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "tests/phototools/PhotoToolFixture.h"

#include <wx/app.h>
#include <wx/weakref.h>

namespace test {

const char* const PROPERTIES_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <FingerprintLeft>
    <BackgroundColor Red="255" Green="255" Blue="255"/>
  </FingerprintLeft>
  <FingerprintRight>
    <BackgroundColor Red="230" Green="236" Blue="245"/>
    <ButtonGraphics Apply="apply.png" ApplyAll="apply_all.png"/>
  </FingerprintRight>
  <VideoFingerprint>
    <Search Type="SEARCHGROUP" Margin="10" Frame="SearchField" Container="SearchField" TextID="196"
            TextWidth="200" CancelBtnID="198" CancelGraphic="clear.png"/>
  </VideoFingerprint>
</Skin>
)";

class PropertiesFixture : public PhotoToolFixture
{
protected:
    void SetUp() override
    {
        PhotoToolFixture::SetUp();
        ASSERT_TRUE(LoadSkin(PROPERTIES_SKIN));
        for (const char* name : {"apply.png", "apply_all.png", "btn_changecover_small.png", "dlg_btn_bottom.png"})
            WritePicture(name, 80, 24, *wxLIGHT_GREY);
        WritePicture(wxS("blank_dlg_album.png"), 64, 64, *wxBLUE);
        WritePicture(wxS("blank_dlg_cover.png"), 92, 120, *wxBLUE);
    }

    // A copy of the fixture named name in the media folder (or its folder
    // sub), added to the library; its path.
    wxString AddSong(const wxString& name, const wxString& fixture = wxS("song_id3v23.mp3"),
                     const wxString& sub = wxString())
    {
        wxString folder = m_media.Path();
        if (!sub.empty()) {
            folder = m_media.File(sub);
            wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        }
        const wxString path = wxFileName(folder, name).GetFullPath();
        EXPECT_TRUE(wxCopyFile(FixturePath(fixture), path));
        EXPECT_TRUE(Library()->AddSongFile(path)) << path;
        return path;
    }

    wxString AddVideo(const wxString& name, const wxString& fixture = wxS("video.avi"))
    {
        const wxString path = m_media.File(name);
        EXPECT_TRUE(wxCopyFile(FixturePath(fixture), path));
        EXPECT_TRUE(Library()->AddVideoFile(path)) << path;
        return path;
    }

    // The library's songs (or videos) in the order added, the first current
    // and, with all, every one selected.
    ContentList* Items(int mediaType, bool all = false)
    {
        ContentList* items = Library()->GetContentList(mediaType);
        items->SetCurrent(0);
        items->SetAllSelected(all);
        return items;
    }

    CISong* Song(const wxString& path) { return dynamic_cast<CISong*>(Items(3)->FindByPath(path)); }

    static wxString Probe(const wxString& path, const wxString& tag)
    {
        return CaptureShell(wxS("ffprobe -v error -show_entries format_tags=") + tag +
                            wxS(" -of default=nw=1:nk=1 ") + ShellQuote(path));
    }
};

// A fixture of one properties window of type Window that the test opens.
template <class Window>
class PropertiesWindowFixture : public PropertiesFixture
{
protected:
    // Deletes the window when it is still open.
    void DeleteWindow()
    {
        if (m_window)
            delete m_window.get();
    }

    // A click on the window's button id.
    void Press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_window);
        m_window->GetEventHandler()->ProcessEvent(click);
    }

    // Whether the window, closed or destroyed, went in idle time within
    // the milliseconds.
    bool WindowGone(int milliseconds)
    {
        return PumpUntil(
            [this] {
                wxTheApp->ProcessIdle();
                return !m_window;
            },
            milliseconds);
    }

    wxWeakRef<Window> m_window;
};

} // namespace test
