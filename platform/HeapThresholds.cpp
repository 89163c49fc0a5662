#include "platform/HeapThresholds.h"

#include <malloc.h>

namespace platform {

namespace {

const int kMiB = 1024 * 1024;

} // namespace

void SetHeapThresholds()
{
    // Blocks under 16 MiB (a 4K video frame's planes) come from the heap; up
    // to 32 MiB free at a heap's top is kept for the next file, and a heap
    // grows 8 MiB beyond what is asked at a time.
    mallopt(M_MMAP_THRESHOLD, 16 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 32 * kMiB);
    mallopt(M_TOP_PAD, 8 * kMiB);
}

void ReleaseFreeHeap()
{
    malloc_trim(0);
}

} // namespace platform
