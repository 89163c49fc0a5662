#include "ui/VLCInstance.h"

#include "core/ProgramFolders.h"
#include "platform/AnsiFilePath.h"

#include <vlc/vlc.h>

#include <cstdlib>
#include <sstream>

VLCInstance::VLCInstance()
{
    const std::vector<std::string> arguments = GetArguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // libvlc 3 only warns that the plug-in path option is gone and takes the
    // installed plug-ins.
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
}

VLCInstance::~VLCInstance()
{
    if (m_instance)
        libvlc_release(m_instance);
}

libvlc_instance_t* VLCInstance::Get()
{
    static VLCInstance instance;
    return instance.m_instance;
}

std::vector<std::string> VLCInstance::GetArguments()
{
    std::vector<std::string> arguments{"-I",
                                       "dummy",
                                       "--ignore-config",
                                       std::string("--plugin-path=") + AnsiFilePath(GetProgramFolderPath(wxS("plugins"))).GetName(),
                                       "--no-video-title-show",
                                       "--no-color",
                                       "--no-media-library",
                                       "--no-mouse-events"};
    if (const char* extra = std::getenv("ZM_VLC_TEST_ARGS")) {
        std::istringstream words(extra);
        std::string word;
        while (words >> word)
            arguments.push_back(word);
    }
    return arguments;
}
