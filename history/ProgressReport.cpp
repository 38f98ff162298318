#include "history/ProgressReport.h"

#include "history/LowerMedian.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

std::int64_t MedianFind(const std::vector<std::int64_t>& finds)
{
    // LowerMedian needs at least one value. Of 900, 1200, 2000 and 3000 it takes index (4 - 1) / 2
    // = 1, so 1200.
    return finds.empty() ? -1 : LowerMedian(finds);
}

} // namespace

ProgressReport::ProgressReport(DayOf dayOfTime)
    : dayOf(std::move(dayOfTime))
{
}

void ProgressReport::Add(const ChordRecord& record)
{
    ++records;
    shapes.Add(record);
    roots.Add(record);
    changes.Add(record);

    const std::int64_t day = dayOf(record.shownAt);
    // Records come in time order, but for two programs writing at once: the day is nearly always the last one.
    auto at = std::find_if(days.rbegin(), days.rend(), [day](const Day& d) { return d.figures.day == day; });
    Day* entry = at != days.rend() ? &*at : &days.emplace_back(Day{DayFigures{{}, day}, {}});
    entry->figures.Count(record);
    if (PracticeFigures::TimedFind(record))
        entry->finds.push_back(record.findMs);

    if (!lastRun.empty()) {
        const ChordRecord& before = lastRun.back();
        const std::int64_t chordMs = 1000LL * (before.guessSeconds + 4LL * before.hintSeconds);
        // In unsigned arithmetic: a crafted time far from the last must not overflow.
        const auto gap = static_cast<std::uint64_t>(record.shownAt) - static_cast<std::uint64_t>(before.shownAt);
        if (record.shownAt > before.shownAt && gap > static_cast<std::uint64_t>(chordMs + kRunBreakMs))
            lastRun.clear();
    }
    lastRun.push_back(record);
}

namespace {

// Equal standing: the one missed more often is the weaker.
bool Weaker(const StandingFigures& a, const StandingFigures& b)
{
    if (a.Standing() != b.Standing())
        return a.Standing() < b.Standing();
    return a.graded - a.known > b.graded - b.known;
}

} // namespace

std::vector<ShapeSummary> ProgressReport::Weakest(const std::vector<ShapeSummary>& shapes, std::size_t count)
{
    std::vector<ShapeSummary> ranked;
    // Known every time, and found within half the guess time, is no weakness, however few the shapes.
    for (const ShapeSummary& shape : shapes) {
        const bool weak = shape.known < shape.graded || shape.medianFindShare > kSlowFindShare;
        if (shape.graded >= kRankedFrom && weak)
            ranked.push_back(shape);
    }
    std::stable_sort(ranked.begin(), ranked.end(), Weaker);
    ranked.resize(std::min(count, ranked.size()));
    return ranked;
}

std::vector<RootSummary> ProgressReport::WeakestFirst(std::vector<RootSummary> roots)
{
    std::stable_sort(roots.begin(), roots.end(), [](const RootSummary& a, const RootSummary& b) {
        const bool aRanked = a.graded >= kRankedFrom, bRanked = b.graded >= kRankedFrom;
        return aRanked != bRanked ? aRanked : Weaker(a, b);
    });
    return roots;
}

std::vector<DayFigures> ProgressReport::Days() const
{
    std::vector<DayFigures> result;
    result.reserve(days.size());
    for (const Day& day : days) {
        result.push_back(day.figures);
        result.back().medianFindMs = MedianFind(day.finds);
    }
    // Days are stored as first met, which need not be by date.
    std::sort(result.begin(), result.end(), [](const DayFigures& a, const DayFigures& b) { return a.day < b.day; });
    return result;
}

RunSummary ProgressReport::LastRun() const
{
    RunSummary run;
    std::vector<std::int64_t> finds;
    for (const ChordRecord& record : lastRun) {
        run.Count(record);
        if (PracticeFigures::TimedFind(record))
            finds.push_back(record.findMs);
    }
    run.medianFindMs = MedianFind(finds);
    if (lastRun.empty())
        return run;
    run.startedAt = lastRun.front().shownAt;
    for (const ChordRecord& record : lastRun) {
        // Leaves out ungraded chords and known ones without a find time, which have nothing to be
        // ranked by.
        if (record.result != ChordResult::Ungraded && (!IsKnown(record.result) || record.findMs >= 0))
            run.slowest.push_back(record);
    }
    // A chord not known is harder than any found; among finds, the slower the harder.
    const auto hardness = [](const ChordRecord& r) { return IsKnown(r.result) ? r.findMs : INT64_MAX; };
    std::stable_sort(run.slowest.begin(), run.slowest.end(),
                     [&hardness](const ChordRecord& a, const ChordRecord& b) { return hardness(a) > hardness(b); });
    // Two misses and finds of 900 and 4000 ms leave both misses, in the order played, then the
    // 4000.
    run.slowest.resize(std::min(kSlowest, run.slowest.size()));
    return run;
}
