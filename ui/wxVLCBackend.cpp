/*
 * Connects the toolkit's media control to a libvlc player. CreateControl must run first: it makes
 * the window, the player, the event hooks and the video surface, and until then the calls fail or
 * return zero or stopped. Commands go straight to the player, while its state changes come back
 * through OnVLCEvent as queued toolkit events.
 */
#include "ui/wxVLCBackend.h"

#include "platform/AnsiFilePath.h"
#include "platform/X11VideoSurface.h"
#include "ui/VLCPlayer.h"

#include <wx/log.h>

#include <vlc/vlc.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxVLCBackend, wxMediaBackendCommonBase);

namespace {

const wxString NO_VLC_SUFFIX = wxS("_NoVLC");
const wxString NO_CREATE_SUFFIX = wxS("_NoCreate");

// What the owner hears of libvlc. A playback that fails ends with
// end-reached too.
const libvlc_event_type_t PLAYER_EVENTS[] = {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPaused,
                                             libvlc_MediaPlayerStopped, libvlc_MediaPlayerEndReached};

} // namespace

wxVLCBackend::wxVLCBackend()
{
    // A base class member, so it cannot be set in an initialiser list.
    m_ctrl = nullptr;
}

// Defaulted here because the header only forward-declares the player and the surface, and
// unique_ptr needs the full types to delete them.
wxVLCBackend::~wxVLCBackend() = default;

bool wxVLCBackend::CreateControl(wxControl* control, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (name.EndsWith(NO_VLC_SUFFIX))
        return false;
    // The caller's border bits are cleared and replaced by no border. The qualified call makes
    // only the plain control window, not another media control.
    if (!name.EndsWith(NO_CREATE_SUFFIX) &&
        !control->wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, validator,
                                    name))
        return false;
    m_ctrl = wxStaticCast(control, wxMediaCtrl);
    m_player = std::make_unique<VLCPlayer>();
    // The static callback gets this object as its user data. A failed attachment ends the loop but
    // not the creation.
    for (libvlc_event_type_t type : PLAYER_EVENTS)
        if (!m_player->AttachEvent(&wxVLCBackend::OnVLCEvent, type, this))
            break;
    m_player->SetErrorHook(&wxVLCBackend::LogVLCError);
    // libvlc keeps the window it started drawing into until the media
    // stops, so it gets one that outlives the control's own X windows.
    m_surface = std::make_unique<platform::X11VideoSurface>(m_ctrl);
    m_player->SetWindow(m_surface->GetId());
    return true;
}

void wxVLCBackend::LogVLCError(const char* message)
{
    wxLogDebug("%s", wxString::FromUTF8(message));
}

void wxVLCBackend::OnVLCEvent(const libvlc_event_t* event, void* backend)
{
    // libvlc's thread: queueing is all that is safe here.
    auto* self = static_cast<wxVLCBackend*>(backend);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        self->QueuePlayEvent();
        break;
    case libvlc_MediaPlayerPaused:
        self->QueuePauseEvent();
        break;
    case libvlc_MediaPlayerStopped:
        self->QueueStopEvent();
        break;
    case libvlc_MediaPlayerEndReached:
        self->QueueFinishEvent();
        break;
    default:
        break;
    }
}

bool wxVLCBackend::Loaded(bool ok)
{
    // Queues the loaded event on which the owner starts playback; a failed load sends none.
    if (ok)
        NotifyMovieLoaded();
    return ok;
}

bool wxVLCBackend::Load(const wxString& fileName)
{
    if (fileName.empty() || !m_player)
        return false;
    // The temporary path object lives until the whole expression ends, so the name stays valid
    // during the load.
    return Loaded(m_player->Load(AnsiFilePath(fileName).GetName()));
}

bool wxVLCBackend::Load(const wxURI& location)
{
    if (!m_player)
        return false;
    return Loaded(m_player->LoadLocation(location.BuildURI().utf8_str()));
}

bool wxVLCBackend::Load(const wxURI& location, const wxURI&)
{
    return Load(location);
}

bool wxVLCBackend::Play()
{
    // The player is null until CreateControl has made it, hence the test here and in the calls
    // below.
    return m_player && m_player->Play();
}

bool wxVLCBackend::Pause()
{
    return m_player && m_player->Pause();
}

bool wxVLCBackend::Stop()
{
    return m_player && m_player->Stop();
}

bool wxVLCBackend::SetPosition(wxLongLong where)
{
    // The toolkit and libvlc both count in milliseconds, so times pass unconverted.
    return m_player && m_player->SetTime(where.GetValue());
}

wxLongLong wxVLCBackend::GetPosition()
{
    return m_player ? m_player->GetTime() : 0;
}

wxLongLong wxVLCBackend::GetDuration()
{
    return m_player ? m_player->GetLength() : 0;
}

wxSize wxVLCBackend::GetVideoSize() const
{
    return m_player ? wxSize(m_player->GetVideoWidth(), m_player->GetVideoHeight()) : wxSize(0, 0);
}

wxMediaState wxVLCBackend::MediaStateOf(int vlcState)
{
    switch (vlcState) {
    case libvlc_Playing:
        return wxMEDIASTATE_PLAYING;
    case libvlc_Paused:
        return wxMEDIASTATE_PAUSED;
    default:
        return wxMEDIASTATE_STOPPED;
    }
}

wxMediaState wxVLCBackend::GetState()
{
    // Without a player the state is taken as libvlc's stopped, which maps to the toolkit's
    // stopped.
    return MediaStateOf(m_player ? m_player->GetState() : libvlc_Stopped);
}

double wxVLCBackend::GetVolume()
{
    return m_player ? m_player->GetVolume() / 100.0 : 0.0;
}

bool wxVLCBackend::SetVolume(double volume)
{
    // The cast cuts the fraction off: 0.5 becomes 50 and 0.755 becomes 75.
    return m_player && m_player->SetVolume(static_cast<int>(volume * 100));
}
