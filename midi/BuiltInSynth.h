#pragma once

#include "midi/FluidSynthEngine.h"
#include "midi/FluidSynthHandles.h"
#include "midi/MidiOutPort.h"
#include "midi/SynthConfig.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Device 0: FluidSynth playing through the desktop's audio output. The output is let go after a stretch of
// silence, because an open one renders all the time, and taken back by the next note that sounds.
class BuiltInSynth final : public MidiOutPort {
public:
    static constexpr const char* kName = "Built-in synthesizer (General MIDI)";

    // nullptr with the reason set when there is no soundfont or no audio output.
    static std::unique_ptr<BuiltInSynth> Open(const SynthConfig& config, std::string& reason);
    ~BuiltInSynth() override;

    bool Send(std::uint32_t message) override;

    bool HoldsAudioOutput() const;
    std::string AudioDriver() const;
    const std::string& SoundFont() const { return engine->SoundFont(); }

    // From the last sounding note-on to the first audible frame it produced; -1 until one was heard.
    struct Onset {
        double milliseconds = -1;
        std::int64_t frames = -1;
    };
    Onset LastOnset() const;
    // Frames handed to the audio output since the synthesizer was opened.
    std::int64_t FramesRendered() const { return framesRendered.load(); }

private:
    BuiltInSynth(const SynthConfig& config, std::unique_ptr<FluidSynthEngine> engine);

    static int Process(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[]);
    bool TakeAudioOutput(std::string& reason); // with mutex held
    void ReleaseWhenSilent();

    const SynthConfig config;
    std::unique_ptr<FluidSynthEngine> engine;

    mutable std::mutex mutex;
    std::condition_variable wake;
    FluidAudioDriverPtr driver; // guarded by mutex
    std::string driverName;     // guarded by mutex
    bool stopping = false;      // guarded by mutex

    // Written by the audio thread.
    std::atomic<std::int64_t> framesRendered{0};
    std::atomic<std::int64_t> lastAudibleNs{0};
    std::atomic<std::int64_t> onsetMarkNs{-1};
    std::atomic<std::int64_t> onsetMarkFrame{0};
    std::atomic<std::int64_t> onsetNs{-1};
    std::atomic<std::int64_t> onsetFrames{-1};

    std::thread releaser; // started last, joined first
};
