#pragma once

#include "ChildProcess.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A PulseAudio server of the test's own with a null sink "guitar" and a default input "guitar_mic" ("Guitar
// Microphone") that records the sink's monitor: what is played into the sink is what a program hears, as a guitar
// into a microphone. The program's own sound goes into the same sink, as speakers beside the microphone. Sets
// PULSE_SERVER to it.
class PrivatePulseServer {
public:
    PrivatePulseServer();
    // Whether it answers; otherwise the log says why.
    bool Ready() const { return ready; }
    std::string Log() const;
    // What `pactl list short source-outputs` prints of the clients' streams: those recording from it now.
    static std::string Recorders();
    // Kills the server (SIGKILL) and starts it again on the same socket, as a desktop's crashed server comes back.
    void CrashAndRestart();
    // Stops the server as a hung one is (SIGSTOP), and lets it go on (SIGCONT).
    void Hang();
    void GoOn();
    // Plays mono 48 kHz samples into the sink and waits until they have been heard.
    static bool Play(const float* samples, std::size_t count);

private:
    void Start();

    std::string dir;
    std::unique_ptr<ChildProcess> server;
    bool ready = false;
};

// What the sink plays, recorded from its monitor (mono 48 kHz) on a thread of its own while the test runs the
// program: what a listener in front of the speakers hears.
class SinkRecording {
public:
    SinkRecording();
    ~SinkRecording();
    // The samples so far; empty with the reason in `error` when the monitor could not be recorded.
    std::vector<float> Samples();
    std::string error;

private:
    std::thread recorder;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::vector<float> samples;
};
