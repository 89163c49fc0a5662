#pragma once
// Where the benchmarks find the corpus of bench/make_corpus.sh: the folder
// named by ZM_BENCH_CORPUS, with its audio, photos and tree sub-folders.

#include <benchmark/benchmark.h>

#include <wx/string.h>

#include <vector>

class BenchCorpus
{
public:
    // The folder of one part of the corpus, for instance "audio".
    static wxString GetFolder(const wxString& part);
    // The regular files of a part, sorted; read once per process.
    static const std::vector<wxString>& GetFiles(const wxString& part);
    // How many rows the library benchmarks make (ZM_BENCH_ROWS, default 100,000).
    static int GetRowCount();
    // Every file of the part's own folder counted, recursing into sub-folders.
    static int CountTreeFiles(const wxString& part);

    // Counters of a benchmark whose iterations each handle count files.
    static void SetFileCounters(benchmark::State& state, size_t count);
    // The process's resident memory now, in bytes.
    static long GetResidentBytes();
    // The process's peak resident memory since the start or the last reset, in bytes.
    static long GetPeakResidentBytes();
    // Starts the peak over from the resident memory now.
    static void ResetPeakResident();
    // The processor time of the process so far (user and system, every thread), in seconds.
    static double GetProcessorSeconds();
};
