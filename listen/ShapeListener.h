#pragma once

#include "listen/ChordListener.h"

#include <cstddef>

// Hears the shape on show and, when asked, the same shape twelve frets away, from the same sound (a ChordListener
// for each): found there, it is told so, and none of its notes is taken for a wrong one here (each would pass for an
// octave slip).
class ShapeListener {
public:
    explicit ShapeListener(double sampleRate);

    // twelveAway: 12 or -12 to listen for the shape moved so many frets too; 0 for the shape alone.
    void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted, int twelveAway);
    void Feed(const float* samples, std::size_t count);
    const ChordListener::Hearing& Now() const { return hearing; }

private:
    ChordListener here;
    ChordListener away;
    bool listeningAway = false;
    ChordListener::Hearing hearing;
};
