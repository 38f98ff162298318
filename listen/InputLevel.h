#pragma once

#include <algorithm>
#include <cmath>

// What a guitar input's level says, from its highest peak over the last few seconds (0 to 1, full scale).
enum class InputLevel { Silent, TooQuiet, Good, Clipping };

constexpr InputLevel JudgeInputLevel(float recentPeak)
{
    // Listening wants the strum's partials well above the room: a strum should peak above -30 dBFS. At full scale
    // the input clips and its partials smear.
    if (recentPeak >= 0.99f)
        return InputLevel::Clipping;
    if (recentPeak < 0.001f) // -60 dBFS: nothing comes in
        return InputLevel::Silent;
    if (recentPeak < 0.0316f)
        return InputLevel::TooQuiet;
    return InputLevel::Good;
}

constexpr const char* InputLevelText(InputLevel level)
{
    switch (level) {
    case InputLevel::Silent:
        return "Nothing comes in: strum to see the level";
    case InputLevel::TooQuiet:
        return "Too quiet: turn the input up or bring the guitar closer";
    case InputLevel::Clipping:
        return "Clipping: turn the input down";
    default:
        return "Good level";
    }
}

// A meter's reading of the level: decibels above -60 dBFS, 0 to 60.
inline int InputLevelDecibels(float level)
{
    return level > 0.001f ? static_cast<int>(std::lround(60 + 20 * std::log10(std::min(level, 1.0f)))) : 0;
}
