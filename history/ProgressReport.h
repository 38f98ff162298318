#pragma once

#include "history/PracticeFigures.h"
#include "history/ShapeSummary.h"
#include "practice/ChordRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct DayFigures : PracticeFigures {
    std::int64_t day = 0; // as the report's day function counts days
};

struct RunSummary : PracticeFigures {
    std::int64_t startedAt = 0; // the first chord's time, milliseconds since the Unix epoch
    // The run's hardest chords, at most kSlowest: those missed or not found first, then the slowest finds.
    std::vector<ChordRecord> slowest;
};

// What the Progress window shows, gathered from the practice record in the order it was written: each shape's
// standing, the days, the last run, the weakest shapes.
class ProgressReport {
public:
    // A run ends where the record pauses longer than a chord's guess time and hints take, by this much.
    static constexpr std::int64_t kRunBreakMs = 60000;
    // Graded chords a shape needs before it is ranked: one miss says little.
    static constexpr int kRankedFrom = 3;
    // A shape always known is weak only when its finds take more than this share of the guess time.
    static constexpr double kSlowFindShare = 0.5;
    // Days of practice a trend needs before it is drawn.
    static constexpr std::size_t kTrendFrom = 5;
    static constexpr std::size_t kSlowest = 3;

    // The day (any count that grows by one a day, such as the local date's day number) of a time in milliseconds
    // since the Unix epoch.
    using DayOf = std::function<std::int64_t(std::int64_t)>;
    explicit ProgressReport(DayOf dayOf);

    void Add(const ChordRecord& record);

    int Records() const { return records; }
    std::vector<ShapeSummary> Shapes() const { return shapes.Result(); }
    // Each root practised, in pitch-class order from C.
    std::vector<RootSummary> Roots() const { return roots.Result(); }
    // Each change of a progression practised, in the order first met.
    std::vector<ChangeSummary> Changes() const { return changes.Result(); }
    // Of the shapes, those ranked (with kRankedFrom graded chords) and weak (missed at times, or found slowly), least
    // known first; at most count of them.
    static std::vector<ShapeSummary> Weakest(const std::vector<ShapeSummary>& shapes, std::size_t count);
    // The roots, ranked as the shapes are, least known first; those with fewer graded chords after them.
    static std::vector<RootSummary> WeakestFirst(std::vector<RootSummary> roots);
    // Each day with practice, oldest first.
    std::vector<DayFigures> Days() const;
    RunSummary LastRun() const;

private:
    struct Day {
        DayFigures figures;
        std::vector<std::int64_t> finds;
    };
    DayOf dayOf;
    int records = 0;
    ShapeSummaries shapes;
    RootSummaries roots;
    ChangeSummaries changes;
    std::vector<Day> days; // in the order first met
    std::vector<ChordRecord> lastRun;
};
