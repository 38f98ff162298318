// Costs of the built-in synthesizer on the audio server this process reaches (PULSE_SERVER or the desktop's):
// opening it, the time from a note-on to its first audible frame, CPU while silent and the memory it adds.
// bench/run-midi-bench runs it against a private PulseAudio null sink.

#include "midi/BuiltInSynth.h"
#include "midi/FluidSynthEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kLargeSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

SynthConfig ConfigWith(const char* soundFont)
{
    SynthConfig config;
    config.soundFonts = {soundFont};
    return config;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    for (int i = 0; i < milliseconds / 5; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Measured first, while nothing of FluidSynth is in the process yet.
void BM_ResidentMemory(benchmark::State& state)
{
    double added = 0;
    for (auto _ : state) {
        const double before = ResidentMiB();
        std::string reason;
        std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(ConfigWith(kSmallSoundFont), reason);
        if (!synth) {
            state.SkipWithError(reason.c_str());
            return;
        }
        synth->Send(0xC0u | 26u << 8); // loads the guitar's samples
        synth->Send(0x90u | 45u << 8 | 100u << 16);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        added = ResidentMiB() - before;
    }
    state.counters["added_MiB"] = added;
}
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening device 0 is paid during start-up: soundfont loading (samples on demand) plus the audio output.
void BM_OpenBuiltInSynth(benchmark::State& state, const char* soundFont)
{
    const SynthConfig config = ConfigWith(soundFont);
    for (auto _ : state) {
        std::string reason;
        std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(config, reason);
        if (!synth) {
            state.SkipWithError(reason.c_str());
            return;
        }
        state.PauseTiming();
        synth.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenBuiltInSynth, small_soundfont, kSmallSoundFont)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenBuiltInSynth, large_soundfont, kLargeSoundFont)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same without an audio output: what the soundfont alone costs.
void BM_LoadSoundFontOnly(benchmark::State& state, const char* soundFont)
{
    const SynthConfig config = ConfigWith(soundFont);
    for (auto _ : state) {
        std::string reason;
        benchmark::DoNotOptimize(FluidSynthEngine::Create(config, reason));
    }
}
BENCHMARK_CAPTURE(BM_LoadSoundFontOnly, small_soundfont, kSmallSoundFont)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_LoadSoundFontOnly, large_soundfont, kLargeSoundFont)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// From a note-on to the first audible frame the synthesizer hands to the audio output; the output's own
// buffering (configured_latency_ms) comes on top. Arg 0: output running; arg 1: first note after the output
// was let go in silence.
void BM_NoteOnToFirstAudibleFrame(benchmark::State& state)
{
    const bool afterSilence = state.range(0) == 1;
    SynthConfig config = ConfigWith(kSmallSoundFont);
    config.releaseAudioAfter = std::chrono::milliseconds(afterSilence ? 200 : 60000);
    std::string reason;
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(config, reason);
    if (!synth) {
        state.SkipWithError(reason.c_str());
        return;
    }
    synth->Send(0xC0u | 26u << 8);
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (afterSilence)
            WaitFor([&] { return !synth->HoldsAudioOutput(); }, 5000);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the last note's tail dies away
        const BuiltInSynth::Onset before = synth->LastOnset();
        state.ResumeTiming();
        synth->Send(0x90u | 45u << 8 | 100u << 16);
        WaitFor([&] { return synth->LastOnset().milliseconds != before.milliseconds; }, 5000);
        const BuiltInSynth::Onset onset = synth->LastOnset();
        state.SetIterationTime(onset.milliseconds / 1000.0);
        frames += static_cast<double>(onset.frames);
        state.PauseTiming();
        synth->Send(0x90u | 45u << 8);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["configured_latency_ms"] = config.latencyMs;
}
BENCHMARK(BM_NoteOnToFirstAudibleFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// CPU the process spends per second while device 0 is open: before any note, while the output is held after a
// note, and once it is let go in the silence.
void BM_SilentCpu(benchmark::State& state)
{
    SynthConfig config = ConfigWith(kSmallSoundFont);
    config.releaseAudioAfter = std::chrono::seconds(2); // the program waits longer; the cost after is the same
    std::string reason;
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(config, reason);
    if (!synth) {
        state.SkipWithError(reason.c_str());
        return;
    }
    double unplayed = 0, held = 0, released = 0;
    for (auto _ : state) {
        const double opened = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        unplayed = (CpuSeconds() - opened) / 3.0;
        synth->Send(0x90u | 45u << 8 | 100u << 16);
        synth->Send(0x90u | 45u << 8);
        const double start = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        held = CpuSeconds() - start;
        WaitFor([&] { return !synth->HoldsAudioOutput(); }, 5000);
        const double quiet = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        released = (CpuSeconds() - quiet) / 3.0;
    }
    state.counters["cpu_percent_before_a_note"] = 100.0 * unplayed;
    state.counters["cpu_percent_held"] = 100.0 * held;
    state.counters["cpu_percent_silent"] = 100.0 * released;
}
BENCHMARK(BM_SilentCpu)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
