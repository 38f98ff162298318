#include "midi/FluidSynthEngine.h"

#include "audio/AudioLibraryLog.h"

#include <filesystem>
#include <mutex>

namespace {

void OnFluidLog(int level, const char* message, void*)
{
    if (level == FLUID_PANIC || level == FLUID_ERR)
        NoteAudioLibraryError(message);
}

// FluidSynth prints to the terminal by default; its errors become the reason of a failed open instead.
void RouteFluidSynthLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, OnFluidLog, nullptr);
    });
}

} // namespace

std::unique_ptr<FluidSynthEngine> FluidSynthEngine::Create(const SynthConfig& config, std::string& reason)
{
    RouteAudioLibraryLogs();
    RouteFluidSynthLog();
    std::unique_ptr<FluidSynthEngine> engine(new FluidSynthEngine);

    engine->settings.reset(new_fluid_settings());
    fluid_settings_t* settings = engine->settings.get();
    if (!settings) {
        reason = "FluidSynth could not create its settings";
        return nullptr;
    }
    // Samples are read when a preset is chosen, so even a 150 MB soundfont opens in milliseconds.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // Locking the samples in RAM fails under the usual memlock limit and buys nothing for a practice tool.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setnum(settings, "synth.sample-rate", config.sampleRate);
    fluid_settings_setnum(settings, "synth.gain", config.gain);
    // A practice tool sounds at most a chord and its tails: a few dozen voices. Chorus thickens nothing a player
    // listens for and costs time on every block.
    fluid_settings_setint(settings, "synth.polyphony", config.polyphony);
    fluid_settings_setint(settings, "synth.chorus.active", 0);

    engine->synth.reset(new_fluid_synth(settings));
    if (!engine->synth) {
        reason = "FluidSynth could not create its synthesizer: " + TakeAudioLibraryError();
        return nullptr;
    }

    std::error_code error;
    const std::vector<std::string> places =
        config.soundFonts.empty() ? SynthConfig::StandardSoundFontPlaces() : config.soundFonts;
    for (const std::string& path : places) {
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        // No presets are given to the channels: with samples loaded on demand, that would load the piano and the
        // drum kit (25 MB of FluidR3) that a guitar practice never plays. The first program change loads its own.
        if (fluid_synth_sfload(engine->synth.get(), path.c_str(), 0) != FLUID_FAILED) {
            TakeAudioLibraryError();
            return engine;
        }
        reason = "the soundfont " + path + " could not be loaded: " + TakeAudioLibraryError();
    }
    if (reason.empty())
        reason = "no General MIDI soundfont found (install timgm6mb-soundfont or fluid-soundfont-gm)";
    return nullptr;
}

void FluidSynthEngine::Handle(std::uint32_t message)
{
    fluid_synth_t* s = synth.get();
    const int status = static_cast<int>(message & 0xF0);
    const int channel = static_cast<int>(message & 0x0F);
    const int data1 = static_cast<int>((message >> 8) & 0x7F);
    const int data2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status) {
    case 0x80:
        fluid_synth_noteoff(s, channel, data1);
        break;
    case 0x90: // velocity 0 is a note-off
        fluid_synth_noteon(s, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(s, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(s, channel, data1, data2);
        break;
    case 0xC0: // reads the preset's samples from the soundfont
        fluid_synth_program_change(s, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(s, channel, data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(s, channel, data1 | data2 << 7);
        break;
    default:
        break;
    }
}

void FluidSynthEngine::Render(int frames, float* left, float* right, int step)
{
    fluid_synth_write_float(synth.get(), frames, left, 0, step, right, 0, step);
}

void FluidSynthEngine::AllSoundsOff()
{
    fluid_synth_all_sounds_off(synth.get(), -1);
}

int FluidSynthEngine::ActiveVoices() const
{
    return fluid_synth_get_active_voice_count(synth.get());
}
