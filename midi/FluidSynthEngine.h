#pragma once

#include "midi/FluidSynthHandles.h"
#include "midi/SynthConfig.h"

#include <cstdint>
#include <memory>
#include <string>

// A General MIDI synthesizer with its soundfont loaded, rendering on request. It knows nothing of audio outputs.
class FluidSynthEngine {
public:
    // nullptr with the reason set when no soundfont of the config loads. No channel has a sound until a program
    // change gives it one.
    static std::unique_ptr<FluidSynthEngine> Create(const SynthConfig& config, std::string& reason);

    // Plays a short channel message, packed as status | data1 << 8 | data2 << 16.
    void Handle(std::uint32_t message);
    // Renders frames of stereo audio at left[i * step] and right[i * step]. Safe from the audio thread.
    void Render(int frames, float* left, float* right, int step = 1);
    // Ends every voice at once, tails included.
    void AllSoundsOff();
    int ActiveVoices() const;

    fluid_settings_t* Settings() const { return settings.get(); }
    const std::string& SoundFont() const { return soundFont; }

private:
    FluidSynthEngine() = default;

    FluidSettingsPtr settings;
    FluidSynthPtr synth;
    std::string soundFont;
};
