// The ring between the capture thread and the analysis: samples come out in order, across the ring's end, and a
// full ring drops what does not fit rather than overwrite what waits.

#include "listen/SampleRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace {

TEST(SampleRing, SamplesComeOutInOrderAcrossTheEndAndAFullRingDropsTheRest)
{
    SampleRing ring(8);
    std::vector<float> in(20);
    std::iota(in.begin(), in.end(), 0.0f);
    std::vector<float> out(20);

    EXPECT_EQ(ring.Write(in.data(), 5), 5u);
    EXPECT_EQ(ring.Read(out.data(), 3), 3u);
    EXPECT_EQ(ring.Write(in.data() + 5, 6), 6u); // wraps past the end
    EXPECT_EQ(ring.Read(out.data() + 3, 20), 8u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 11), std::vector<float>(in.begin(), in.begin() + 11));

    EXPECT_EQ(ring.Write(in.data(), 12), 8u) << "only the room there is";
    EXPECT_EQ(ring.Write(in.data(), 1), 0u);
    EXPECT_EQ(ring.Read(out.data(), 20), 8u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 8), std::vector<float>(in.begin(), in.begin() + 8));
    EXPECT_EQ(ring.Read(out.data(), 20), 0u);
}

TEST(SampleRing, AWriterAndAReaderOnTwoThreadsLoseAndReorderNothing)
{
    SampleRing ring(64);
    constexpr int kCount = 200000;
    std::thread writer([&] {
        for (int next = 0; next < kCount;) {
            const float block[7] = {float(next),     float(next + 1), float(next + 2), float(next + 3),
                                    float(next + 4), float(next + 5), float(next + 6)};
            next += static_cast<int>(ring.Write(block, std::min(7, kCount - next)));
        }
    });
    int expected = 0;
    bool inOrder = true;
    float out[16];
    while (expected < kCount) {
        const std::size_t count = ring.Read(out, 16);
        for (std::size_t i = 0; i < count; ++i)
            inOrder = inOrder && out[i] == float(expected++);
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kCount);
}

} // namespace
