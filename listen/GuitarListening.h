#pragma once

#include "listen/ChordListener.h"
#include "listen/Tuner.h"

#include <memory>
#include <optional>
#include <string>

// Listening to the guitar through an audio input (the chosen one, or the desktop's default) for the notes of one chord
// at a time, as the window sees it. Connecting to the sound server happens on a thread of its own and the analysis on
// the server connection's thread, so no call here waits for either.
class GuitarListening {
public:
    // Lost: there was an input and the sound server or the input went away, or the input chosen is not there yet;
    // each new chord tries to connect again, and the listening comes back with them.
    enum class Availability { Unknown, Available, Unavailable, Lost };

    virtual ~GuitarListening() = default;

    // Starts connecting, once.
    virtual void Connect() = 0;
    virtual Availability GetAvailability() const = 0;
    virtual std::string Reason() const = 0;

    // Records and listens for these notes until Stop, forgetting what was heard before; twelveAway (12 or -12, 0 for
    // none): the same shape twelve frets away is listened for too, and its find told apart.
    virtual void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted, int twelveAway) = 0;
    void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted) { Listen(notes, wanted, 0); }
    virtual void Stop() = 0;
    // Records for the level alone, until Stop: for a meter.
    virtual void Meter() = 0;
    // Records for the tuner, until Stop, forgetting what it read before.
    virtual void Tune() = 0;
    // The input's peak level, 0 to 1, over the last few tenths of a second while recording; 0 otherwise.
    virtual float Level() const = 0;

    // What was heard of the chord since Listen.
    virtual ChordListener::Hearing Now() const = 0;
    // The tuner's latest reading since Tune; none while nothing with a pitch sounds.
    virtual std::optional<Tuner::Reading> Tuning() const = 0;
};
