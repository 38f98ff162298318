/*
 * Routes each chord's result by how far the schedule has come: dropped while off, queued in
 * waiting while on without shapes, and recorded directly once Read has set them.
 */
#include "coach/FocusSchedule.h"

#include <algorithm>

void FocusSchedule::TurnOn()
{
    on = true;
    shapes.reset();
    waiting.clear();
}

void FocusSchedule::TurnOff()
{
    on = false;
    shapes.reset();
    waiting.clear();
}

void FocusSchedule::Read(std::unique_ptr<FocusShapes> read, std::vector<std::int64_t> recentlyShown)
{
    // A reading that finishes after TurnOff is dropped here, so shapes stays null while off.
    if (!on)
        return;
    shapes = std::move(read);
    // binary_search below needs the times in order.
    std::sort(recentlyShown.begin(), recentlyShown.end());
    for (const ChordRecord& record : waiting) {
        if (!std::binary_search(recentlyShown.begin(), recentlyShown.end(), record.shownAt))
            shapes->Replay(record);
    }
    waiting.clear();
}

void FocusSchedule::ChordEnded(const ChordRecord& record)
{
    if (shapes)
        shapes->Record(record);
    else if (on)
        waiting.push_back(record);
}

bool FocusSchedule::DrillsAgain(const ChordRecord& record)
{
    return !record.previousRoot.empty() && record.result != ChordResult::Ungraded && !IsKnown(record.result);
}
