#pragma once

#include "theory/ChordFamily.h"

#include <array>
#include <cstdint>

// One chord of a diatonic family built on a natural root letter; chord tones are spelled from its letters.
struct DiatonicChord {
    std::array<char, 4> letters;         // letters of tones 0..3, no terminator
    std::array<std::int32_t, 4> pitches; // natural pitch of each letter, semitones above the C at or below the root
    char rootLetter;
};

inline constexpr int kLetterCount = 7;

// [family][row], rows for the root letters C D E F G A B. Looked up by the first tone's letter, not by rootLetter.
extern const std::array<std::array<DiatonicChord, kLetterCount>, kFamilyCount> kFamilyTables;
