#pragma once

#include "theory/ChordSymbols.h"
#include "theory/Voicing.h"

#include <optional>
#include <string>
#include <vector>

// The frets a shape's four notes may lie on, from and to inclusive (1..17).
struct FretRegion {
    int from = 1;
    int to = kLastFret;
    bool operator==(const FretRegion&) const = default;
};

// A shape of the chart placed on the neck: the chart's frets, or those moved twelve frets up or down.
struct PlacedShape {
    ChordName chord;
    int inversion = 0; // the tone index in the bass
    int shift = 0;     // -12, 0 or 12 frets from the chart's
    Voicing notes{};   // the frets as placed
    bool operator==(const PlacedShape&) const = default;
};

// The chart's shape of the chord (the voicer's, on the string set, in the inversion), at each of its placements whose
// four frets all lie in the region, lowest first.
std::vector<PlacedShape> Placements(const ChordName& chord, int stringSet, int inversion, FretRegion region);

// The bass string of a string set, as a player names it: "low E", "A", "D".
const char* BassStringName(int stringSet);
// Where a set's shapes lie, as a sentence names them: "A string"; beyond the original three sets with the voicing,
// "A string (drop-3)".
std::string StringSetPhrase(int stringSet);

// Whether every note of a shape, moved by so many frets, lies in the region.
bool LiesIn(const Voicing& shape, int shift, FretRegion region);
// Where the drill shows a voiced shape: at its chart frets (0) when they lie in the region, else twelve frets up or
// down when those do; none when neither does.
std::optional<int> ShiftInRegion(const Voicing& chart, FretRegion region);

// The sum over the strings of the semitones each voice moves from one shape to the next, and the largest of them.
// Both shapes lie on the same string set.
struct Movement {
    int total = 0;
    int largest = 0;
};
Movement MovementBetween(const Voicing& from, const Voicing& to);

// Leads a progression through the region on the string set by the nearest shape. The first chord is the chosen
// inversion at its lowest placement in the region, or, when it has none there, the lowest placement (by bass pitch)
// of any inversion. Each next chord is, among its four inversions and their placements in the region, the one with
// the least total movement from the chord before; ties go to the smaller largest single move, then to the lower
// bass. False when a chord has no placement in the region, with a message that names it (and the chord in unplaced,
// when given).
bool LeadProgression(const std::vector<ChordName>& chords, int stringSet, int firstInversion, FretRegion region,
                     std::vector<PlacedShape>& led, std::string& refused, ChordName* unplaced = nullptr);
