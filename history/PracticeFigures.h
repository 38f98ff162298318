#pragma once

#include "practice/ChordRecord.h"

#include <cstdint>

// The figures of some chords of the record: a shape's, a day's, a run's.
struct PracticeFigures {
    int chords = 0;
    int graded = 0;                 // listened to or graded by the player
    int known = 0;                  // found by ear, or "knew it"
    std::int64_t medianFindMs = -1; // of the timed finds; -1 with none

    void Count(const ChordRecord& record)
    {
        ++chords;
        graded += record.result != ChordResult::Ungraded;
        known += IsKnown(record.result);
    }
    double KnownShare() const { return graded > 0 ? static_cast<double>(known) / graded : 0; }

    // A find with its time: by ear, or "knew it" pressed (the moment it was pressed).
    static bool TimedFind(const ChordRecord& record)
    {
        return IsKnown(record.result) && record.findMs >= 0;
    }
};
