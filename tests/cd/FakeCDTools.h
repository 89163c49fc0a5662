#pragma once
// The stand-ins of the disc tools (tests/cd/fakes) put first on PATH for a
// test: which tools are faked, the transcript they replay, and what each
// call was given.

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace test {

class FakeCDTools
{
public:
    struct Call
    {
        wxString tool;
        long pid = 0;
        long parentPid = 0;
        std::vector<std::string> args;  // as the tool received them, bytes
    };

    // Puts the named fakes (wodim, icedax, genisoimage) first on PATH; the
    // others stay the real ones.
    explicit FakeCDTools(std::initializer_list<const char*> tools);

    // The transcript every fake replays from now on (see fake_cd_tool.py).
    void SetScenario(const wxString& text);
    // One of tests/cd/fakes/scenarios, by file name.
    void UseScenario(const wxString& fileName);
    // Every call so far, in order.
    std::vector<Call> ReadCalls() const;

    // Sample of the fakes' WAV streams: track from 1, index from the track's
    // start; both channels carry it.
    static int16_t SineSample(int track, long index);

private:
    TempDir m_dir;
    std::unique_ptr<ScopedEnv> m_path;
    std::unique_ptr<ScopedEnv> m_log;
    std::unique_ptr<ScopedEnv> m_scenario;
};

} // namespace test
