#pragma once

#include "midi/AudioOutput.h"
#include "midi/SynthConfig.h"

#include <cstdint>
#include <memory>
#include <string>

// A General MIDI synthesizer with its soundfont loaded, rendering on request.
class SynthEngine {
public:
    virtual ~SynthEngine() = default;
    // Plays a short channel message, packed as status | data1 << 8 | data2 << 16.
    virtual void Handle(std::uint32_t message) = 0;
    // Renders frames of stereo audio at left[i * step] and right[i * step]. Safe from the audio thread.
    virtual void Render(int frames, float* left, float* right, int step) = 0;
    // Ends every voice at once, tails included.
    virtual void AllSoundsOff() = 0;
    virtual int ActiveVoices() const = 0;
};

// A synthesizer ready to play: the engine and the first audio output of the config that works, playing source.
struct SynthParts {
    std::unique_ptr<SynthEngine> engine;
    std::unique_ptr<AudioOutput> output; // destroy first
};

// Opens the parts; false with the reason when there is no soundfont or no audio output. A plain function, so that
// a program can reach it in a module of its own (it pulls in FluidSynth and some forty libraries under it).
using SynthOpener = bool (*)(const SynthConfig& config, AudioSource& source, SynthParts& parts, std::string& reason);

// FluidSynth with the config's first soundfont that loads, on PulseAudio, FluidSynth's ALSA or its JACK driver.
bool OpenFluidSynth(const SynthConfig& config, AudioSource& source, SynthParts& parts, std::string& reason);
