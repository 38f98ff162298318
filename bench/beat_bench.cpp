// The beats of a run in time as the metronome sends them: the beat clock at a tempo for a while, each beat's click
// sent to the built-in synthesizer (on the sound server of PULSE_SERVER) as the window sends it, the moment each
// send returns set against the ideal grid. Prints the jitter's median, 99th percentile and worst, and the drift (the
// last minute's mean offset less the first's).
// Usage: beat_bench [BPM [SECONDS]]   (240 BPM for 300 s by default)

#include "midi/CMidiNotePlayer.h"
#include "midi/SystemMidiOut.h"
#include "practice/BeatClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const double bpm = argc > 1 ? std::atof(argv[1]) : 240;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 300;
    SystemMidiOut devices;
    CMidiNotePlayer player(devices);
    if (!player.OpenDevice(0)) {
        std::fprintf(stderr, "the built-in synthesizer did not open\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // its sound server connection settles
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> sent;
    BeatClock clock;
    clock.Start(bpm, [&](std::int64_t beat) {
        player.SendShortMessage(0x99, beat % 4 == 0 ? 76 : 77, 100);
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(mutex);
        sent.push_back(now);
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    clock.Stop();
    const std::lock_guard lock(mutex);
    if (sent.size() < 10) {
        std::fprintf(stderr, "too few beats\n");
        return 1;
    }
    // The grid from the first beat's send: its own lateness is the clock's start, the same for every beat.
    const double period = 60.0 / bpm;
    std::vector<double> offsets;
    for (std::size_t k = 0; k < sent.size(); ++k)
        offsets.push_back(std::chrono::duration<double>(sent[k] - sent[0]).count() - static_cast<double>(k) * period);
    std::vector<double> jitter;
    for (const double offset : offsets)
        jitter.push_back(std::abs(offset) * 1000);
    std::sort(jitter.begin(), jitter.end());
    const auto at = [&](double share) { return jitter[static_cast<std::size_t>(share * (jitter.size() - 1))]; };
    const auto perMinute = static_cast<std::size_t>(std::min<double>(bpm, static_cast<double>(offsets.size()) / 2));
    double first = 0, last = 0;
    for (std::size_t i = 0; i < perMinute; ++i) {
        first += offsets[i];
        last += offsets[offsets.size() - 1 - i];
    }
    std::printf("%zu beats at %.0f BPM over %.0f s: jitter median %.2f ms, 99th percentile %.2f ms, worst %.2f ms; "
                "drift %+.3f ms (the last minute's mean offset less the first's)\n",
                sent.size(), bpm, seconds, at(0.5), at(0.99), jitter.back(),
                (last - first) / static_cast<double>(perMinute) * 1000);
    return 0;
}
