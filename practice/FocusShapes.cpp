/*
 * Turns a chord's string set, root, flavor and inversion into one index, so that a single
 * FocusDraw holds a schedule for every combination. Results go in through that index; Next lists
 * the indices the choices allow, lets the draw pick one and maps it back to a shape.
 */
#include "practice/FocusShapes.h"

#include "practice/ChordOutcome.h"
#include "theory/ChordFlavor.h"
#include "theory/NoteName.h"
#include "theory/StringSets.h"

namespace {


constexpr int kRoots = 12;
constexpr int kInversions = 4;

const std::vector<int>& OrFirst(const std::vector<int>& rows)
{
    // Static, so the reference returned outlives the call.
    static const std::vector<int> first{0};
    return rows.empty() ? first : rows;
}

} // namespace

FocusShapes::FocusShapes()
    : draw(kStringSetCount * kRoots * kFlavorCount * kInversions)
{
}

int FocusShapes::IndexOf(const ShapeChoice& s)
{
    if (s.stringSet < 0 || s.stringSet >= kStringSetCount || s.root < 0 || s.root >= kRoots || s.flavor < 0 ||
        s.flavor >= kFlavorCount || s.inversion < 0 || s.inversion >= kInversions)
        return -1;
    // Mixed radix, inversion fastest: string set 1, root 3, flavor 2, inversion 1 gives (15 *
    // kFlavorCount + 2) * 4 + 1.
    return ((s.stringSet * kRoots + s.root) * kFlavorCount + s.flavor) * kInversions + s.inversion;
}

void FocusShapes::Record(const ShapeChoice& shape, double at, int quality)
{
    // An index of -1 is ignored by the draw.
    draw.Record(IndexOf(shape), at, quality);
}

void FocusShapes::Record(const ChordRecord& chord)
{
    if (const std::optional<int> quality = ChordOutcome::ScheduleQuality(chord)) {
        // Milliseconds to seconds since the Unix epoch; Next's now must be on the same clock.
        Record({chord.stringSet, PitchClassOfName(chord.root), chord.flavor, chord.inversion},
               static_cast<double>(chord.shownAt) / 1000, *quality);
    }
}

void FocusShapes::Replay(const ChordRecord& chord)
{
    // Counts as a draw even when ungraded.
    draw.Shown(IndexOf({chord.stringSet, PitchClassOfName(chord.root), chord.flavor, chord.inversion}));
    Record(chord);
}

ShapeChoice FocusShapes::Next(const PracticeChoices& choices, double now, double random)
{
    std::vector<ShapeChoice> shapes;
    std::vector<int> among;
    for (int stringSet : OrFirst(choices.strings))
        for (int root : OrFirst(choices.roots))
            for (int flavor : OrFirst(choices.flavors))
                for (int inversion : OrFirst(choices.inversions)) {
                    const ShapeChoice shape{stringSet, root, flavor, inversion};
                    const int index = IndexOf(shape);
                    if (index >= 0) {
                        shapes.push_back(shape);
                        among.push_back(index);
                    }
                }
    // Also counts the pick as drawn; -1 when nothing is valid, which ends in a default shape.
    const int chosen = draw.Next(now, random, among);
    for (std::size_t i = 0; i < among.size(); ++i) {
        if (among[i] == chosen)
            return shapes[i];
    }
    return {};
}
