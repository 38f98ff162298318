/*
 * Plays an AudioSource through one of FluidSynth's audio drivers. The constructor writes the
 * buffer settings and Start creates the driver, which then calls Process for each block until Stop
 * deletes it. The settings object is borrowed, so it must outlive a running driver.
 */
#include "midi/FluidDriverOutput.h"

#include "audio/AudioLibraryLog.h"

#include <cmath>

FluidDriverOutput::FluidDriverOutput(std::string driverName, AudioSource& audioSource, fluid_settings_t* synthSettings,
                                     double sampleRate, int latencyMs)
    : name(std::move(driverName))
    , source(audioSource)
    , settings(synthSettings)
{
    constexpr int kPeriods = 4;
    // A quarter of the latency, in frames: 48000 Hz and 40 ms give 1920 / 4 = 480.
    const int period = static_cast<int>(std::lround(sampleRate * latencyMs / 1000.0 / kPeriods));
    fluid_settings_setint(settings, "audio.period-size", period);
    fluid_settings_setint(settings, "audio.periods", kPeriods);
    fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
    // A desktop user's program gets no realtime priority; neither does ours when it runs as root.
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
}

FluidDriverOutput::~FluidDriverOutput() = default;

bool FluidDriverOutput::Start(std::string& reason)
{
    if (driver)
        return true;
    // Takes away any older error, so that the one read after the creation belongs to this attempt.
    TakeAudioLibraryError();
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    driver.reset(new_fluid_audio_driver2(settings, &FluidDriverOutput::Process, this));
    const std::string error = TakeAudioLibraryError();
    if (!driver)
        reason = name + ": " + (error.empty() ? "unavailable" : error);
    return driver != nullptr;
}

void FluidDriverOutput::Stop()
{
    driver.reset();
}

int FluidDriverOutput::Process(void* data, int frames, int, float*[], int outCount, float* out[])
{
    if (outCount < 2)
        return FLUID_FAILED;
    // Left and right have separate buffers here, hence a step of 1.
    static_cast<FluidDriverOutput*>(data)->source.Render(frames, out[0], out[1], 1);
    return FLUID_OK;
}
