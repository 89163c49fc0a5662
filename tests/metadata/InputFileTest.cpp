#include "metadata/InputFile.h"

#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes that differ from one offset to the next and from one seed to another.
Bytes Pattern(uint32_t size, uint32_t seed)
{
    Bytes bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

Bytes Part(const Bytes& bytes, int64_t offset, uint32_t count)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

Bytes Held(const ByteHolder& holder)
{
    return Bytes(holder.Data(), holder.Data() + holder.Length());
}

// Reads the whole file through the input in small steps, back and forth, so
// that every window moves and grows; each step must give the file's bytes.
void WalkThrough(InputFile& input, const Bytes& file)
{
    const int64_t length = int64_t(file.size());
    for (int64_t offset : {int64_t(0), length - 16, int64_t(300000), int64_t(200)})
        for (int64_t at = offset; at < length && at < offset + 1200000; at += 7000) {
            uint32_t got = 0;
            const uint8_t* bytes = input.Bytes(at, 3000, got);
            ASSERT_NE(nullptr, bytes) << at;
            ASSERT_EQ(Part(file, at, got), Bytes(bytes, bytes + got)) << at;
        }
}

// Bytes held shared keep the file's bytes while the input reads on, and
// after it has gone, when the next file's input takes the buffers it left.
TEST(InputFile, SharedBytesStayWhileHeld)
{
    test::TempDir dir;
    const uint32_t length = 1500000;
    const Bytes first = Pattern(length, 1), second = Pattern(length, 2);
    ASSERT_TRUE(test::WriteBytes(dir.File("first.bin"), first));
    ASSERT_TRUE(test::WriteBytes(dir.File("second.bin"), second));

    struct Shared
    {
        int64_t offset;
        uint32_t count;
        ByteHolder bytes;
    };
    // In the window at the start (a tag), one elsewhere (a walk) and the last page.
    std::vector<Shared> shared = {
        {0, 90000, ByteHolder()}, {700000, 5000, ByteHolder()}, {length - 200, 200, ByteHolder()}};
    std::unique_ptr<InputFile> input = InputFile::Open(dir.File("first.bin").wc_str());
    ASSERT_TRUE(input);
    for (Shared& part : shared) {
        part.bytes = input->SharedBytes(part.offset, part.count);
        ASSERT_EQ(Part(first, part.offset, part.count), Held(part.bytes)) << part.offset;
    }
    WalkThrough(*input, first);
    for (const Shared& part : shared)
        EXPECT_EQ(Part(first, part.offset, part.count), Held(part.bytes)) << part.offset << ", the input reading on";

    input = InputFile::Open(dir.File("second.bin").wc_str());
    ASSERT_TRUE(input);
    WalkThrough(*input, second);
    for (const Shared& part : shared)
        EXPECT_EQ(Part(first, part.offset, part.count), Held(part.bytes)) << part.offset << ", the next file read";
    // Past the end there is nothing to hold.
    EXPECT_EQ(0u, input->SharedBytes(length, 10).Length());
}

} // namespace
