#pragma once

#include "history/ChordRecord.h"

#include <cstdint>
#include <vector>

// What the record says of one shape (flavor, bass string, inversion), all roots together.
struct ShapeSummary {
    int flavor = 0;
    int stringSet = 0;
    int inversion = 0;
    int chords = 0;                 // practised
    int graded = 0;                 // with a result: listened to or graded by the player
    int known = 0;                  // found by ear, or "knew it"
    std::int64_t medianFindMs = -1; // of the finds by ear; -1 with none

    double KnownShare() const { return graded > 0 ? static_cast<double>(known) / graded : 0; }
};

// Gathers records into one summary per shape practised, ordered by flavor, bass string and inversion.
class ShapeSummaries {
public:
    void Add(const ChordRecord& record);
    std::vector<ShapeSummary> Result() const;

private:
    struct Shape {
        ShapeSummary summary;
        std::vector<std::int64_t> finds;
    };
    std::vector<Shape> shapes; // sorted by key
};
