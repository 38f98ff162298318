#pragma once

#include "theory/ChordVoicer.h"

#include <cstdint>
#include <functional>

// What the run is handed instead of devices, each with the thread it is called on.

// The voice that sounds the run: its notes on the run's thread, the metronome's clicks on the beats' thread.
class RunVoice {
public:
    virtual ~RunVoice() = default;
    // Run's thread: a note of the chord on show, at the player's volume, for a note's length.
    virtual void PlayNote(const VoicingNote& note) = 0;
    virtual void SilenceAll() = 0;
    // Run's thread: the click's sound made ready (a drum kit chosen) before a count-in needs it.
    virtual void PrepareClick() = 0;
    // Beats' thread: the metronome's click, accented on a chord's first beat, at a MIDI velocity.
    virtual void Click(bool accent, int velocity) = 0;
    // Run's thread, once the beats have stopped: the last click ends.
    virtual void EndClicks() = 0;
};

// Beats at a tempo, on a thread of the source's own (practice/BeatClock is the real one).
class BeatSource {
public:
    using OnBeat = std::function<void(std::int64_t beat)>; // from 0, the count-in's first
    virtual ~BeatSource() = default;
    virtual void Start(int bpm, OnBeat onBeat) = 0;
    // No beat comes after this returns.
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// Moves a call from another thread onto the run's (the window's event loop); a test may call it at once.
using ToRunThread = std::function<void(std::function<void()>)>;
