#pragma once

#include "midi/AudioOutput.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <memory>
#include <string>

// A playback stream of our own on the desktop's sound server (PulseAudio, or PipeWire through pipewire-pulse),
// rendered in the stream's callback. The connection to the server is kept; the stream exists only while held.
// A server that goes away is noticed by the connection's state and connected to anew on the next Start.
class PulseAudioOutput final : public AudioOutput {
public:
    // Connects to the server, waiting for its answer; nullptr with the reason when there is none, and within
    // 100 ms of *giveUp being set.
    static std::unique_ptr<PulseAudioOutput> Connect(AudioSource& source, double sampleRate, int latencyMs,
                                                     std::string& reason, const std::atomic<bool>* giveUp = nullptr);
    ~PulseAudioOutput() override;

    bool Start(std::string& reason) override;
    void Stop() override;
    bool Holds() const override { return wanted; }
    bool Lost() const override { return lost; }
    const char* Name() const override { return "pulseaudio"; }

private:
    PulseAudioOutput(AudioSource& source, double sampleRate, int latencyMs);

    // These run on the main loop's thread, or with its lock held.
    void NewContext();
    void Reconcile();
    void DropStream();
    static void OnContextState(pa_context* context, void* data);
    static void OnStreamState(pa_stream* stream, void* data);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* data);
    static void OnReconcile(pa_mainloop_api* api, void* data);

    AudioSource& source;
    const double sampleRate;
    const int latencyMs;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr; // guarded by the loop's lock
    pa_stream* stream = nullptr;   // guarded by the loop's lock
    std::atomic<bool> wanted{false};
    std::atomic<bool> lost{false};
};
