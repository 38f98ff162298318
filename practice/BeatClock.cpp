/*
 * Calls a handler with beat numbers counted from 0 on a worker thread until stopped, the first at
 * once.
 */
#include "practice/BeatClock.h"

void BeatClock::Start(double bpm, OnBeat onBeat)
{
    Stop();
    // Written without the lock, since Stop has joined the worker that reads it; 120 bpm gives
    // 500,000,000 ns.
    period = std::chrono::nanoseconds(static_cast<std::int64_t>(60e9 / bpm));
    {
        const std::lock_guard lock(mutex);
        stopping = false;
    }
    worker = std::thread(&BeatClock::Run, this, std::chrono::steady_clock::now(), std::move(onBeat));
}

void BeatClock::Stop()
{
    if (!worker.joinable())
        return;
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void BeatClock::Run(std::chrono::steady_clock::time_point start, OnBeat onBeat)
{
    for (std::int64_t beat = 0;; ++beat) {
        {
            std::unique_lock lock(mutex);
            // Deadlines count from start, not from the previous beat, so delays do not add up.
            if (wake.wait_until(lock, start + beat * period, [this] { return stopping; }))
                return;
        }
        onBeat(beat);
    }
}
