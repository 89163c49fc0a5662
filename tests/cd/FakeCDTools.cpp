/*
 * Puts symbolic links to the fake disc tools in a temporary bin folder ahead of PATH, and tells
 * the fakes through two environment variables where to log their calls and which scenario to
 * replay. The constructor sets all three variables, the two scenario methods change just the last,
 * and ReadCalls parses the log. A tool inherits the environment at its start, so a scenario has to
 * be chosen before the run it is meant for.
 */
#include "tests/cd/FakeCDTools.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cmath>
#include <cstdlib>

#include <unistd.h>

namespace test {

FakeCDTools::FakeCDTools(std::initializer_list<const char*> tools)
{
    const wxString bin = m_dir.File(wxS("bin"));
    wxFileName::Mkdir(bin);
    for (const char* tool : tools) {
        const wxString target = SourceDir() + wxS("/tests/cd/fakes/") + tool;
        if (symlink(target.fn_str(), (bin + wxS("/") + tool).fn_str()) != 0)
            ADD_FAILURE_AT(__FILE__, __LINE__);
    }
    wxString path;
    wxGetEnv(wxS("PATH"), &path);
    m_path = std::make_unique<ScopedEnv>(wxS("PATH"), bin + wxS(":") + path);
    m_log = std::make_unique<ScopedEnv>(wxS("ZM_FAKE_CD_LOG"), m_dir.File(wxS("calls")));
    m_scenario = std::make_unique<ScopedEnv>(wxS("ZM_FAKE_CD_SCENARIO"), wxString(), true);
}

void FakeCDTools::SetScenario(const wxString& text)
{
    const wxString file = m_dir.File(wxS("scenario"));
    wxFFile(file, wxS("w")).Write(text, wxConvUTF8);
    wxSetEnv(wxS("ZM_FAKE_CD_SCENARIO"), file);
}

void FakeCDTools::UseScenario(const wxString& fileName)
{
    wxSetEnv(wxS("ZM_FAKE_CD_SCENARIO"), SourceDir() + wxS("/tests/cd/fakes/scenarios/") + fileName);
}

// The log is a run of NUL-terminated fields: tool, pid, parent pid, argument count, then that many
// arguments. So "wodim", "120", "100", "2", "dev=/dev/sr0", "a b.wav" makes one Call with two
// args. An argument cannot contain NUL, so spaces, quotes and line ends in it survive.
std::vector<FakeCDTools::Call> FakeCDTools::ReadCalls() const
{
    std::vector<Call> calls;
    const wxString log = m_dir.File(wxS("calls"));
    if (!wxFileExists(log))
        return calls;  // no call yet
    wxFFile file(log, wxS("rb"));
    if (!file.IsOpened())
        return calls;
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(bytes.data(), bytes.size());
    size_t at = 0;
    // Without a further NUL it returns false and leaves both the value and the position alone,
    // which ends the loop below.
    const auto field = [&](std::string& value) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            return false;
        value = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string tool, pid, parent, count;
    while (field(tool) && field(pid) && field(parent) && field(count)) {
        Call call;
        call.tool = wxString::FromUTF8(tool);
        call.pid = std::atol(pid.c_str());
        call.parentPid = std::atol(parent.c_str());
        call.args.resize(static_cast<size_t>(std::atol(count.c_str())));
        for (std::string& arg : call.args)
            field(arg);
        calls.push_back(std::move(call));
    }
    return calls;
}

int16_t FakeCDTools::SineSample(int track, long index)
{
    // Track n is a sine of 441 * n Hz at 44100 samples a second. Track 1 repeats every 100 samples
    // and peaks at index 25 with 12000; track 2 repeats every 50.
    return static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 441 * track * index / 44100.0)));
}

} // namespace test
