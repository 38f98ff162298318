#pragma once

#include "listen/ChordListener.h"
#include "listen/GuitarInput.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Listens to the guitar through the desktop's audio input for the notes of one chord at a time. Connecting to the
// sound server happens on a thread of its own and the analysis on the server connection's thread, so no call here
// waits for either.
class GuitarListener {
public:
    enum class Availability { Unknown, Available, Unavailable };

    // onChange is called from another thread when the availability is known and when what is heard changes.
    explicit GuitarListener(std::function<void()> onChange);
    ~GuitarListener();

    // Starts connecting, once.
    void Connect();
    Availability GetAvailability() const { return availability; }
    std::string Reason() const;

    // Records and listens for these notes until Stop, forgetting what was heard before.
    void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted);
    void Stop();

    // What was heard of the chord since Listen.
    ChordListener::Flags Heard() const;
    bool Found() const;

private:
    void Consume(const float* samples, std::size_t count);
    static constexpr std::uint32_t kFoundBit = 1u << 4;

    std::function<void()> onChange;
    std::thread connecting;
    std::atomic<Availability> availability{Availability::Unknown};
    mutable std::mutex mutex;                // guards reason, input, the pending chord, listening
    std::string reason;
    std::unique_ptr<GuitarInput> input;
    ChordListener::Notes pendingNotes{};
    ChordListener::Flags pendingWanted{};
    bool listening = false;
    std::atomic<std::uint32_t> generation{0}; // of the chord listened for
    std::uint32_t listenedGeneration = 0;     // the consumer's
    ChordListener listener{GuitarInput::kSampleRate}; // the consumer's
    std::atomic<std::uint32_t> result{0};     // generation << 8 | found | heard bits
};
