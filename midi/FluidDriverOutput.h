#pragma once

#include "midi/AudioOutput.h"
#include "midi/FluidSynthHandles.h"

#include <string>

// One of FluidSynth's own audio drivers (ALSA, JACK), for desktops without a PulseAudio-speaking server. Its
// device is opened on Start and closed on Stop.
class FluidDriverOutput final : public AudioOutput {
public:
    // latencyMs sets the ALSA buffer (four periods); JACK runs at its server's own period.
    FluidDriverOutput(std::string driver, AudioSource& source, fluid_settings_t* settings, double sampleRate,
                      int latencyMs);
    ~FluidDriverOutput() override;

    bool Start(std::string& reason) override;
    void Stop() override;
    bool Holds() const override { return driver != nullptr; }
    bool Lost() const override { return false; }
    const char* Name() const override { return name.c_str(); }

private:
    static int Process(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[]);

    const std::string name;
    AudioSource& source;
    fluid_settings_t* settings;
    FluidAudioDriverPtr driver;
};
