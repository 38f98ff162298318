#pragma once

#include "theory/ChordFamily.h"

#include <array>
#include <string>

// The words the display puts beside a chord: tone names for the first hint and the legend, and the bass string.

// The rows of the selection lists that name strings, inversions and tones.
inline constexpr std::array<const char*, 3> kStringRowNames{"Lo E", "A", "D"};
inline constexpr std::array<const char*, 4> kInversionRowNames{"Root", "1st", "2cd", "3rd"};
inline constexpr std::array<const char*, 4> kChordToneRowNames{"Root", "3rd", "5th", "7th"};

// The legend's label of each tone 0..3 in the family, such as "- Ninth".
const char* LegendLabel(int tone, ChordFamily family);

// "6th String (E)", "5th String (A)", "4th String (D)" for string sets 0..2; "??" for others.
const char* StringSetText(int stringSet);
// The voicing of a set beyond the original three, as the chord box says it beside the bass string: "Drop-3";
// empty for the original three, whose bass string says it.
const char* StringSetVoicingText(int stringSet);


// What the first hint will show, such as "3rd in Bass", or "7th on Top" when hints come from the top down.
std::string FirstHintText(int tone, ChordFamily family, bool fromTop);
