// The guess time's countdown with the clock in the test's hand: the share left at each moment the window could
// paint it, on the one-second timeline and in time.

#include "coach/GuessCountdown.h"

#include <gtest/gtest.h>

namespace {

TEST(GuessCountdown, EmptiesToTheStepThatBringsTheFirstHint)
{
    // Five seconds of guess time, begun 400 ms into the timer's second: 600 ms to its tick, then four more seconds.
    GuessCountdown countdown;
    EXPECT_LT(countdown.ShareLeft(0), 0) << "none runs yet";
    countdown.Begin(10000, GuessCountdown::ToNextStep(false, false, 0, 600), 1000, 5);
    EXPECT_DOUBLE_EQ(countdown.ShareLeft(10000), 1.0);
    EXPECT_DOUBLE_EQ(countdown.ShareLeft(10000 + 2300), 0.5);
    EXPECT_DOUBLE_EQ(countdown.ShareLeft(10000 + 4600), 0.0);
    EXPECT_DOUBLE_EQ(countdown.ShareLeft(10000 + 9000), 0.0) << "never below empty";
    countdown.End();
    EXPECT_LT(countdown.ShareLeft(10000), 0);
}

TEST(GuessCountdown, InTimeItCountsBeatsAndTheBarCountedInFirst)
{
    EXPECT_EQ(GuessCountdown::ToNextStep(true, true, 500, std::nullopt), 2500) << "four beats and the chord's first";
    EXPECT_EQ(GuessCountdown::ToNextStep(true, false, 500, 300), 500) << "the next beat, whatever the timer";
    EXPECT_EQ(GuessCountdown::ToNextStep(false, false, 500, std::nullopt), 1000) << "a timer not running: a second";
    GuessCountdown countdown;
    countdown.Begin(0, 500, 500, 2); // a guess of two beats
    EXPECT_DOUBLE_EQ(countdown.ShareLeft(250), 0.75);
}

} // namespace
