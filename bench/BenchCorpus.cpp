/*
 * Finds the corpus through the environment and reads the process's own memory and processor
 * figures from the system. Each folder lookup goes through GetFolder, which ends the process with
 * status 2 when no corpus is named, so callers need no check. For a peak, ResetPeakResident comes
 * before the measured work and GetPeakResidentBytes after it.
 */
#include "bench/BenchCorpus.h"

#include <wx/dir.h>
#include <wx/utils.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

wxString BenchCorpus::GetFolder(const wxString& part)
{
    wxString root;
    if (!wxGetEnv(wxS("ZM_BENCH_CORPUS"), &root) || root.empty()) {
        std::fprintf(stderr, "ZM_BENCH_CORPUS names no corpus folder (see bench/make_corpus.sh)\n");
        std::exit(2);
    }
    return root + wxS("/") + part;
}

const std::vector<wxString>& BenchCorpus::GetFiles(const wxString& part)
{
    // Lists are not erased, and std::map keeps its nodes in place, so a returned reference stays
    // valid while other parts are added.
    static std::map<wxString, std::vector<wxString>> lists;
    auto found = lists.find(part);
    if (found != lists.end())
        return found->second;
    wxArrayString names;
    wxDir::GetAllFiles(GetFolder(part), &names, wxString(), wxDIR_FILES);
    names.Sort();
    return lists[part] = std::vector<wxString>(names.begin(), names.end());
}

int BenchCorpus::GetRowCount()
{
    wxString text;
    long rows = 0;
    // Unset, non-numeric, zero and negative values all fall back to the default; "50k" does too,
    // as ToLong wants the whole text to be a number.
    if (wxGetEnv(wxS("ZM_BENCH_ROWS"), &text) && text.ToLong(&rows) && rows > 0)
        return static_cast<int>(rows);
    return 100000;
}

int BenchCorpus::CountTreeFiles(const wxString& part)
{
    wxArrayString names;
    return static_cast<int>(wxDir::GetAllFiles(GetFolder(part), &names, wxString(), wxDIR_FILES | wxDIR_DIRS));
}

void BenchCorpus::SetFileCounters(benchmark::State& state, size_t count)
{
    state.counters["files"] = static_cast<double>(count);
    // The library multiplies this by the iterations and divides by the time: 40 files, 10
    // iterations and 2 s give 200 files per second.
    state.counters["files_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

long BenchCorpus::GetResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // Both fields count pages, not bytes; the second is the resident set.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

double BenchCorpus::GetProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long BenchCorpus::GetPeakResidentBytes()
{
    long kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
                break;
        }
        std::fclose(status);
    }
    return kilobytes * 1024;
}

void BenchCorpus::ResetPeakResident()
{
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}
