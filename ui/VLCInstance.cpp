#include "ui/VLCInstance.h"

#include "core/ProgramFolders.h"
#include "platform/AnsiFilePath.h"
#include "platform/SoundLibraryLog.h"
#include "ui/VLCPlayer.h"

#include <wx/app.h>
#include <wx/log.h>

#include <vlc/vlc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

std::atomic<bool> VLCInstance::s_withoutSound{false};

namespace {

// What libvlc's decoder says each time it finds no audio output to open.
const char* const NO_AUDIO_OUTPUT = "failed to create audio output";

} // namespace

VLCInstance::VLCInstance()
{
    const std::vector<std::string> arguments = GetArguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (!m_instance)
        return;
    libvlc_log_set(m_instance, &VLCInstance::OnLog, nullptr);
    // The sound library libvlc opens writes its own complaints to standard
    // error; they belong in the log as well.
    platform::LogSoundLibraryMessages([](const wxString& message) { wxLogDebug("ALSA: %s", message); });
}

VLCInstance::~VLCInstance()
{
    if (!m_instance)
        return;
    libvlc_log_unset(m_instance);
    libvlc_release(m_instance);
}

VLCInstance& VLCInstance::Self()
{
    static VLCInstance instance;
    return instance;
}

libvlc_instance_t* VLCInstance::Get()
{
    return Self().m_instance;
}

std::vector<std::string> VLCInstance::GetArguments()
{
    return GetArguments(libvlc_get_version());
}

std::vector<std::string> VLCInstance::GetArguments(const char* libvlcVersion)
{
    std::vector<std::string> arguments{"-I", "dummy", "--ignore-config"};
    // From libvlc 2 on, the plug-in folder is libvlc's own and the option is
    // gone (it would only be warned about).
    if (std::atoi(libvlcVersion ? libvlcVersion : "") < 2)
        arguments.push_back(std::string("--plugin-path=") +
                            AnsiFilePath(GetProgramFolderPath(wxS("plugins"))).GetName());
    for (const char* option : {"--no-video-title-show", "--no-color", "--no-media-library", "--no-mouse-events"})
        arguments.push_back(option);
    if (const char* extra = std::getenv("ZM_VLC_TEST_ARGS")) {
        std::istringstream words(extra);
        std::string word;
        while (words >> word)
            arguments.push_back(word);
    }
    return arguments;
}

bool VLCInstance::IsWithoutSound()
{
    return s_withoutSound;
}

void VLCInstance::AddPlayer(VLCPlayer* player)
{
    Self().m_players.insert(player);
}

void VLCInstance::RemovePlayer(VLCPlayer* player)
{
    Self().m_players.erase(player);
}

void VLCInstance::OnLog(void*, int level, const vlc_log_t* context, const char* format, va_list arguments)
{
    if (level < LIBVLC_WARNING)
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (std::strstr(text, NO_AUDIO_OUTPUT) && !s_withoutSound.exchange(true)) {
        // libvlc is not to be called back from its own log.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter(&VLCInstance::PlayWithoutSound);
    }
    // Once silent, the failures already under way say nothing new.
    if (s_withoutSound && level == LIBVLC_ERROR && std::strstr(text, "audio output"))
        return;
    const char* module = nullptr;
    const char* file = nullptr;
    unsigned line = 0;
    libvlc_log_get_context(context, &module, &file, &line);
    wxLogDebug("libvlc %s: %s", module ? module : "", wxString::FromUTF8(text));
}

void VLCInstance::PlayWithoutSound()
{
    wxLogInfo("No audio output could be opened (no sound device?): media play without sound.");
    for (VLCPlayer* player : Self().m_players)
        player->PlayWithoutSound();
}
