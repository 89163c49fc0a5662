#pragma once
// The process-wide libvlc instance that every VLCPlayer shares. Made by the
// first player, never made again (not even when libvlc refused it: then it
// stays null and the players do nothing), released once when the process
// exits. libvlc's own messages go to the program's debug log, not to
// standard error. When libvlc finds no audio output it can open (no sound
// device), the log says so once and every player from then on plays without
// sound rather than trying again for each piece of sound. GUI thread, except
// where said.

#include <atomic>
#include <cstdarg>
#include <set>
#include <string>
#include <vector>

struct libvlc_instance_t;
struct vlc_log_t;
class VLCPlayer;

class VLCInstance
{
public:
    // Null when libvlc could not start.
    static libvlc_instance_t* Get();

    // libvlc's command line: the fixed entries that the libvlc of that version
    // (libvlc_get_version's text) still knows, then whatever the environment
    // variable ZM_VLC_TEST_ARGS holds (blank-separated). Only tests set that
    // variable, to choose silent outputs.
    static std::vector<std::string> GetArguments();
    static std::vector<std::string> GetArguments(const char* libvlcVersion);

    // Whether no audio output could be opened; any thread.
    static bool IsWithoutSound();
    // The players that live, so that all of them turn silent at once.
    static void AddPlayer(VLCPlayer* player);
    static void RemovePlayer(VLCPlayer* player);

private:
    VLCInstance();
    ~VLCInstance();
    VLCInstance(const VLCInstance&) = delete;
    VLCInstance& operator=(const VLCInstance&) = delete;
    static VLCInstance& Self();

    // libvlc's log callback, on libvlc's threads.
    // (libvlc_log_t is libvlc's name of vlc_log_t.)
    static void OnLog(void* data, int level, const vlc_log_t* context, const char* format, va_list arguments);
    // No audio output opened: said once, and every player plays silently.
    static void PlayWithoutSound();

    libvlc_instance_t* m_instance = nullptr;
    std::set<VLCPlayer*> m_players;
    static std::atomic<bool> s_withoutSound;
};
