#pragma once
// One libvlc media player on the shared VLCInstance. Every operation runs on
// the GUI thread; libvlc calls the attached event callback on its own threads.
// After a failed libvlc call that left a message, the error hook, when set,
// receives it. libvlc (its instance, plug-ins and sound output) starts with
// the first media loaded, not with the player: a start that plays nothing
// pays nothing for it. The window, the callbacks and the volume given before
// are kept and handed over then. Before that, and when libvlc could not make
// the instance or the player, no call reaches libvlc: operations answer
// false, 0 or libvlc's stopped state.

#include <cstdint>
#include <string>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_manager_t;
struct libvlc_event_t;

class VLCPlayer
{
public:
    typedef void (*ErrorHook)(const char* message);
    typedef void (*EventCallback)(const libvlc_event_t* event, void* userData);

    VLCPlayer();
    ~VLCPlayer();
    VLCPlayer(const VLCPlayer&) = delete;
    VLCPlayer& operator=(const VLCPlayer&) = delete;

    // Null until the first media was loaded.
    libvlc_instance_t* GetInstance() const { return m_instance; }

    // Video goes into this X window; 0 takes it back.
    bool SetWindow(unsigned long xwindow);
    // Callbacks stay attached until the player dies.
    bool AttachEvent(EventCallback callback, int eventType, void* userData);
    void SetErrorHook(ErrorHook hook) { m_errorHook = hook; }

    // Replaces the media by a local file (UTF-8 path) or by a location with a
    // scheme ("http://..."); true when libvlc took it. Nothing opens the media
    // before Play. Options are libvlc's media options (":start-time=1.5").
    bool Load(const char* path, const std::vector<std::string>& options = {});
    bool LoadLocation(const char* location);
    bool Play();
    // False without a call when already paused.
    bool Pause();
    bool Stop();

    // Milliseconds; 0 when libvlc knows none.
    int64_t GetLength() const;
    int64_t GetTime() const;
    bool SetTime(int64_t milliseconds);
    // libvlc's state number (libvlc_state_t).
    int GetState() const;
    int GetVideoWidth() const;
    int GetVideoHeight() const;
    // libvlc's volume, 100 for full; 0 when there is no audio output. Before
    // libvlc started, the volume it will start with.
    int GetVolume() const;
    bool SetVolume(int volume);
    // From now on sound goes nowhere: the machine has no audio output that
    // libvlc could open (VLCInstance tells every player).
    void PlayWithoutSound();

private:
    struct Attachment
    {
        int eventType;
        EventCallback callback;
        void* userData;
    };

    // Makes the libvlc player once and hands it what was given before;
    // whether there is one.
    bool Start();
    // Reports libvlc's message when the call failed; returns ok.
    bool Report(bool ok) const;
    bool SetMedia(libvlc_media_t* media, const std::vector<std::string>& options = {});
    bool GetVideoSize(unsigned* width, unsigned* height) const;
    // A reading that libvlc makes negative on failure; 0 then.
    template <typename Value>
    Value Read(Value (*get)(libvlc_media_player_t*)) const;

    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
    libvlc_event_manager_t* m_events = nullptr;
    ErrorHook m_errorHook = nullptr;
    std::vector<Attachment> m_attachments;
    bool m_started = false;
    unsigned long m_window = 0;
    // Given before libvlc started; -1: none, libvlc keeps its own.
    int m_volume = -1;
};
