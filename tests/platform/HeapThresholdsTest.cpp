#include "platform/HeapThresholds.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

// A video decoder's frame buffers, a few megabytes each, are freed with the
// decoder and asked for again by the next file's: they come from the heap,
// not from a mapping of their own, and the heap keeps them once freed.
TEST(HeapThresholds, FrameSizedBlocksComeFromTheHeapAndStayAfterTheyAreFreed)
{
    platform::SetHeapThresholds();
    const size_t frame = 3 * 1024 * 1024;  // the planes of a 1080p frame
    const size_t mappedBefore = mallinfo2().hblkhd;
    void* block = std::malloc(frame);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, frame);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    std::free(block);
    EXPECT_GE(mallinfo2().fordblks, frame);
    platform::ReleaseFreeHeap();
}
