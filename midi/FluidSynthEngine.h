#pragma once

#include "midi/FluidSynthHandles.h"
#include "midi/SynthConfig.h"
#include "midi/SynthEngine.h"

#include <cstdint>
#include <memory>
#include <string>

// FluidSynth with its soundfont loaded. It knows nothing of audio outputs.
class FluidSynthEngine final : public SynthEngine {
public:
    // nullptr with the reason set when no soundfont of the config loads. No channel has a sound until a program
    // change gives it one.
    static std::unique_ptr<FluidSynthEngine> Create(const SynthConfig& config, std::string& reason);

    void Handle(std::uint32_t message) override;
    void Render(int frames, float* left, float* right, int step) override;
    void AllSoundsOff() override;
    int ActiveVoices() const override;

    fluid_settings_t* Settings() const { return settings.get(); }

private:
    FluidSynthEngine() = default;

    FluidSettingsPtr settings;
    FluidSynthPtr synth;
};
