#pragma once

#include "theory/ChordFamily.h"

#include <array>
#include <cstdint>

// One kind of four-note chord the user can practise.
struct ChordFlavor {
    std::array<std::int32_t, 4> offsets; // semitones above the root of tones 0..3, ascending, each 0..11
    char suffix[12];                      // chord-symbol suffix appended to the root's name
};

inline constexpr int kFlavorCount = 18;

// Row order is the order of the Chord Flavors list.
inline constexpr std::array<ChordFlavor, kFlavorCount> kFlavorTable{{
    {{0, 4, 7, 11}, "maj7"},
    {{0, 4, 7, 10}, "7"},
    {{0, 3, 7, 10}, "min7"},
    {{0, 4, 7, 9}, "6"},
    {{0, 3, 7, 9}, "min6"},
    {{0, 3, 6, 10}, "min7b5"},
    {{0, 3, 6, 9}, "dim"}, // diminished seventh: tone 3 is a double-flat seventh, not a sixth
    {{0, 4, 8, 10}, "7#5"},
    {{0, 4, 8, 11}, "maj7#5"},
    {{0, 3, 7, 11}, "minMaj7"},
    {{2, 4, 7, 10}, "9"}, // rootless: tone 0 is the ninth
    {{2, 3, 7, 10}, "min9"},
    {{0, 4, 6, 10}, "7b5"},
    {{0, 4, 6, 11}, "Maj7b5"},
    {{0, 2, 7, 10}, "7sus2"},
    {{0, 5, 7, 10}, "7sus4"},
    {{0, 2, 7, 11}, "Maj7sus2"},
    {{0, 5, 7, 11}, "Maj7sus4"},
}};

// Rows outside the table give the seventh family, like every row not named otherwise.
ChordFamily FamilyOfFlavor(int flavorRow);
