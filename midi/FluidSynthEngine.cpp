#include "midi/FluidSynthEngine.h"

#include "midi/AudioLibraryLog.h"
#include "midi/SoundFontView.h"
#include "midi/SoundFontViewLoader.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

// FluidSynth's drum channel, MIDI channel 10.
constexpr int kDrumChannel = 9;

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

    if (fluid_sfloader_t* loader = NewSoundFontViewLoader(settings))
        fluid_synth_add_sfloader(engine->synth.get(), loader);

    std::error_code error;
    for (const std::string& path : config.soundFonts) {
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        // No presets yet: the first program change loads the one it needs. A file the view cannot read is
        // loaded whole, as FluidSynth reads it. No presets are given to the channels either: with samples loaded
        // on demand, that would load the piano and the drum kit (25 MB of FluidR3) that a guitar practice never
        // plays.
        const int id = engine->LoadSoundFont(path, {}, engine->wholeFile);
        if (id != FLUID_FAILED) {
            engine->soundFont = path;
            engine->soundFontId = id;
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
    case 0xC0:
        ChangeProgram(channel, data1);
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

// The soundfont with only these presets, or whole when the view cannot read it; its id, or FLUID_FAILED.
int FluidSynthEngine::LoadSoundFont(const std::string& path, const std::set<PresetId>& presets, bool& whole)
{
    int id = fluid_synth_sfload(synth.get(), SoundFontView::EncodeName(path, presets).c_str(), 0);
    whole = id == FLUID_FAILED;
    if (whole)
        id = fluid_synth_sfload(synth.get(), path.c_str(), 0);
    return id;
}

void FluidSynthEngine::ChangeProgram(int channel, int program)
{
    fluid_synth_t* s = synth.get();
    if (!wholeFile) {
        int font = 0, bank = 0, current = 0;
        fluid_synth_get_program(s, channel, &font, &bank, &current);
        const std::vector<PresetId> tried = PresetsTried(channel == kDrumChannel, bank, program);
        if (!std::all_of(tried.begin(), tried.end(), [this](PresetId id) { return loadedPresets.count(id) != 0; }))
            LoadPresets(channel, tried);
    }
    fluid_synth_program_change(s, channel, program);
}

// Loads the soundfont anew with the presets wanted on the changing channel and those the others play, and lets the
// old load go. The voices that sound keep theirs until they end.
void FluidSynthEngine::LoadPresets(int changing, const std::vector<PresetId>& wanted)
{
    fluid_synth_t* s = synth.get();
    std::set<PresetId> presets(wanted.begin(), wanted.end());
    std::vector<std::pair<int, int>> playing; // channel, program
    for (int channel = 0; channel < fluid_synth_count_midi_channels(s); ++channel) {
        int font = 0, bank = 0, program = 0;
        fluid_synth_get_program(s, channel, &font, &bank, &program);
        if (channel == changing || font != soundFontId)
            continue;
        playing.emplace_back(channel, program);
        for (PresetId id : PresetsTried(channel == kDrumChannel, bank, program))
            presets.insert(id);
    }

    bool whole = false;
    const int id = LoadSoundFont(soundFont, presets, whole);
    TakeAudioLibraryError();
    if (id == FLUID_FAILED)
        return;
    fluid_synth_sfunload(s, soundFontId, 0);
    soundFontId = id;
    wholeFile = whole;
    loadedPresets = std::move(presets);
    for (auto [channel, program] : playing)
        fluid_synth_program_change(s, channel, program);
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
