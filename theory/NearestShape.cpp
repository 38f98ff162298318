/*
 * Places chord shapes within a range of frets and chains them into a progression with little hand
 * movement. Placements voices a chord and keeps the octave positions that fit the region;
 * LeadProgression gathers these over the four inversions and compares them through
 * MovementBetween. Each choice is final and becomes the starting point for the next chord, so the
 * path is the nearest step each time, not the smallest total over the whole progression. The text
 * helpers supply the wording for a refusal.
 */
#include "theory/NearestShape.h"

#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"
#include "theory/StringSets.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

int BassPitch(const PlacedShape& shape)
{
    return PitchAt(shape.notes[0].string, shape.notes[0].fret);
}

} // namespace

const char* BassStringName(int stringSet)
{
    static constexpr const char* kNames[] = {"low E", "A", "D"};
    const int bass = kStringSets[static_cast<std::size_t>(std::clamp(stringSet, 0, kStringSetCount - 1))].strings[0];
    return kNames[std::clamp(bass, 0, 2)];
}

std::string StringSetPhrase(int stringSet)
{
    const std::string bass = std::string(BassStringName(stringSet)) + " string";
    if (stringSet < kOriginalStringSets)
        return bass;
    // Only the upper bound needs care here, since negative sets have already returned above.
    const StringSet& set = kStringSets[static_cast<std::size_t>(std::min(stringSet, kStringSetCount - 1))];
    return bass + " (" + VoicingName(set.voicing) + ")";
}

bool LiesIn(const Voicing& shape, int shift, FretRegion region)
{
    return std::all_of(shape.begin(), shape.end(), [&](const VoicingNote& note) {
        return note.fret + shift >= region.from && note.fret + shift <= region.to;
    });
}

std::optional<int> ShiftInRegion(const Voicing& chart, FretRegion region)
{
    // The order is the preference: the chart's own frets win whenever they fit. A shape on frets 3
    // to 5 with the region 12 to 17 fails at 0 and -12, then fits at 12 as frets 15 to 17.
    for (const int shift : {0, -12, 12}) {
        if (LiesIn(chart, shift, region))
            return shift;
    }
    return std::nullopt;
}

std::vector<PlacedShape> Placements(const ChordName& chord, int stringSet, int inversion, FretRegion region)
{
    ChordVoicer voicer;
    voicer.VoiceFlavor(chord.root, chord.flavor, stringSet, inversion, chord.useFlats);
    std::vector<PlacedShape> placed;
    // Shifts run upward, which gives the lowest-first order. A region starting at fret 1 or higher
    // also rejects shifts that would leave the neck at the nut.
    for (const int shift : {-12, 0, 12}) {
        if (!LiesIn(voicer.Notes(), shift, region))
            continue;
        PlacedShape shape{chord, inversion, shift, voicer.Notes()};
        for (VoicingNote& note : shape.notes)
            note.fret += shift;
        placed.push_back(shape);
    }
    return placed;
}

Movement MovementBetween(const Voicing& from, const Voicing& to)
{
    Movement movement;
    for (const VoicingNote& before : from) {
        for (const VoicingNote& after : to) {
            // Voices are paired by string, not by position, and a string found in only one shape
            // adds nothing. Moves of 2, 0, 1 and 2 semitones give a total of 5 and a largest of 2.
            if (after.string != before.string)
                continue;
            const int move = std::abs(PitchAt(after.string, after.fret) - PitchAt(before.string, before.fret));
            movement.total += move;
            movement.largest = std::max(movement.largest, move);
        }
    }
    return movement;
}

bool LeadProgression(const std::vector<ChordName>& chords, int stringSet, int firstInversion, FretRegion region,
                     std::vector<PlacedShape>& led, std::string& refused, ChordName* unplaced)
{
    led.clear();
    for (const ChordName& chord : chords) {
        std::vector<PlacedShape> candidates;
        for (int inversion = 0; inversion < 4; ++inversion) {
            const std::vector<PlacedShape> placed = Placements(chord, stringSet, inversion, region);
            candidates.insert(candidates.end(), placed.begin(), placed.end());
        }
        if (candidates.empty()) {
            std::string symbol;
            ChordSymbol(chord.root, chord.flavor, chord.useFlats, symbol);
            refused = symbol + " has no shape on the " + StringSetPhrase(stringSet) + " within frets " +
                      std::to_string(region.from) + " to " + std::to_string(region.to) + ".";
            if (unplaced)
                *unplaced = chord;
            // Shapes already chosen for earlier chords are discarded, so a refusal never leaves a
            // partial progression.
            led.clear();
            return false;
        }
        const auto lowerBass = [](const PlacedShape& a, const PlacedShape& b) { return BassPitch(a) < BassPitch(b); };
        if (led.empty()) {
            std::vector<PlacedShape> chosen;
            std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(chosen),
                         [&](const PlacedShape& shape) { return shape.inversion == firstInversion; });
            // An inversion with no placement in the region falls back to all candidates. The list
            // used is never empty, so the result of min_element can be dereferenced.
            const std::vector<PlacedShape>& from = chosen.empty() ? candidates : chosen;
            led.push_back(*std::min_element(from.begin(), from.end(), lowerBass));
            continue;
        }
        // This refers into led, and push_back may move the elements. The argument below is worked
        // out before that happens, so before must not be read after the push.
        const Voicing& before = led.back().notes;
        const auto key = [&](const PlacedShape& shape) {
            const Movement movement = MovementBetween(before, shape.notes);
            // Tuples compare from left to right, so a total of 6 with a largest move of 2 beats 6
            // with 3, and the bass pitch counts only when both are equal. On a full tie
            // min_element keeps the earliest candidate, which has the lower inversion.
            return std::tuple(movement.total, movement.largest, BassPitch(shape));
        };
        led.push_back(*std::min_element(candidates.begin(), candidates.end(),
                                        [&](const PlacedShape& a, const PlacedShape& b) { return key(a) < key(b); }));
    }
    return true;
}
