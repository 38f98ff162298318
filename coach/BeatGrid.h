#pragma once

#include <atomic>
#include <cstdint>

// The grid a run in time keeps to: a bar of four counted in, then a step of the run on every beat after it; a chord
// asked for between beats (the next, the same again) comes on the next beat, and the click accents each chord's
// first beat, counted from where that chord came. Beats are numbered from 0, the count-in's first. The clock's
// thread asks what a beat's click is (Click); the window's thread what the beat does for the run (OnBeat) and
// whether a chord asked for waits (Ask). What both read is atomic. Qt-free.
class BeatGrid {
public:
    static constexpr int kCountInBeats = 4;

    enum class Does { Nothing, Step, NextChord, Again };
    struct Beat {
        Does does = Does::Nothing;
        bool byPedal = false; // a next chord the foot switch asked for
    };

    // Each chord lasts this many beats; the bar counted in begins.
    void Start(int beatsPerChord);
    void Stop() { running = false; }
    bool Running() const { return running; }
    bool CountingIn() const { return countingIn; }

    // On the clock's thread, as the beat comes: whether its click is the accented one. The beat is the last heard.
    bool Click(std::int64_t beat);
    // Whether the beat reaches the run at all: the count-in's and the first chord's own first beat do not.
    static bool StepsTheRun(std::int64_t beat) { return beat > kCountInBeats; }
    // On the window's thread, for a beat that steps the run: a step, or the chord asked for since the last beat.
    Beat OnBeat(std::int64_t beat);
    // On the window's thread: a chord asked for now. True when it waits for the next beat; false when it comes at
    // once (before the grid has begun: not running, or the bar still counted in).
    bool Ask(Does what, bool byPedal);

private:
    int beatsPerChord = 4;
    bool running = false;
    bool countingIn = false;
    Does asked = Does::Nothing;
    bool askedByPedal = false;
    std::atomic<std::int64_t> lastBeat{-1};
    std::atomic<std::int64_t> chordFirstBeat{0}; // the beat the chord on show started on, or will
};
