#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Beats at a tempo, on a thread of its own: each on the steady clock's grid from the start, so that a late wake
// (a busy machine) delays only its own beat, never those after it, and the beats never drift. What a beat does (a
// metronome's click, a step of the run) is called on the clock's thread and must be quick.
class BeatClock {
public:
    using OnBeat = std::function<void(std::int64_t beat)>; // from 0

    BeatClock() = default;
    ~BeatClock() { Stop(); }
    BeatClock(const BeatClock&) = delete;
    BeatClock& operator=(const BeatClock&) = delete;

    // Beat 0 comes at once, then one every 60/bpm seconds; a running clock starts over.
    void Start(double bpm, OnBeat onBeat);
    // No beat after this returns; waits for one under way, no more.
    void Stop();
    bool Running() const { return worker.joinable(); }
    std::chrono::nanoseconds Period() const { return period; }

private:
    void Run(std::chrono::steady_clock::time_point start, OnBeat onBeat);

    std::chrono::nanoseconds period{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false; // guarded by mutex
    std::thread worker;
};
