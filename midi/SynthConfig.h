#pragma once

#include <chrono>
#include <string>
#include <vector>

// How the built-in synthesizer is set up. The defaults are what the program uses.
struct SynthConfig {
    // Tried in order; the first that loads is used.
    std::vector<std::string> soundFonts = StandardSoundFontPlaces();
    double sampleRate = 48000.0;
    // 64 x 4 frames at 48 kHz: 5.3 ms of output buffering, inside the 8 ms a player still hears as "at once".
    int periodSize = 64;
    int periods = 4;
    // PulseAudio first (PipeWire desktops serve it too), JACK last because it is the least likely to be running.
    std::vector<std::string> audioDrivers{"pulseaudio", "alsa", "jack"};
    // An open output renders all the time, so it is let go after this much silence and taken back on the next
    // note. Longer than the longest quiet stretch of a practice run (up to 25 s between a chord's play and the
    // next chord's first hint), so a run keeps its output and the desktop's sink stays awake: every hint sounds
    // at once, and an idle Ostrel still costs nothing.
    std::chrono::milliseconds releaseAudioAfter{30000};
    // FluidSynth's own 0.2 is quiet next to other programs; 0.5 leaves a four-note chord at full velocity unclipped.
    double gain = 0.5;

    // The General MIDI soundfonts of the usual Linux packages, best first.
    static std::vector<std::string> StandardSoundFontPlaces();
};
