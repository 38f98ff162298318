#pragma once

#include "theory/ChordSymbols.h"

#include <array>
#include <string>
#include <vector>

// A progression by scale degree: each chord a root so many semitones above the key's tonic, and a flavor row.
struct DegreeChord {
    int semitones;
    int flavor;
};

struct BuiltInProgression {
    const char* name;
    bool minorKey; // spelled as the minor key of the tonic spells it
    std::vector<DegreeChord> chords;
};

// ii-V-I, the minor ii-V-i (resolving to minMaj7, and to min6), I-vi-ii-V, iii-vi-ii-V-I, the 12-bar blues in
// sevenths (a chord a bar), the diatonic sevenths round the cycle of fourths, and the A section of rhythm changes
// (two chords a bar).
const std::vector<BuiltInProgression>& BuiltInProgressions();

// Whether the key of that tonic is written with flats: F Bb Eb Ab Db Gb major, D G C F Bb Eb minor.
bool KeyUsesFlats(int tonic, bool minorKey);

// The tonic as its key spells it: "Bb", "Gb", "C#" for C# minor.
std::string TonicName(int tonic, bool minorKey);

// The chords of a built-in progression in the key of that tonic, each root spelled as the key spells it.
std::vector<ChordName> InKey(const BuiltInProgression& progression, int tonic);

// Typed chords moved by that many semitones, each root spelled as the major key of the last chord's root, moved
// alike, spells it (a progression ends on its tonic); unmoved, they keep the spelling they were typed in.
std::vector<ChordName> Transposed(const std::vector<ChordName>& chords, int semitones);

// The twelve tonics round the cycle of fourths from the first: C F Bb Eb ...
std::array<int, 12> CycleOfFourths(int first);
