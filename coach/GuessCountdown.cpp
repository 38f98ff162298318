/*
 * Measures a chord's guess time from Begin, with the caller supplying each time, so no clock runs
 * here.
 */
#include "coach/GuessCountdown.h"

#include "coach/BeatGrid.h"

#include <algorithm>

int GuessCountdown::ToNextStep(bool inTime, bool countingIn, int beatMs, std::optional<int> timerLeftMs)
{
    if (inTime)
        return (countingIn ? BeatGrid::kCountInBeats + 1 : 1) * beatMs;
    return timerLeftMs ? *timerLeftMs : 1000;
}

void GuessCountdown::Begin(std::int64_t nowMs, int msToNextStep, int stepMs, int stepsLeft)
{
    running = true;
    beganMs = nowMs;
    // The first step left is the one already under way: 400 ms to it and 3 steps of 1000 ms give
    // 400 + 2 * 1000 = 2400.
    lengthMs = std::max(0, msToNextStep) + static_cast<std::int64_t>(stepsLeft - 1) * stepMs;
}

double GuessCountdown::ShareLeft(std::int64_t nowMs) const
{
    if (!running)
        return -1;
    return std::clamp(1.0 - static_cast<double>(nowMs - beganMs) / static_cast<double>(std::max<std::int64_t>(lengthMs, 1)),
                      0.0, 1.0);
}
