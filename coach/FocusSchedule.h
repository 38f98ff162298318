#pragma once

#include "practice/ChordRecord.h"
#include "practice/FocusShapes.h"

#include <cstdint>
#include <memory>
#include <vector>

// Focus on Weak Shapes as the run meets it: the schedule starts from the practice record, read on a thread of the
// caller's; the results of chords that end while it is read wait and are replayed once it is in, unless the
// reading met them in the record already; and in a progression a change missed is drilled again at once. Qt-free.
class FocusSchedule {
public:
    // Ticked: the schedule is to be read, and results wait for it. Unticked: nothing is kept.
    void TurnOn();
    void TurnOff();
    bool On() const { return on; }
    // The schedule, once read; nullptr before (chords are drawn as without the item meanwhile).
    FocusShapes* Shapes() const { return shapes.get(); }
    // The reading came: the schedule, and when the chords it read that may have ended this session were shown.
    void Read(std::unique_ptr<FocusShapes> read, std::vector<std::int64_t> recentlyShown);
    void ChordEnded(const ChordRecord& record);
    // A change of a progression (a chord with one before it) graded as missed or not found: played again at once.
    static bool DrillsAgain(const ChordRecord& record);

private:
    bool on = false;
    std::unique_ptr<FocusShapes> shapes;
    std::vector<ChordRecord> waiting;
};
