#pragma once
// A video envelope on the real engines in the player fixture's frame, with a
// list of clips the test fills; the engines stop before the envelope goes.

#include "core/ContentList.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/PlayerFixture.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/SingleVideoControl.h"
#include "views/ThumbnailVideoControl.h"
#include "views/VideoEnvelope.h"

#include <wx/event.h>
#include <wx/sizer.h>

namespace test {

class VideoEnvelopeFixture : public PlayerFixture
{
protected:
    VideoEnvelopeFixture() : m_list(&m_node)
    {
        UseSilentVLC();
        m_engines.Restore();
        m_list.SetOwnsItems(false);
        m_list.SetMediaType(ContentItem::MEDIA_VIDEO);
        // Away from the screen's corner, where an engine's own window goes.
        m_frame->SetSize(200, 150, 900, 700);
        m_envelope = new VideoEnvelope(m_owner, 6199, wxDefaultPosition, wxSize(880, 680));
        m_owner->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_owner->GetSizer()->Add(m_envelope, 1, wxEXPAND);
        m_frame->Layout();
    }
    ~VideoEnvelopeFixture() override
    {
        Media()->Stop();
        m_envelope->Destroy();
        PumpEventsOnce();
    }

    wxMultiMediaCtrl* Media() const { return m_envelope->GetMediaCtrl(); }
    ThumbnailVideoControl* Tiles() const { return m_envelope->GetThumbnailView(); }
    VideoPlayer* SinglePlayer() const { return m_envelope->GetSingleView()->GetPlayer(); }
    // A key pressed while the window has the keyboard.
    static void Key(wxWindow* window, int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }

    ContentList m_list;
    VideoEnvelope* m_envelope;
};

} // namespace test
