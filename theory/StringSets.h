#pragma once

#include <array>

// How a four-note shape spreads the chord's close position: the second voice from the top dropped an octave
// (drop-2), the third (drop-3), or the second and the fourth (drop-2&4).
enum class DropVoicing { Drop2, Drop3, Drop24 };

// A string set: the four strings a shape is played on, bass to top, and the voicing that fits them.
struct StringSet {
    std::array<int, 4> strings; // 0 the 6th string .. 5 the 1st
    DropVoicing voicing;
};

// The original program's three sets come first, numbered as it numbers them (the Strings list's rows, the record's
// numbers); the four beyond it after them, in the record and the chart alike.
inline constexpr int kOriginalStringSets = 3;
inline constexpr int kStringSetCount = 7;
inline constexpr std::array<StringSet, kStringSetCount> kStringSets{{
    {{0, 2, 3, 4}, DropVoicing::Drop3},  // 0: E . D G B
    {{1, 2, 3, 4}, DropVoicing::Drop2},  // 1: A D G B
    {{2, 3, 4, 5}, DropVoicing::Drop2},  // 2: D G B E
    {{0, 1, 2, 3}, DropVoicing::Drop2},  // 3: E A D G
    {{1, 3, 4, 5}, DropVoicing::Drop3},  // 4: A . G B E
    {{0, 1, 3, 4}, DropVoicing::Drop24}, // 5: E A . G B
    {{1, 2, 4, 5}, DropVoicing::Drop24}, // 6: A D . B E
}};

// As a chart names it: "drop-2", "drop-3", "drop-2&4".
constexpr const char* VoicingName(DropVoicing voicing)
{
    return voicing == DropVoicing::Drop3 ? "drop-3" : voicing == DropVoicing::Drop24 ? "drop-2&4" : "drop-2";
}

constexpr bool IsStringSet(int set)
{
    return set >= 0 && set < kStringSetCount;
}

// A set by its bass string and voicing; -1 for none (drop-3 from the 4th string would run off the neck).
constexpr int StringSetOf(int bassString, DropVoicing voicing)
{
    for (int set = 0; set < kStringSetCount; ++set) {
        if (kStringSets[static_cast<std::size_t>(set)].strings[0] == bassString &&
            kStringSets[static_cast<std::size_t>(set)].voicing == voicing)
            return set;
    }
    return -1;
}

// The chord's tone indices from the bass up, for the tone in the bass (the inversion): the close position's voices
// dropped as the voicing says.
constexpr std::array<int, 4> ToneOrder(DropVoicing voicing, int inversion)
{
    const int k = ((inversion % 4) + 4) % 4;
    const auto at = [k](int step) { return (k + step) % 4; };
    switch (voicing) {
    case DropVoicing::Drop3:
        return {k, at(3), at(1), at(2)};
    case DropVoicing::Drop24:
        return {k, at(2), at(1), at(3)};
    default:
        return {k, at(2), at(3), at(1)};
    }
}
