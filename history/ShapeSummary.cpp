#include "history/ShapeSummary.h"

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
    auto at = std::lower_bound(shapes.begin(), shapes.end(), key, [](const Shape& shape, const ShapeSummary& k) {
        return KeyOf(shape.summary) < KeyOf(k);
    });
    if (at == shapes.end() || KeyOf(at->summary) != KeyOf(key))
        at = shapes.insert(at, Shape{key, {}});
    ShapeSummary& s = at->summary;
    ++s.chords;
    if (record.result != ChordResult::Ungraded)
        ++s.graded;
    if (record.result == ChordResult::Found || record.result == ChordResult::Knew)
        ++s.known;
    if (record.result == ChordResult::Found && record.findMs >= 0)
        at->finds.push_back(record.findMs);
}

std::vector<ShapeSummary> ShapeSummaries::Result() const
{
    std::vector<ShapeSummary> result;
    result.reserve(shapes.size());
    for (const Shape& shape : shapes) {
        ShapeSummary s = shape.summary;
        if (!shape.finds.empty()) {
            std::vector<std::int64_t> finds = shape.finds;
            // The lower median of an even count: a time someone actually took.
            auto middle = finds.begin() + static_cast<std::ptrdiff_t>((finds.size() - 1) / 2);
            std::nth_element(finds.begin(), middle, finds.end());
            s.medianFindMs = *middle;
        }
        result.push_back(s);
    }
    return result;
}
