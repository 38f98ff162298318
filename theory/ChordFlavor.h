#pragma once

#include "theory/ChordFamily.h"

#include <array>
#include <cstdint>
#include <string>

// One kind of four-note chord the user can practise.
struct ChordFlavor {
    std::array<std::int32_t, 4> offsets; // semitones above the root of tones 0..3, ascending, each 0..11
    char suffix[12];                     // chord-symbol suffix appended to the root's name
    ChordFamily family;                  // the family its tones are spelled from and the legend names
};

inline constexpr int kFlavorCount = 18;

// Row order is the order of the Chord Flavors list.
inline constexpr std::array<ChordFlavor, kFlavorCount> kFlavorTable{{
    {{0, 4, 7, 11}, "maj7", SeventhFamily},
    {{0, 4, 7, 10}, "7", SeventhFamily},
    {{0, 3, 7, 10}, "min7", SeventhFamily},
    {{0, 4, 7, 9}, "6", SixthFamily},
    {{0, 3, 7, 9}, "min6", SixthFamily},
    {{0, 3, 6, 10}, "min7b5", SeventhFamily},
    {{0, 3, 6, 9}, "dim", SeventhFamily}, // diminished seventh: tone 3 is a double-flat seventh, not a sixth
    {{0, 4, 8, 10}, "7#5", SeventhFamily},
    {{0, 4, 8, 11}, "maj7#5", SeventhFamily},
    {{0, 3, 7, 11}, "minMaj7", SeventhFamily},
    {{2, 4, 7, 10}, "9", NinthFamily}, // rootless: tone 0 is the ninth
    {{2, 3, 7, 10}, "min9", NinthFamily},
    {{0, 4, 6, 10}, "7b5", SeventhFamily},
    {{0, 4, 6, 11}, "Maj7b5", SeventhFamily},
    {{0, 2, 7, 10}, "7sus2", SusSecondFamily},
    {{0, 5, 7, 10}, "7sus4", SusFourthFamily},
    {{0, 2, 7, 11}, "Maj7sus2", SusSecondFamily},
    {{0, 5, 7, 11}, "Maj7sus4", SusFourthFamily},
}};

// The flavor row's family; rows outside the table give the seventh family.
ChordFamily FamilyOfFlavor(int flavorRow);

// The flavor as the Chord Flavors list names it: the chord symbol's suffix, but "Dom7" for the dominant seventh,
// which reads better as a word than a bare "7"; "?" outside the table.
const char* FlavorRowName(int flavorRow);

// The chord's four pitch classes in tone order; a flavor row outside the table reads as row 0.
std::array<int, 4> FlavorPitchClasses(int root, int flavorRow);

// The chord's symbol, such as "Ebmin7b5": the root named with sharps or flats, then the flavor's suffix.
void ChordSymbol(int root, int flavorRow, bool useFlats, std::string& symbol);
