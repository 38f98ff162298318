#include "practice/ProgressionRun.h"

#include "theory/Progression.h"

#include <algorithm>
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
    last.reset();
    before.reset();
    again.clear();
    playingAgain = false;
    const std::vector<BuiltInProgression>& builtIns = BuiltInProgressions();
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
    for (const int key : keys) {
        const std::vector<ChordName> chords = builtIn ? InKey(*builtIn, key) : Transposed(choices.typed, key);
        std::vector<PlacedShape> shapes;
        if (!LeadProgression(chords, choices.stringSet, choices.firstInversion, choices.region, shapes, refused)) {
            const int tonic = builtIn ? key : (typedHome + key) % 12;
            refused = refused.substr(0, refused.size() - 1) + " (in " + KeyName(tonic, builtIn && builtIn->minorKey) +
                      "): widen the frets or choose another bass string.";
            led.clear();
            return false;
        }
        led.push_back(std::move(shapes));
        tonics.push_back(builtIn ? key : (typedHome + key) % 12);
    }
    stringSet = choices.stringSet;
    randomKeys = choices.keys == ProgressionChoices::Keys::Random;
    order.resize(led.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    keyTurn = 0;
    chord = 0;
    minorKey = builtIn && builtIn->minorKey;
    return true;
}

void ProgressionRun::RepeatChange()
{
    if (!before || !last || !again.empty())
        return;
    again = {{shownKey, shownChord}, {beforeKey, beforeChord}};
}

PlacedChoice ProgressionRun::Next(RandomSource& random)
{
    if (led.empty())
        return {};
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
            for (std::size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[static_cast<std::size_t>(random.Next()) % i]);
            if (order.size() > 1 && order.front() == lastKey)
                std::swap(order.front(), order.back());
        }
        shownKey = order[keyTurn];
        shownChord = chord;
        if (++chord == led[shownKey].size()) {
            chord = 0;
            keyTurn = (keyTurn + 1) % order.size();
        }
    }
    const PlacedShape& shape = led[shownKey][shownChord];
    before = last;
    last = shape;
    return {{stringSet, shape.chord.root, shape.chord.flavor, shape.inversion}, shape.chord.useFlats, shape.shift};
}

std::string ProgressionRun::Where() const
{
    if (!last)
        return {};
    return name + " in " + KeyName(tonics[shownKey], minorKey) + ", " + std::to_string(shownChord + 1) + " of " +
           std::to_string(led[shownKey].size()) + (playingAgain ? ", again" : "");
}
