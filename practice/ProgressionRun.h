#pragma once

#include "practice/PracticeSession.h"
#include "practice/RandomSource.h"
#include "theory/ChordSymbols.h"
#include "theory/NearestShape.h"

#include <optional>
#include <string>
#include <vector>

// What the player chose under Run > Progressions...
struct ProgressionChoices {
    enum class Keys { One, All, Random };

    int builtIn = 0;              // a row of BuiltInProgressions(); -1 for the typed chords
    std::vector<ChordName> typed; // as typed, in their own key
    Keys keys = Keys::One;
    int tonic = 0;          // the key (or the first of all twelve); for typed chords, semitones moved from their own
    int stringSet = 1;      // one string set at a time: the Strings list's first selected row
    int firstInversion = 0; // the Inversions list's first selected row
    FretRegion region;
};

// A progression as a run plays it: the chords of each key led by the nearest shape, key after key, and round again.
// Each key starts anew from the chosen inversion, so that every key is the same exercise. Random keys come in a new
// order each time round, never the same key twice in a row. Of all twelve keys, those with a chord that has no
// placement in the region are left out, and said so.
class ProgressionRun {
public:
    // Leads the chords in every key the run may play. False, with the refusal naming the chord and its key, when a
    // chord has no placement in the region: in the one key chosen, or in every key.
    bool Prepare(const ProgressionChoices& choices, std::string& refused);
    // After Prepare, the keys left out and the chord of each that has no place: "Within frets 5 to 9, ii-V-I has a
    // place on the A string in 7 of the 12 keys. Left out: Bb (Bbmaj7), ..."; nothing when none is.
    const std::string& LeftOut() const { return leftOut; }

    // The next chord, the first after Prepare; after the last chord of a key, the next key's first.
    PlacedChoice Next(RandomSource& random);
    // The chord before the one Next gave last; none for the first of a run.
    const std::optional<PlacedShape>& Before() const { return before; }
    // Where the run is: "ii-V-I in Bb, 2 of 3"; "..., again" while a change is played again.
    std::string Where() const;
    // The change just played comes again at once, its chord before and then itself, and the progression goes on
    // from where it was: a weak change drilled where it was missed. Nothing for the run's first chord.
    void RepeatChange();

    bool Prepared() const { return !led.empty(); }

private:
    std::string name; // of the progression
    std::string leftOut;
    std::vector<int> tonics;                   // of the keys, in the order led
    std::vector<std::vector<PlacedShape>> led; // per key
    bool minorKey = false;
    int stringSet = 1;
    bool randomKeys = false;
    std::vector<std::size_t> order; // the keys' turn, by index into led
    std::size_t keyTurn = 0;        // into order
    std::size_t chord = 0;          // the next chord of the key
    std::size_t shownKey = 0;       // the key and chord Next gave last
    std::size_t shownChord = 0;
    std::optional<PlacedShape> last; // what Next gave last
    std::optional<PlacedShape> before;
    std::size_t beforeKey = 0, beforeChord = 0; // where the chord before was in the progression
    struct Again {
        std::size_t key, chord; // a place in led
    };
    std::vector<Again> again;  // to come before the progression goes on, the next last
    bool playingAgain = false; // what Next gave last came again
};
