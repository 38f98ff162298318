#pragma once

#include <cstdint>

// The diatonic family a chord is spelled from; the same code tells the legend how to name the tone colours.
enum ChordFamily : std::int32_t {
    SeventhFamily = 0,   // root, third, fifth, seventh
    NinthFamily = 1,     // ninth, third, fifth, seventh (rootless)
    SixthFamily = 2,     // root, third, fifth, sixth
    SusSecondFamily = 3, // root, second, fifth, seventh
    SusFourthFamily = 4, // root, fourth, fifth, seventh
};

inline constexpr int kFamilyCount = 5;
