#pragma once

#include "history/PracticeFigures.h"
#include "practice/ChordRecord.h"

#include <cstdint>
#include <vector>

// What the record says of one shape (flavor, bass string, inversion), all roots together.
struct ShapeSummary : PracticeFigures {
    int flavor = 0;
    int stringSet = 0;
    int inversion = 0;
    double medianFindShare = 0; // of the finds by ear, the share of the guess time each took; 0 with none

    // How well the shape is known, 0..1: the share known, less up to half of it for finds that took the whole
    // guess time. A "knew it" has no time and counts as quick.
    double Standing() const { return KnownShare() * (1 - 0.5 * medianFindShare); }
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
        std::vector<double> findShares;
    };
    std::vector<Shape> shapes; // sorted by key
};
