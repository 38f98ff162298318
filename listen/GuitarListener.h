#pragma once

#include "listen/ChordListener.h"
#include "listen/GuitarInput.h"
#include "listen/GuitarListening.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// GuitarListening on PulseAudio's record stream and ChordListener.
class GuitarListener final : public GuitarListening {
public:
    // onChange is called from another thread when the availability is known and when what is heard changes.
    explicit GuitarListener(std::function<void()> onChange);
    ~GuitarListener() override;

    void Connect() override;
    Availability GetAvailability() const override { return availability; }
    std::string Reason() const override;
    void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted) override;
    void Stop() override;
    ChordListener::Flags Heard() const override;
    bool Found() const override;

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
