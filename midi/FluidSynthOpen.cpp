/*
 * Loads the synthesizer engine, then tries the configured audio drivers in order and keeps the
 * first that works. The engine comes first because a FluidSynth driver is built on its settings,
 * and it is handed over only once an output has been found.
 */
#include "midi/FluidDriverOutput.h"
#include "midi/FluidSynthEngine.h"
#include "midi/PulseAudioOutput.h"
#include "midi/SynthEngine.h"

bool OpenFluidSynth(const SynthConfig& config, AudioSource& source, SynthParts& parts, std::string& reason)
{
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    if (!engine)
        return false;
    std::string tried;
    for (const std::string& name : config.audioDrivers) {
        // The flag is optional and is looked at before each driver, so a cancelled opening does
        // not go on to the next one.
        if (config.giveUp && config.giveUp->load()) {
            reason = "given up";
            return false;
        }
        std::string why;
        if (name == "pulseaudio") {
            parts.output = PulseAudioOutput::Connect(source, config.sampleRate, config.latencyMs, why, config.giveUp);
        } else {
            auto driver = std::make_unique<FluidDriverOutput>(name, source, engine->Settings(), config.sampleRate,
                                                              config.latencyMs);
            // Taken once to know it works; held only from the first note on.
            if (driver->Start(why)) {
                driver->Stop();
                parts.output = std::move(driver);
            }
        }
        if (parts.output) {
            // Moving the owner leaves the engine at its address, so the settings pointer inside a
            // FluidDriverOutput stays valid.
            parts.engine = std::move(engine);
            return true;
        }
        tried += (tried.empty() ? "" : "; ") + name + ": " + (why.empty() ? "unavailable" : why);
    }
    reason = "no audio output (" + tried + ")";
    return false;
}
