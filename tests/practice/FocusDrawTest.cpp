#include "practice/FocusDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(FocusDraw, QualityFollowsHowTheGuessTimeWent)
{
    const struct {
        bool known;
        std::int64_t findMs;
        int quality;
    } cases[] = {
        {false, -1, 1}, {true, 1000, 5}, {true, 3000, 4}, {true, 4900, 3}, {true, -1, 4}, // graded "knew it"
    };
    for (const auto& c : cases)
        EXPECT_EQ(FocusDraw::Quality(c.known, c.findMs, 5), c.quality) << c.findMs;
}

// Ten shapes, one always missed, the rest found at once, a chord every 14 s: the missed one comes back far more
// often than the others, and none waits longer than twice the selection's size in draws.
TEST(FocusDraw, AMissedShapeComesBackSoonerAndNoneIsLeftOut)
{
    constexpr int kShapes = 10;
    FocusDraw draw(kShapes);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> drawn(kShapes, 0), last(kShapes, 0);
    int longestGap = 0;
    for (int chord = 0; chord < 400; ++chord) {
        const double now = chord * 14.0;
        const int shape = draw.Next(now, unit(random));
        ASSERT_GE(shape, 0);
        ASSERT_LT(shape, kShapes);
        ++drawn[static_cast<std::size_t>(shape)];
        longestGap = std::max(longestGap, chord - last[static_cast<std::size_t>(shape)]);
        last[static_cast<std::size_t>(shape)] = chord;
        draw.Record(shape, now, shape == 3 ? FocusDraw::Quality(false, -1, 5) : FocusDraw::Quality(true, 800, 5));
    }
    for (int shape = 0; shape < kShapes; ++shape) {
        EXPECT_GT(drawn[static_cast<std::size_t>(shape)], 0) << shape;
        if (shape != 3)
            EXPECT_GT(drawn[3], 2 * drawn[static_cast<std::size_t>(shape)]) << shape;
    }
    EXPECT_LE(longestGap, static_cast<int>(FocusDraw::kMaxGapShare * kShapes) + 1);
}

TEST(FocusDraw, NothingToDrawFromGivesNoShape)
{
    FocusDraw draw(0);
    EXPECT_EQ(draw.Next(0, 0.5), -1);
}

} // namespace
