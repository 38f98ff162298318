// The sound module: FluidSynth and the audio outputs, loaded by the synthesizer's own thread so that the window
// never waits for these libraries (and the forty they pull in) to load.

#include "midi/FluidDriverOutput.h"
#include "midi/FluidSynthEngine.h"
#include "midi/PulseAudioOutput.h"
#include "midi/SynthEngine.h"
#include "modules/ModuleLoader.h"

extern "C" __attribute__((visibility("default"))) bool ostrel_open_synth(const SynthConfig& config,
                                                                         AudioSource& source, SynthParts& parts,
                                                                         std::string& reason)
{
    // The soundfont at the lowest priority; the outputs, whose threads inherit their creator's, at the normal one.
    std::unique_ptr<FluidSynthEngine> engine;
    RunAtLowPriority([&] { engine = FluidSynthEngine::Create(config, reason); });
    if (!engine)
        return false;
    std::string tried;
    for (const std::string& name : config.audioDrivers) {
        std::string why;
        if (name == "pulseaudio") {
            parts.output = PulseAudioOutput::Connect(source, config.sampleRate, config.latencyMs, why);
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
            parts.engine = std::move(engine);
            return true;
        }
        tried += (tried.empty() ? "" : "; ") + name + ": " + (why.empty() ? "unavailable" : why);
    }
    reason = "no audio output (" + tried + ")";
    return false;
}

// The program and its tests reach the module through this check of its type.
static_assert(std::is_same_v<decltype(&ostrel_open_synth), OpenSynthFunction>);
