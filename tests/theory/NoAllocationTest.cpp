// Counts heap allocations made by this test binary, to show that voicing a chord makes none.

#include "VoicingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(VoiceChord, AllocatesNothing)
{
    ChordVoicer voicer;
    const long before = allocations.load();
    for (int root = 0; root < 12; ++root)
        for (int flavor = 0; flavor < kFlavorCount; ++flavor)
            for (int stringSet = 0; stringSet < kStringSetCount; ++stringSet)
                for (int inversion = 0; inversion < 4; ++inversion)
                    voicer.VoiceFlavor(root, flavor, stringSet, inversion, root % 2 == 0);
    EXPECT_EQ(allocations.load() - before, 0);

    // The counter itself must see allocations, or the check above proves nothing.
    auto* probe = new int(1);
    EXPECT_EQ(allocations.load() - before, 1);
    delete probe;
}

} // namespace
