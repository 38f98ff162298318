#pragma once

#include <cstdint>
#include <optional>

// Options > Guess Time Countdown: the share of the chord's guess time left, from its start to the step of the run
// that brings the first hint (a tick of the one-second timer, or in time a beat). Qt-free: the caller's clock, in
// milliseconds.
class GuessCountdown {
public:
    // The time to the next step: in time the next beat (at the run's start, after the bar counted in and the first
    // chord's own first beat), else what the one-second timer has left of its second (a whole one when it is not
    // running).
    static int ToNextStep(bool inTime, bool countingIn, int beatMs, std::optional<int> timerLeftMs);

    // The guess time from now: the next step, then the steps after it to the first hint, each stepMs long.
    void Begin(std::int64_t nowMs, int msToNextStep, int stepMs, int stepsLeft);
    void End() { running = false; }
    // 1 to 0; below 0 while none runs.
    double ShareLeft(std::int64_t nowMs) const;

private:
    bool running = false;
    std::int64_t beganMs = 0;
    std::int64_t lengthMs = 0;
};
