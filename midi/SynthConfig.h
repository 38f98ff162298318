#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

// How the built-in synthesizer is set up. The defaults are what the program uses.
struct SynthConfig {
    // Tried in order; the first that loads is used. Empty: the standard places, looked through when the
    // synthesizer loads, on its own thread rather than at the program's start.
    std::vector<std::string> soundFonts;
    double sampleRate = 48000.0;
    // Output buffering in ms. Hints come once a second, so tens of ms go unheard, while a stream that runs dry on
    // a busy desktop crackles and small periods cost a core; measured under load in bench/audio-load-bench.
    int latencyMs = 100;
    int polyphony = 64;
    // PulseAudio first (PipeWire desktops serve it too), JACK last because it is the least likely to be running.
    std::vector<std::string> audioDrivers{"pulseaudio", "alsa", "jack"};
    // An open output renders all the time, so it is let go after this much silence and taken back on the next
    // note. Longer than the longest quiet stretch of a practice run (up to 25 s between a chord's play and the
    // next chord's first hint), so a run keeps its output and the desktop's sink stays awake: every hint sounds
    // at once, and an idle Ostrel still costs nothing.
    std::chrono::milliseconds releaseAudioAfter{30000};
    // FluidSynth's own 0.2 is quiet next to other programs; 0.5 leaves a four-note chord at full velocity unclipped.
    double gain = 0.5;

    // When set, opening gives up within 100 ms of it becoming true, whatever the sound server does.
    const std::atomic<bool>* giveUp = nullptr;

    // The General MIDI soundfonts of the usual Linux packages, best first: the desktop's default-GM, FluidR3,
    // MuseScore's, TimGM6mb.
    static std::vector<std::string> StandardSoundFontPlaces();
};
