/*
 * Groups chord records by shape, by root and by change, each group holding a running summary and a
 * tally of find times. Add picks or makes the group and feeds the record to both. Result copies
 * each summary and lets the tally write the medians into the copy, so the stored summaries carry
 * none and more records can be added afterwards.
 */
#include "history/ShapeSummary.h"

#include "history/LowerMedian.h"
#include "theory/NoteName.h"

#include <algorithm>
#include <tuple>

namespace {

auto KeyOf(const ShapeSummary& s)
{
    return std::tuple(s.flavor, s.stringSet, s.inversion);
}

} // namespace

void ShapeSummaries::Add(const ChordRecord& record)
{
    ShapeSummary key;
    key.flavor = record.flavor;
    key.stringSet = record.stringSet;
    key.inversion = record.inversion;
    // Finds the first shape not below the key: either the shape itself or the place where
    // inserting it keeps the vector sorted, which the next search depends on.
    auto at = std::lower_bound(shapes.begin(), shapes.end(), key, [](const Shape& shape, const ShapeSummary& k) {
        return KeyOf(shape.summary) < KeyOf(k);
    });
    if (at == shapes.end() || KeyOf(at->summary) != KeyOf(key))
        at = shapes.insert(at, Shape{key, {}});
    at->summary.Count(record);
    at->tally.Add(record);
}

std::vector<ShapeSummary> ShapeSummaries::Result() const
{
    std::vector<ShapeSummary> result;
    result.reserve(shapes.size());
    for (const Shape& shape : shapes) {
        result.push_back(shape.summary);
        shape.tally.Into(result.back());
    }
    return result;
}

void StandingTally::Add(const ChordRecord& record)
{
    // Both vectors grow together or not at all, so Into need only test one for being empty.
    if (!PracticeFigures::TimedFind(record))
        return;
    finds.push_back(record.findMs);
    // At least one second is assumed, which avoids dividing by zero. A find of 4000 ms in a 10 s
    // guess time gives 0.4; a later one is capped at 1, so Standing loses at most half.
    const double guessMs = 1000.0 * std::max(1, record.guessSeconds);
    findShares.push_back(std::min(1.0, static_cast<double>(record.findMs) / guessMs));
}

void StandingTally::Into(StandingFigures& figures) const
{
    if (finds.empty())
        return;
    figures.medianFindMs = LowerMedian(finds);
    figures.medianFindShare = LowerMedian(findShares);
}

void RootSummaries::Add(const ChordRecord& record)
{
    const int pitchClass = PitchClassOfName(record.root);
    // Must come before the cast below, which would turn a negative number into a huge index.
    if (pitchClass < 0)
        return;
    Root& root = roots[static_cast<std::size_t>(pitchClass)];
    root.summary.pitchClass = pitchClass;
    root.summary.Count(record);
    root.tally.Add(record);
}

std::vector<RootSummary> RootSummaries::Result() const
{
    std::vector<RootSummary> result;
    for (const Root& root : roots) {
        if (root.summary.chords == 0)
            continue;
        result.push_back(root.summary);
        root.tally.Into(result.back());
    }
    return result;
}

void ChangeSummaries::Add(const ChordRecord& record)
{
    if (record.previousRoot.empty())
        return;
    // The size is the slot a new change will take, and is ignored when the key exists. The
    // push_back below must follow for each new key, or later positions would be wrong. Positions
    // stay valid when the vector grows, unlike pointers.
    const auto [found, isNew] =
        index.try_emplace(Key{record.previousRoot, record.previousFlavor, record.previousInversion, record.root,
                              record.flavor, record.inversion, record.stringSet},
                          changes.size());
    if (isNew) {
        ChangeSummary summary;
        summary.fromRoot = record.previousRoot;
        summary.fromFlavor = record.previousFlavor;
        summary.fromInversion = record.previousInversion;
        summary.toRoot = record.root;
        summary.toFlavor = record.flavor;
        summary.toInversion = record.inversion;
        summary.stringSet = record.stringSet;
        changes.push_back(Change{summary, {}});
    }
    Change& change = changes[found->second];
    change.summary.Count(record);
    change.tally.Add(record);
}

std::vector<ChangeSummary> ChangeSummaries::Result() const
{
    std::vector<ChangeSummary> result;
    result.reserve(changes.size());
    for (const Change& change : changes) {
        result.push_back(change.summary);
        change.tally.Into(result.back());
    }
    return result;
}

std::vector<ChangeSummary> ChangeSummaries::Slowest(std::vector<ChangeSummary> all, std::size_t count)
{
    // A change with nothing graded has no standing to rank by.
    std::erase_if(all, [](const ChangeSummary& change) { return change.graded == 0; });
    std::stable_sort(all.begin(), all.end(), [](const ChangeSummary& a, const ChangeSummary& b) {
        // The negated median puts the slower first at equal standing: -5000 sorts before -3000.
        // Full ties keep the order they came in.
        return std::tuple(a.Standing(), -a.medianFindMs) < std::tuple(b.Standing(), -b.medianFindMs);
    });
    // Resizing without this test would pad a short list with blank changes.
    if (all.size() > count)
        all.resize(count);
    return all;
}
