#pragma once

#include <cstdint>
#include <functional>

// One open MIDI output. Closing it is destroying it.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;

    // A short channel message packed as status | data1 << 8 | data2 << 16. False when it could not be delivered
    // (a port that went away, an audio output that could not be taken back); never throws.
    virtual bool Send(std::uint32_t message) = 0;
    // A port that finishes opening in the background calls this once, from another thread, if that fails.
    virtual void WhenFailed(std::function<void()> handler) { (void)handler; }
    virtual bool Failed() const { return false; }
};
