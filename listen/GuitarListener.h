#pragma once

#include "listen/ChordListener.h"
#include "listen/GuitarInput.h"
#include "listen/GuitarListening.h"
#include "listen/SampleRing.h"
#include "listen/ShapeListener.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// GuitarListening on PulseAudio's record stream and ChordListener. The capture thread only copies its samples
// into a ring; the transforms run on an analysis thread of their own.
class GuitarListener final : public GuitarListening {
public:
    // onChange is called from another thread when the availability is known and when what is heard changes.
    // source: the input's server name; empty for the desktop's default.
    GuitarListener(std::function<void()> onChange, std::string source = {});
    ~GuitarListener() override;

    void Connect() override;
    Availability GetAvailability() const override { return availability; }
    std::string Reason() const override;
    using GuitarListening::Listen;
    void Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted, int twelveAway) override;
    void Stop() override;
    void Meter() override;
    void Tune() override;
    float Level() const override { return level; }
    ChordListener::Hearing Now() const override;
    std::optional<Tuner::Reading> Tuning() const override;

private:
    // Starts a connection on the connecting thread; with the mutex held, the last attempt over.
    void StartConnecting();
    void Capture(const float* samples, std::size_t count); // on the capture thread
    void Analyse();                                        // the analysis thread
    void Consume(const float* samples, std::size_t count);

    std::function<void()> onChange;
    const std::string source;
    std::thread connecting;
    bool connectingNow = false; // guarded by mutex
    std::atomic<Availability> availability{Availability::Unknown};
    mutable std::mutex mutex; // guards reason, input, the pending chord, listening
    std::string reason;
    std::unique_ptr<GuitarInput> input;
    ChordListener::Notes pendingNotes{};
    ChordListener::Flags pendingWanted{};
    int pendingTwelveAway = 0;
    bool listening = false;
    // What the recording is for: the chord, the level alone, or the tuner.
    enum class Use { Chord, Meter, Tune };
    std::atomic<Use> use{Use::Chord};
    std::atomic<std::uint32_t> tuneGeneration{0}; // of each Tune
    std::uint32_t tunedGeneration = 0;            // the consumer's
    Tuner tuner{GuitarInput::kSampleRate};        // the consumer's
    std::optional<Tuner::Reading> tuning;         // guarded by resultMutex
    std::atomic<float> level{0};
    std::atomic<std::uint32_t> generation{0};         // of the chord listened for
    std::uint32_t listenedGeneration = 0;             // the consumer's
    ShapeListener listener{GuitarInput::kSampleRate}; // the consumer's
    mutable std::mutex resultMutex;
    std::uint32_t resultGeneration = 0; // guarded by resultMutex
    ChordListener::Hearing result;      // guarded by resultMutex

    SampleRing captured{static_cast<std::size_t>(GuitarInput::kSampleRate)}; // a second of sound
    std::atomic<bool> samplesWaiting{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> givingUp{false}; // the listener is going: stop connecting
    std::thread analysis;              // started last
};
