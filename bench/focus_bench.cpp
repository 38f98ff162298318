// The focus draw's share of the tick that changes the chord: FocusShapes::Next over every shape there is (12 roots,
// 18 flavors, the 7 string sets, 4 inversions), its schedule rebuilt from 100,000 records; and the rebuilding itself.

#include "practice/FocusShapes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times FocusShapes in two ways: drawing a shape over the full set of choices, and building its
// state again from synthetic records. Both benchmarks replay the same generated history, oldest
// first. The draw benchmark then carries on from where that history ends.
PracticeChoices Everything()
{
    PracticeChoices choices;
    choices.strings = {0, 1, 2, 3, 4, 5, 6};
    for (int root = 0; root < 12; ++root)
        choices.roots.push_back(root);
    for (int flavor = 0; flavor < 18; ++flavor)
        choices.flavors.push_back(flavor);
    choices.inversions = {0, 1, 2, 3};
    return choices;
}

std::vector<ChordRecord> Record(int count)
{
    static const char* const kRoots[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    std::vector<ChordRecord> records(static_cast<std::size_t>(count));
    // The four indices repeat together every 252 records (the least common multiple of 12, 18, 7
    // and 4), so 100,000 records revisit 252 different shapes about 397 times each.
    for (int i = 0; i < count; ++i) {
        ChordRecord& r = records[static_cast<std::size_t>(i)];
        r.shownAt = 1700000000000 + static_cast<std::int64_t>(i) * 14000;
        r.root = kRoots[i * 7 % 12];
        r.flavor = i * 5 % 18;
        r.stringSet = i % 7;
        r.inversion = i * 3 % 4;
        r.guessSeconds = 5;
        // NotFound falls exactly on inversion 0, since i * 3 % 4 is 0 only when i % 4 is.
        r.result = i % 4 == 0 ? ChordResult::NotFound : ChordResult::Found;
        r.findMs = r.result == ChordResult::Found ? 1000 + i % 3000 : -1;
    }
    return records;
}

void BM_FocusNextOverEveryShape(benchmark::State& state)
{
    FocusShapes focus;
    for (const ChordRecord& r : Record(100000))
        focus.Replay(r);
    const PracticeChoices choices = Everything();
    // Seconds, where shownAt is in milliseconds: 14 s after the last record, so time never runs
    // backwards.
    double now = 1700000000 + 100000 * 14.0;
    for (auto _ : state) {
        const ShapeChoice shape = focus.Next(choices, now, 0.5);
        // Timed along with the draw; each result changes the state the next draw sees.
        focus.Record(shape, now + 5, 4);
        now += 14;
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_FocusNextOverEveryShape)->Unit(benchmark::kMicrosecond);

void BM_FocusRebuiltFrom100000Records(benchmark::State& state)
{
    const std::vector<ChordRecord> records = Record(100000);
    for (auto _ : state) {
        // A fresh object each pass, so replays don't pile up.
        FocusShapes focus;
        for (const ChordRecord& r : records)
            focus.Replay(r);
        benchmark::DoNotOptimize(focus);
    }
}
BENCHMARK(BM_FocusRebuiltFrom100000Records)->Unit(benchmark::kMillisecond);

} // namespace
