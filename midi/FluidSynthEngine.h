#pragma once

#include "midi/FluidSynthHandles.h"
#include "midi/SoundFontView.h"
#include "midi/SynthConfig.h"
#include "midi/SynthEngine.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
    // True once the soundfont had to be loaded whole, every preset of it held in memory.
    bool HoldsWholeSoundFont() const { return wholeFile; }

private:
    FluidSynthEngine() = default;

    int LoadSoundFont(const std::string& path, const std::set<PresetId>& presets, bool& whole);
    void ChangeProgram(int channel, int program);
    void LoadPresets(int changing, const std::vector<PresetId>& wanted);

    FluidSettingsPtr settings;
    FluidSynthPtr synth;
    std::string soundFont;
    int soundFontId = -1;
    // The soundfont is loaded with only the presets the channels play and those FluidSynth would stand in for
    // them, unless it had to be loaded whole.
    bool wholeFile = false;
    std::set<PresetId> loadedPresets;
};
