/*
 * Plays a progression through one or more keys, chord by chord. Prepare works out the shapes of
 * every key beforehand and drops the keys that cannot be placed, so Next only walks the finished
 * table. The walk has two positions: the chord to come (keyTurn and chord) and the chord given
 * last (shownKey and shownChord). RepeatChange queues places already played, which Next serves
 * first without moving the chord to come.
 */
#include "practice/ProgressionRun.h"

#include "theory/ChordFlavor.h"
#include "theory/Progression.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

std::string KeyName(int tonic, bool minorKey)
{
    return TonicName(tonic, minorKey) + (minorKey ? " minor" : "");
}

} // namespace

bool ProgressionRun::Prepare(const ProgressionChoices& choices, std::string& refused)
{
    led.clear();
    tonics.clear();
    leftOut.clear();
    last.reset();
    before.reset();
    again.clear();
    playingAgain = false;
    const std::vector<BuiltInProgression>& builtIns = BuiltInProgressions();
    // Any row outside the table, not just -1, means the typed chords.
    const bool typed = choices.builtIn < 0 || choices.builtIn >= static_cast<int>(builtIns.size());
    const BuiltInProgression* builtIn = typed ? nullptr : &builtIns[static_cast<std::size_t>(choices.builtIn)];
    if (typed && choices.typed.empty()) {
        refused = "No chords to play: choose a progression or type one.";
        return false;
    }
    name = builtIn ? builtIn->name : "Your progression";
    std::vector<int> keys{choices.tonic};
    if (choices.keys != ProgressionChoices::Keys::One) {
        const std::array<int, 12> cycle = CycleOfFourths(choices.tonic);
        keys.assign(cycle.begin(), cycle.end());
    }
    // A typed progression's key is its last chord's root, moved alike.
    const int typedHome = typed ? choices.typed.back().root : 0;
    const bool minor = builtIn && builtIn->minorKey;
    std::string firstRefusal, leftOutKeys;
    for (const int key : keys) {
        const std::vector<ChordName> chords = builtIn ? InKey(*builtIn, key) : Transposed(choices.typed, key);
        // For typed chords the key is a distance to move, so the tonic is the moved last root:
        // home 7 moved by 7 gives 14 % 12 = 2.
        const int tonic = builtIn ? key : (typedHome + key) % 12;
        std::vector<PlacedShape> shapes;
        ChordName unplaced;
        if (!LeadProgression(chords, choices.stringSet, choices.firstInversion, choices.region, shapes, refused,
                             &unplaced)) {
            // Only the first failing key's refusal is kept, for use when no key can be led. Its
            // last character is cut so that the sentence can go on with the key and the advice.
            if (firstRefusal.empty())
                firstRefusal = refused.substr(0, refused.size() - 1) + " (in " + KeyName(tonic, minor) +
                               "): widen the frets or choose another bass string.";
            std::string symbol;
            ChordSymbol(unplaced.root, unplaced.flavor, unplaced.useFlats, symbol);
            leftOutKeys += (leftOutKeys.empty() ? "" : ", ") + KeyName(tonic, minor) + " (" + symbol + ")";
            continue;
        }
        // Pushed together, so that one index finds a key's shapes and its tonic.
        led.push_back(std::move(shapes));
        tonics.push_back(tonic);
    }
    if (led.empty()) { // in the one key chosen, or in every key
        refused = firstRefusal;
        return false;
    }
    // A single key that failed has returned above, so keys are left out here only when all twelve
    // were tried.
    if (!leftOutKeys.empty())
        leftOut = "Within frets " + std::to_string(choices.region.from) + " to " + std::to_string(choices.region.to) +
                  ", " + (typed ? "your progression" : name) + " has a place on the " +
                  StringSetPhrase(choices.stringSet) + " in " + std::to_string(led.size()) +
                  " of the 12 keys. Left out: " + leftOutKeys + ".";
    stringSet = choices.stringSet;
    randomKeys = choices.keys == ProgressionChoices::Keys::Random;
    // The order holds indices into led, not pitch classes, because skipped keys leave no gap
    // there.
    order.resize(led.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    keyTurn = 0;
    chord = 0;
    minorKey = minor;
    return true;
}

void ProgressionRun::RepeatChange()
{
    if (!before || !last || !again.empty())
        return;
    // Taken from the back, so the earlier chord comes first. After chords 1 and 2 of 3, Next gives
    // 1, 2 and then 3. A repeat still waiting blocks another.
    again = {{shownKey, shownChord}, {beforeKey, beforeChord}};
}

PlacedChoice ProgressionRun::Next(RandomSource& random)
{
    if (led.empty())
        return {};
    // On the first call after Prepare these may be places from an earlier run, but before stays
    // empty then, so RepeatChange does not use them.
    beforeKey = shownKey;
    beforeChord = shownChord;
    playingAgain = !again.empty();
    if (playingAgain) {
        shownKey = again.back().key;
        shownChord = again.back().chord;
        again.pop_back();
    } else {
        if (chord == 0 && keyTurn == 0 && randomKeys) {
            // A new round in a new order; its first key is never the one just played.
            const std::size_t lastKey = last ? shownKey : led.size();
            // Shuffles from the back, each place swapping with one at or before it.
            for (std::size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[static_cast<std::size_t>(random.Next()) % i]);
            // Indices in the order are distinct, so the back one surely differs from the key just
            // played. Before anything is played lastKey is led.size(), which matches none.
            if (order.size() > 1 && order.front() == lastKey)
                std::swap(order.front(), order.back());
        }
        shownKey = order[keyTurn];
        shownChord = chord;
        // The position moves on past the chord being given. After the last key's last chord both
        // counters are 0 again, which is what starts a new round, and a new shuffle, on the next
        // call.
        if (++chord == led[shownKey].size()) {
            chord = 0;
            keyTurn = (keyTurn + 1) % order.size();
        }
    }
    const PlacedShape& shape = led[shownKey][shownChord];
    // Repeated chords pass through here too, so a repeated change can itself be repeated once both
    // its chords have come.
    before = last;
    last = shape;
    return {{stringSet, shape.chord.root, shape.chord.flavor, shape.inversion}, shape.chord.useFlats, shape.shift};
}

std::string ProgressionRun::Where() const
{
    if (!last)
        return {};
    // Reads the place given last, since chord and keyTurn already point to the one after it.
    return name + " in " + KeyName(tonics[shownKey], minorKey) + ", " + std::to_string(shownChord + 1) + " of " +
           std::to_string(led[shownKey].size()) + (playingAgain ? ", again" : "");
}
