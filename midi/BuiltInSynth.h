#pragma once

#include "midi/AudioOutput.h"
#include "midi/MidiOutPort.h"
#include "midi/SynthConfig.h"
#include "midi/SynthEngine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Device 0: FluidSynth playing through the desktop's audio output. The soundfont loads and the sound server is
// reached on a thread of its own, so opening returns at once. The output is taken by the first note that sounds
// and let go after a stretch of silence, because a held one renders all the time.
class BuiltInSynth final : public MidiOutPort, private AudioSource {
public:
    static constexpr const char* kName = "Built-in synthesizer (General MIDI)";

    // Starts loading with the opener on the synthesizer's own thread; the result comes later (WaitUntilReady,
    // WhenFailed).
    static std::unique_ptr<BuiltInSynth> Open(const SynthConfig& config, SynthOpener open = OpenFluidSynth);
    // Open and wait: nullptr with the reason when there is no soundfont or no audio output.
    static std::unique_ptr<BuiltInSynth> OpenAndWait(const SynthConfig& config, std::string& reason,
                                                     SynthOpener open = OpenFluidSynth);
    ~BuiltInSynth() override;

    // Until the synthesizer is ready, messages wait and are played when it is: the soundfont loads in well under
    // the second that the first hint of a run is away, so only a tune button pressed at once sounds late. Program
    // changes, which read the soundfont, and the messages after them wait in the same way.
    bool Send(std::uint32_t message) override;
    void WhenFailed(std::function<void()> handler) override;
    bool Failed() const override;

    // Waits for the load; false with the reason when it failed.
    bool WaitUntilReady(std::string& reason);
    bool HoldsAudioOutput() const;
    std::string AudioDriver() const;

    // From the last sounding note-on to the first audible frame it produced; -1 until one was heard.
    struct Onset {
        double milliseconds = -1;
        std::int64_t frames = -1;
    };
    Onset LastOnset() const;
    // Frames handed to the audio output since the synthesizer was opened.
    std::int64_t FramesRendered() const { return framesRendered.load(); }

private:
    enum class State { Loading, Ready, Failed };

    BuiltInSynth(const SynthConfig& config, SynthOpener open);

    bool SendReady(std::uint32_t message);     // with mutex held
    bool TakeOutputFor(std::uint32_t message); // with mutex held: a sounding note-on needs the output
    void Render(int frames, float* left, float* right, int step) override;
    void Run();
    bool Load(std::string& reason);
    void PlayQueued(std::unique_lock<std::mutex>& lock);
    void Serve(std::unique_lock<std::mutex>& lock);

    std::atomic<bool> closing{false}; // before the config, which points at it
    const SynthConfig config;
    const SynthOpener open;

    mutable std::mutex mutex;
    std::condition_variable wake;
    State state = State::Loading;        // guarded by mutex
    std::string failure;                 // guarded by mutex
    std::function<void()> onFailure;     // guarded by mutex
    std::vector<std::uint32_t> queued;   // guarded by mutex: messages for the synthesizer's thread
    bool playingQueued = false;          // guarded by mutex
    std::unique_ptr<SynthEngine> engine; // set once, before state becomes Ready
    std::unique_ptr<AudioOutput> output; // set once, before state becomes Ready; used under mutex
    bool stopping = false;               // guarded by mutex

    // Written by the audio thread.
    std::atomic<std::int64_t> framesRendered{0};
    std::atomic<std::int64_t> lastAudibleNs{0};
    std::atomic<std::int64_t> onsetMarkNs{-1};
    std::atomic<std::int64_t> onsetMarkFrame{0};
    std::atomic<std::int64_t> onsetNs{-1};
    std::atomic<std::int64_t> onsetFrames{-1};

    std::thread worker; // started last, joined first
};
