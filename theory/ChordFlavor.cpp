/*
 * Answers questions about a flavor row: its family, its four pitch classes on a root, its chord
 * symbol and its list name. A row outside the table falls back to row 0 or the seventh family, but
 * the list name becomes "?".
 */
#include "theory/ChordFlavor.h"

#include "theory/NoteName.h"

namespace {

const ChordFlavor& FlavorRow(int flavorRow)
{
    return kFlavorTable[static_cast<std::size_t>(flavorRow >= 0 && flavorRow < kFlavorCount ? flavorRow : 0)];
}

} // namespace

ChordFamily FamilyOfFlavor(int flavorRow)
{
    return flavorRow >= 0 && flavorRow < kFlavorCount ? FlavorRow(flavorRow).family : SeventhFamily;
}

std::array<int, 4> FlavorPitchClasses(int root, int flavorRow)
{
    // Root 10 with offset 7 gives 17, which wraps to 5.
    const ChordFlavor& row = FlavorRow(flavorRow);
    std::array<int, 4> pitchClasses{};
    for (std::size_t i = 0; i < 4; ++i)
        pitchClasses[i] = (((root + row.offsets[i]) % 12) + 12) % 12;
    return pitchClasses;
}

void ChordSymbol(int root, int flavorRow, bool useFlats, std::string& symbol)
{
    // This replaces whatever the string held, so it must come before the suffix is appended.
    PitchClassName(root, useFlats, symbol);
    symbol += FlavorRow(flavorRow).suffix;
}

const char* FlavorRowName(int flavorRow)
{
    if (flavorRow < 0 || flavorRow >= kFlavorCount)
        return "?";
    // Row 1 is the plain "7" by its place in the table; reordering the table means changing this
    // index.
    return flavorRow == 1 ? "Dom7" : kFlavorTable[static_cast<std::size_t>(flavorRow)].suffix;
}
