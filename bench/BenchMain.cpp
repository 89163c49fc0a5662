// Benchmark entry: starts the toolkit as the tests do, then runs the
// benchmarks that the command line selects.

#include "bench/AudioBench.h"
#include "bench/PhotoBench.h"
#include "metadata/PhotoMetadata.h"
#include "platform/HeapThresholds.h"
#include "tests/common/TestSupport.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // As the program does, so that the figures are the program's.
    platform::SetHeapThresholds();
    benchmark::Initialize(&argc, argv);
    if (!test::StartToolkit(argc, argv))
        return 2;
    PhotoMetadata::InitLibrary();
    RegisterSongBenchmarks();
    RegisterPhotoBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PhotoMetadata::ShutdownLibrary();
    test::StopToolkit();
    return 0;
}
