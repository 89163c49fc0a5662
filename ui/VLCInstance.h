#pragma once
// The process-wide libvlc instance that every VLCPlayer shares. Made by the
// first player, never made again (not even when libvlc refused it: then it
// stays null and the players do nothing), released once when the process
// exits. GUI thread.

#include <string>
#include <vector>

struct libvlc_instance_t;

class VLCInstance
{
public:
    // Null when libvlc could not start.
    static libvlc_instance_t* Get();

    // libvlc's command line: the eight fixed entries, then whatever the
    // environment variable ZM_VLC_TEST_ARGS holds (blank-separated). Only tests
    // set that variable, to choose silent outputs.
    static std::vector<std::string> GetArguments();

private:
    VLCInstance();
    ~VLCInstance();
    VLCInstance(const VLCInstance&) = delete;
    VLCInstance& operator=(const VLCInstance&) = delete;

    libvlc_instance_t* m_instance = nullptr;
};
