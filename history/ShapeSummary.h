#pragma once

#include "history/PracticeFigures.h"
#include "practice/ChordRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// Figures with how quickly the finds came: of a shape, of a root.
struct StandingFigures : PracticeFigures {
    double medianFindShare = 0; // of the finds by ear, the share of the guess time each took; 0 with none

    // How well it is known, 0..1: the share known, less up to half of it for finds that took the whole guess
    // time. A "knew it" has no time and counts as quick.
    double Standing() const { return KnownShare() * (1 - 0.5 * medianFindShare); }
};

// Counts records into standing figures, keeping the finds' times for their medians.
class StandingTally {
public:
    void Add(const ChordRecord& record);
    // The figures with their medians filled in.
    void Into(StandingFigures& figures) const;

private:
    std::vector<std::int64_t> finds;
    std::vector<double> findShares;
};

// What the record says of one shape (flavor, bass string, inversion), all roots together.
struct ShapeSummary : StandingFigures {
    int flavor = 0;
    int stringSet = 0;
    int inversion = 0;
};

// What the record says of one root (its pitch class, however spelled), all shapes together: finding the bass note
// in F# can be the hard part, not the shape.
struct RootSummary : StandingFigures {
    int pitchClass = 0;
};

// What the record says of one change of a progression, every time it came: from a chord (its root as spelled, its
// flavor and inversion) to the next on the same bass string.
struct ChangeSummary : StandingFigures {
    std::string fromRoot;
    int fromFlavor = 0;
    int fromInversion = 0;
    std::string toRoot;
    int toFlavor = 0;
    int toInversion = 0;
    int stringSet = 0;
};

// Gathers the records of changes (chords with one before them) into one summary per change.
class ChangeSummaries {
public:
    void Add(const ChordRecord& record);
    std::vector<ChangeSummary> Result() const;
    // The slowest of them, at most count: the least known first (misses count against a change as a shape's do),
    // then the slowest median find.
    static std::vector<ChangeSummary> Slowest(std::vector<ChangeSummary> changes, std::size_t count);

private:
    struct Change {
        ChangeSummary summary;
        StandingTally tally;
    };
    std::vector<Change> changes; // in the order first met
    // Where each change is among them: a record of thousands of distinct changes is read in one pass, not searched.
    using Key = std::tuple<std::string, int, int, std::string, int, int, int>;
    std::map<Key, std::size_t> index;
};

// Gathers records into one summary per shape practised, ordered by flavor, bass string and inversion.
class ShapeSummaries {
public:
    void Add(const ChordRecord& record);
    std::vector<ShapeSummary> Result() const;

private:
    struct Shape {
        ShapeSummary summary;
        StandingTally tally;
    };
    std::vector<Shape> shapes; // sorted by key
};

// Gathers records into one summary per root practised, by pitch class; names that are no note are left out.
class RootSummaries {
public:
    void Add(const ChordRecord& record);
    std::vector<RootSummary> Result() const;

private:
    struct Root {
        RootSummary summary;
        StandingTally tally;
    };
    std::array<Root, 12> roots{};
};
