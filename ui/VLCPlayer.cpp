/*
 * Wraps a libvlc media player whose creation is put off until something is loaded. Load and
 * LoadLocation go through Start, which makes the player and hands it the window, volume and
 * callbacks kept so far; SetMedia then gives it the media, and Play has to follow. The setters
 * look at m_started to choose between keeping a value and calling libvlc, while playback calls and
 * readings test m_player. Results that are checked pass through Report, which feeds the error hook
 * and clears libvlc's message.
 */
#include "ui/VLCPlayer.h"

#include "ui/VLCInstance.h"

#include <vlc/vlc.h>

VLCPlayer::VLCPlayer() = default;

bool VLCPlayer::Start()
{
    if (m_started)
        return m_player != nullptr;
    // Set before the attempt, so a failed start is not tried again. AttachEvent below also relies
    // on it to go to libvlc instead of the waiting list.
    m_started = true;
    m_instance = VLCInstance::Get();
    if (m_instance)
        m_player = libvlc_media_player_new(m_instance);
    if (m_player) {
        m_events = libvlc_media_player_event_manager(m_player);
        // The picture's window is ours: its clicks and keys reach the
        // program, not libvlc.
        libvlc_video_set_key_input(m_player, 0);
        libvlc_video_set_mouse_input(m_player, 0);
        if (m_window)
            libvlc_media_player_set_xwindow(m_player, static_cast<uint32_t>(m_window));
        if (m_volume >= 0)
            libvlc_audio_set_volume(m_player, m_volume);
        std::vector<Attachment> attachments;
        // AttachEvent appends to m_attachments for each callback libvlc accepts, so the loop walks
        // a swapped-out list; appending to the list being walked would invalidate its iterators.
        attachments.swap(m_attachments);
        for (const Attachment& attachment : attachments)
            AttachEvent(attachment.callback, attachment.eventType, attachment.userData);
        // Registration lets a later loss of sound reach this player; the check after it covers a
        // loss that was already announced.
        VLCInstance::AddPlayer(this);
        if (VLCInstance::IsWithoutSound())
            PlayWithoutSound();
    }
    // Drops a message left by the start, which Report could otherwise hand to the hook for a
    // later, unrelated failure.
    libvlc_clearerr();
    return m_player != nullptr;
}

VLCPlayer::~VLCPlayer()
{
    if (!m_player)
        return;
    VLCInstance::RemovePlayer(this);
    // libvlc runs callbacks under the lock that detaching takes, so none is
    // running or can start once this loop is done.
    for (const Attachment& attachment : m_attachments)
        libvlc_event_detach(m_events, static_cast<libvlc_event_type_t>(attachment.eventType), attachment.callback,
                            attachment.userData);
    libvlc_media_player_release(m_player);
}

bool VLCPlayer::Report(bool ok) const
{
    // Not every failure leaves a message.
    const char* message = ok ? nullptr : libvlc_errmsg();
    if (message && m_errorHook)
        m_errorHook(message);
    // Must follow the hook, because clearing ends the life of the message text.
    libvlc_clearerr();
    return ok;
}

bool VLCPlayer::SetWindow(unsigned long xwindow)
{
    m_window = xwindow;
    if (m_player)
        libvlc_media_player_set_xwindow(m_player, static_cast<uint32_t>(xwindow));
    return !m_started || m_player;
}

bool VLCPlayer::AttachEvent(EventCallback callback, int eventType, void* userData)
{
    if (!m_started) {
        m_attachments.push_back({eventType, callback, userData});
        return true;
    }
    if (!m_events)
        return false;
    if (!Report(libvlc_event_attach(m_events, static_cast<libvlc_event_type_t>(eventType), callback, userData) == 0))
        return false;
    // Recorded after success, so the destructor detaches just what libvlc holds.
    m_attachments.push_back({eventType, callback, userData});
    return true;
}

// Takes over the caller's reference to the media. m_player must exist, which the callers ensure by
// running Start first.
bool VLCPlayer::SetMedia(libvlc_media_t* media, const std::vector<std::string>& options)
{
    if (!Report(media != nullptr))
        return false;
    for (const std::string& option : options)
        libvlc_media_add_option(media, option.c_str());
    libvlc_media_player_set_media(m_player, media);
    // The player holds its own reference by now.
    libvlc_media_release(media);
    return true;
}

bool VLCPlayer::Load(const char* path, const std::vector<std::string>& options)
{
    return Start() && SetMedia(libvlc_media_new_path(m_instance, path), options);
}

bool VLCPlayer::LoadLocation(const char* location)
{
    return Start() && SetMedia(libvlc_media_new_location(m_instance, location));
}

bool VLCPlayer::Play()
{
    if (!m_player)
        return false;
    // An ended (or failed) media keeps its finished input, and play alone
    // would leave it there: stopping first plays it over from the start.
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    if (state == libvlc_Ended || state == libvlc_Error)
        libvlc_media_player_stop(m_player);
    return Report(libvlc_media_player_play(m_player) == 0);
}

bool VLCPlayer::Pause()
{
    if (!m_player || libvlc_media_player_get_state(m_player) == libvlc_Paused)
        return false;
    libvlc_media_player_set_pause(m_player, 1);
    return true;
}

bool VLCPlayer::Stop()
{
    if (!m_player)
        return false;
    libvlc_media_player_stop(m_player);
    return true;
}

// Turns a negative reading into 0 after reporting it: a length of -1 reaches the hook if libvlc
// left a message, and the caller gets 0.
template <typename Value>
Value VLCPlayer::Read(Value (*get)(libvlc_media_player_t*)) const
{
    if (!m_player)
        return 0;
    const Value value = get(m_player);
    return Report(value >= 0) ? value : 0;
}

int64_t VLCPlayer::GetLength() const
{
    return Read(&libvlc_media_player_get_length);
}

int64_t VLCPlayer::GetTime() const
{
    return Read(&libvlc_media_player_get_time);
}

bool VLCPlayer::SetTime(int64_t milliseconds)
{
    if (!m_player)
        return false;
    libvlc_media_player_set_time(m_player, milliseconds);
    return true;
}

int VLCPlayer::GetState() const
{
    return m_player ? libvlc_media_player_get_state(m_player) : libvlc_Stopped;
}

bool VLCPlayer::GetVideoSize(unsigned* width, unsigned* height) const
{
    *width = *height = 0;
    return m_player && Report(libvlc_video_get_size(m_player, 0, width, height) == 0);
}

int VLCPlayer::GetVideoWidth() const
{
    // Left unset here because GetVideoSize zeroes both before anything can fail.
    unsigned width, height;
    return GetVideoSize(&width, &height) ? static_cast<int>(width) : 0;
}

int VLCPlayer::GetVideoHeight() const
{
    unsigned width, height;
    return GetVideoSize(&width, &height) ? static_cast<int>(height) : 0;
}

int VLCPlayer::GetVolume() const
{
    if (m_started)
        return Read(&libvlc_audio_get_volume);
    return m_volume >= 0 ? m_volume : 100;
}

bool VLCPlayer::SetVolume(int volume)
{
    if (!m_started) {
        // Negative values are refused since -1 marks that no volume was given. After
        // SetVolume(60), GetVolume answers 60 and Start passes 60 on.
        if (volume < 0)
            return false;
        m_volume = volume;
        return true;
    }
    return m_player && Report(libvlc_audio_set_volume(m_player, volume) == 0);
}

void VLCPlayer::PlayWithoutSound()
{
    // libvlc's silent output, which takes the sound and plays on.
    if (m_player)
        libvlc_audio_output_set(m_player, "adummy");
}
