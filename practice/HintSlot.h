#pragma once

#include "theory/NoteName.h"

#include <array>
#include <cstring>

// A revealed note of the current chord, at its voicing position; empty while fret is -1.
struct HintSlot {
    int string = 0;
    int fret = -1;
    int tone = 0;
    NoteName name{};

    bool Empty() const { return fret == -1; }
};

using HintSlots = std::array<HintSlot, 4>;

// Empties every slot; the other fields keep what they held.
inline void ClearHintSlots(HintSlots& slots)
{
    for (HintSlot& slot : slots)
        slot.fret = -1;
}

// Positions outside 0..3 are ignored.
inline void SetHintSlot(HintSlots& slots, int position, int string, int fret, int tone, const NoteName& name)
{
    if (position < 0 || position > 3)
        return;
    HintSlot& slot = slots[static_cast<std::size_t>(position)];
    slot.string = string;
    slot.fret = fret;
    slot.tone = tone;
    slot.name = name;
}
