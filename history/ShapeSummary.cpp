/*
 * Files each record under its shape as it arrives, and works out the medians only when the result
 * is asked for.
 */
#include "history/ShapeSummary.h"

#include "history/LowerMedian.h"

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
    // The first shape not below the key is either its own entry or the place where inserting keeps
    // the order that the next search relies on.
    auto at = std::lower_bound(shapes.begin(), shapes.end(), key, [](const Shape& shape, const ShapeSummary& k) {
        return KeyOf(shape.summary) < KeyOf(k);
    });
    if (at == shapes.end() || KeyOf(at->summary) != KeyOf(key))
        at = shapes.insert(at, Shape{key, {}, {}});
    at->summary.Count(record);
    if (PracticeFigures::TimedFind(record)) {
        at->finds.push_back(record.findMs);
        // A guess time of 0 counts as one second, so nothing is divided by zero. A find of 3000 ms
        // in 5 s gives 0.6, and one slower than the guess time gives 1.
        const double guessMs = 1000.0 * std::max(1, record.guessSeconds);
        at->findShares.push_back(std::min(1.0, static_cast<double>(record.findMs) / guessMs));
    }
}

std::vector<ShapeSummary> ShapeSummaries::Result() const
{
    std::vector<ShapeSummary> result;
    result.reserve(shapes.size());
    for (const Shape& shape : shapes) {
        ShapeSummary s = shape.summary;
        if (!shape.finds.empty()) {
            s.medianFindMs = LowerMedian(shape.finds);
            s.medianFindShare = LowerMedian(shape.findShares);
        }
        result.push_back(s);
    }
    return result;
}
