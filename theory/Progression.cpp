/*
 * Holds a table of progressions stored as semitone offsets from a tonic and turns them into chords
 * with real roots. Spelling is decided once per key by KeyUsesFlats and stamped on each chord, so
 * a progression never mixes sharps and flats. InKey takes the key from its caller, while
 * Transposed infers it from the last chord's root. Pitch classes are kept modulo 12, and the
 * functions share no state beyond the constant table.
 */
#include "theory/Progression.h"

#include "theory/NoteName.h"

namespace {

// Rows of the flavor table.
constexpr int kMaj7 = 0, kDom7 = 1, kMin7 = 2, kMin6 = 4, kMin7b5 = 5, kMinMaj7 = 9;

} // namespace

const std::vector<BuiltInProgression>& BuiltInProgressions()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<BuiltInProgression> progressions{
        {"ii-V-I", false, {{2, kMin7}, {7, kDom7}, {0, kMaj7}}},
        {"Minor ii-V-i (minMaj7)", true, {{2, kMin7b5}, {7, kDom7}, {0, kMinMaj7}}},
        {"Minor ii-V-i (min6)", true, {{2, kMin7b5}, {7, kDom7}, {0, kMin6}}},
        {"I-vi-ii-V", false, {{0, kMaj7}, {9, kMin7}, {2, kMin7}, {7, kDom7}}},
        {"iii-vi-ii-V-I", false, {{4, kMin7}, {9, kMin7}, {2, kMin7}, {7, kDom7}, {0, kMaj7}}},
        {"12-bar blues",
         false,
         {{0, kDom7},
          {5, kDom7},
          {0, kDom7},
          {0, kDom7},
          {5, kDom7},
          {5, kDom7},
          {0, kDom7},
          {0, kDom7},
          {7, kDom7},
          {5, kDom7},
          {0, kDom7},
          {7, kDom7}}},
        {"Diatonic sevenths in fourths",
         false,
         {{0, kMaj7}, {5, kMaj7}, {11, kMin7b5}, {4, kMin7}, {9, kMin7}, {2, kMin7}, {7, kDom7}}},
        {"Rhythm changes, A section",
         false,
         {{0, kMaj7},
          {9, kDom7},
          {2, kMin7},
          {7, kDom7},
          {4, kMin7},
          {9, kDom7},
          {2, kMin7},
          {7, kDom7},
          {7, kMin7},
          {0, kDom7},
          {5, kMaj7},
          {10, kDom7},
          {4, kMin7},
          {9, kDom7},
          {2, kMin7},
          {7, kDom7}}},
    };
    return progressions;
}

bool KeyUsesFlats(int tonic, bool minorKey)
{
    // The major key's signature; a minor key has its relative major's. Gb rather than F#: six flats read as
    // easily as six sharps, and the cycle of fourths comes to it from the flat side.
    const int major = ((tonic + (minorKey ? 3 : 0)) % 12 + 12) % 12;
    // Worked case: C# minor is 1 + 3 = 4, E major, so sharps; D minor is 2 + 3 = 5, F major, so
    // flats.
    switch (major) {
    case 5:
    case 10:
    case 3:
    case 8:
    case 1:
    case 6:
        return true;
    default:
        return false;
    }
}

std::string TonicName(int tonic, bool minorKey)
{
    std::string name;
    // The tonic is brought into 0..11 first, because PitchClassName answers "?" outside it; -2
    // becomes 10.
    PitchClassName(((tonic % 12) + 12) % 12, KeyUsesFlats(tonic, minorKey), name);
    return name;
}

std::vector<ChordName> InKey(const BuiltInProgression& progression, int tonic)
{
    std::vector<ChordName> chords;
    // ii-V-I with tonic 10 gives roots 0, 5 and 10 with flats: C, F, Bb.
    const bool flats = KeyUsesFlats(tonic, progression.minorKey);
    for (const DegreeChord& degree : progression.chords)
        chords.push_back({(tonic + degree.semitones) % 12, degree.flavor, flats});
    return chords;
}

std::vector<ChordName> Transposed(const std::vector<ChordName>& chords, int semitones)
{
    // The second modulo turns a downward move into its upward equal: -2 becomes 10.
    const int shift = ((semitones % 12) + 12) % 12;
    // A whole number of octaves also returns here, keeping the typed spelling; the empty check
    // protects back() below.
    if (shift == 0 || chords.empty())
        return chords;
    const bool flats = KeyUsesFlats(chords.back().root + shift, false);
    std::vector<ChordName> moved;
    for (const ChordName& chord : chords)
        moved.push_back({(chord.root + shift) % 12, chord.flavor, flats});
    return moved;
}

std::array<int, 12> CycleOfFourths(int first)
{
    std::array<int, 12> tonics{};
    // Five and twelve share no factor, so the twelve steps reach each pitch class exactly once:
    // from 0 they run 0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7.
    for (int i = 0; i < 12; ++i)
        tonics[static_cast<std::size_t>(i)] = ((first + 5 * i) % 12 + 12) % 12;
    return tonics;
}
