#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// An audio input, recorded mono at 48 kHz from the sound server (PulseAudio, or PipeWire through pipewire-pulse):
// the one chosen by its server name, or the desktop's default when that is not the monitor of an output. Blocks go to
// the consumer on the server connection's own thread, and only while the input is open: between Open and Close the
// stream is corked, so nothing is recorded.
class GuitarInput {
public:
    static constexpr double kSampleRate = 48000;
    using Consumer = std::function<void(const float* samples, std::size_t count)>;

    // Connects and looks for the input (empty: the default), waiting for the server; nullptr with the reason when
    // there is none, and within 100 ms of *giveUp being set, whatever the server does. Call it off the GUI thread.
    // The recording stays on that input: when it goes, the server may not move it elsewhere (to the speakers'
    // monitor); the input is lost instead, and onLost is called on the connection's thread, which holds its lock.
    static std::unique_ptr<GuitarInput> Connect(Consumer consumer, const std::string& source, std::string& reason,
                                                const std::atomic<bool>* giveUp = nullptr,
                                                std::function<void()> onLost = {});
    ~GuitarInput();

    // Starts recording. Takes the connection's lock, which its thread holds only to copy a block out, so the wait
    // is short.
    void Open();
    // Stops recording at the next block; never waits.
    void Close() { wanted = false; }
    // The server went away, or the input with it: this input records nothing more, and a new one is needed.
    bool Lost() const { return lost; }

private:
    explicit GuitarInput(Consumer consumer);
    static void OnContextState(pa_context* context, void* data);
    static void OnStreamState(pa_stream* stream, void* data);
    static void OnSource(pa_context* context, const pa_source_info* info, int eol, void* data);
    static void OnServer(pa_context* context, const pa_server_info* info, void* data);
    static void OnRead(pa_stream* stream, std::size_t bytes, void* data);

    void Lose();

    Consumer consumer;
    std::function<void()> onLost;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::string sourceName; // asked for, or the default
    std::string sourceDescription;
    bool sourceIsMonitor = false;
    int sourceFound = -1; // -1 unknown, 0 none, 1 found
    std::atomic<bool> wanted{false};
    std::atomic<bool> lost{false};
    bool corked = true;
    bool connected = false; // guarded by the loop's lock
};
