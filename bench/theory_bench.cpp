/*
 * Measures ChordVoicer with one voicer reused through the whole run. A running count of voiced
 * chords turns the measured time into chords per second and seconds per chord.
 */
#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"

#include <benchmark/benchmark.h>

namespace {

// Voices every root, flavor, string set and inversion once per iteration; reports the time per chord.
void BM_VoiceChordAllCombinations(benchmark::State& state)
{
    ChordVoicer voicer;
    std::int64_t chords = 0;
    for (auto _ : state) {
        for (int root = 0; root < 12; ++root) {
            for (int flavor = 0; flavor < kFlavorCount; ++flavor) {
                for (int stringSet = 0; stringSet < 3; ++stringSet) {
                    for (int inversion = 0; inversion < 4; ++inversion) {
                        voicer.VoiceFlavor(root, flavor, stringSet, inversion, (root & 1) != 0);
                        // Reading a note back this way keeps the compiler from dropping the
                        // voicing as unused work.
                        benchmark::DoNotOptimize(voicer.NoteAt(3));
                        ++chords;
                    }
                }
            }
        }
    }
    state.SetItemsProcessed(chords);
    // The rate is count over time and the inversion flips it: 1000 chords in 0.002 s show as 2e-6
    // s each.
    state.counters["s_per_chord"] =
        benchmark::Counter(static_cast<double>(chords), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoiceChordAllCombinations);

} // namespace
