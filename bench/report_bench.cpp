// The practice record's report over records of many distinct changes: a reading must grow with the record, not with
// the record times its changes.
//   report_bench [--benchmark_filter=...]

#include "history/ProgressReport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// range(0) records, range(1) distinct changes among them.
void ReportOfDistinctChanges(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    const auto changes = static_cast<int>(state.range(1));
    std::vector<ChordRecord> made(static_cast<std::size_t>(records));
    static const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (int i = 0; i < records; ++i) {
        ChordRecord& r = made[static_cast<std::size_t>(i)];
        const int change = i % changes;
        r.shownAt = 1765900000000 + i * 9000LL;
        r.root = roots[change % 12];
        r.flavor = change / 12 % 18;
        r.stringSet = change / 216 % 3;
        r.inversion = i % 4;
        r.previousRoot = roots[change / 648 % 12];
        r.previousFlavor = change / 7776 % 18;
        r.previousInversion = (i / 4) % 4;
        r.result = ChordResult::Found;
        r.findMs = 1500;
        r.guessSeconds = 5;
    }
    for (auto _ : state) {
        ProgressReport report([](std::int64_t ms) { return ms / 86400000; });
        for (const ChordRecord& r : made)
            report.Add(r);
        benchmark::DoNotOptimize(report.Changes().size());
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(ReportOfDistinctChanges)
    ->Args({100000, 100})
    ->Args({100000, 10000})
    ->Args({1000000, 10000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
