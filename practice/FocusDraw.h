#pragma once

#include <cstdint>
#include <vector>

// The draw that favours weak shapes: each shape of the selections is scheduled as in SM-2 (Wozniak, 1987): a
// shape found quickly comes back after a growing interval, one missed comes back soon, and one never tried
// comes before those not yet due. Times are seconds on any clock; shapes are indices into the caller's list.
// No shape waits longer than kMaxGapShare times the selection's size in draws, whatever its schedule (the draws
// counted across days when the record's chords are replayed into it, a shape never drawn counted from the first
// draw): when that limit would otherwise be missed, the shape nearest to it comes. None comes again within
// kRestDraws draws of its last.
class FocusDraw {
public:
    // How the guess time went, for the schedule: 5 found at once ... 0 not at all (SM-2's quality).
    static int Quality(bool known, std::int64_t findMs, int guessSeconds);

    explicit FocusDraw(int shapeCount);

    // A result of a shape at a time: 0-5, as Quality gives.
    void Record(int shape, double at, int quality);
    // A draw made elsewhere (a chord of the record, or one drawn while this schedule was being read): it counts
    // for the waits as a draw of this shape.
    void Shown(int shape);
    // The next shape at the time; random is a number in [0, 1) to break ties among those due.
    int Next(double now, double random);
    // The same among some shapes only (the selections in force): the gap rule counts their number.
    int Next(double now, double random, const std::vector<int>& among);

    static constexpr double kAgainInterval = 30;           // seconds, after a miss
    static constexpr double kFirstInterval = 60;           // after a first success
    static constexpr double kSecondInterval = 300;         // after a second
    static constexpr double kKnownAtSightInterval = 86400; // after a quick find the first time a shape is seen
    static constexpr double kMaxGapShare = 3.0;            // of the selection's size, in draws
    // A shape rests this many draws after it is drawn (fewer in a smaller selection: one less than its size).
    static constexpr int kRestDraws = 2;

private:
    struct Shape {
        int repetitions = 0;
        double ease = 2.5;
        double interval = 0;
        double due = 0;
        bool seen = false;
        std::int64_t lastDraw = -1;
    };
    std::vector<Shape> shapes;
    std::int64_t draws = 0;
};
