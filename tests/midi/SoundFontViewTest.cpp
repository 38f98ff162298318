// Soundfonts loaded with only the presets a program plays: they must sound exactly as the whole file does.

#include "RecordingMidiOut.h"

#include "midi/FluidSynthEngine.h"
#include "midi/FluidSynthHandles.h"
#include "midi/SoundFontView.h"
#include "midi/SoundFontViewLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

const std::string kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const std::string kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A synthesizer with the engine's own settings and the whole soundfont, as FluidSynth loads it by itself.
struct WholeFileSynth {
    WholeFileSynth(fluid_settings_t* settings, const std::string& path)
        : synth(new_fluid_synth(settings))
    {
        // EXPECT and not ASSERT, because a fatal assertion returns, which a constructor can't do
        // with gtest. The 0 leaves the channels' presets as they are, so a test sends a program
        // change before it plays a channel.
        EXPECT_NE(fluid_synth_sfload(synth.get(), path.c_str(), 0), FLUID_FAILED);
    }

    // Unpacks a message as the engine receives it. 0x643490 is a note-on for channel 0 with note
    // 0x34 (52) and velocity 0x64 (100).
    void Handle(std::uint32_t message)
    {
        const int channel = static_cast<int>(message & 0x0F);
        const int data1 = static_cast<int>((message >> 8) & 0x7F);
        const int data2 = static_cast<int>((message >> 16) & 0x7F);
        switch (message & 0xF0) {
        case 0x90:
            fluid_synth_noteon(synth.get(), channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth.get(), channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth.get(), channel, data1);
            break;
        default:
            FAIL() << "message not used here";
        }
    }

    FluidSynthPtr synth;
};

// Takes the renderer as a function so that the engine and a bare FluidSynth go through the same
// code. The right channel is appended to the left, not mixed in, so comparing two results compares
// both channels: 24000 frames give 48000 values.
std::vector<float> Render(const std::function<void(int, float*, float*)>& render, int frames)
{
    std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
    render(frames, left.data(), right.data());
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

double Peak(const std::vector<float>& samples)
{
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

// The iteration's position is kept in the font itself, so it must be restarted before each walk; a
// null preset ends it.
std::set<PresetId> PresetsOf(fluid_sfont_t* font)
{
    std::set<PresetId> presets;
    fluid_sfont_iteration_start(font);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font))
        presets.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
    return presets;
}

std::uint32_t ProgramChange(int channel, int program)
{
    return 0xC0u | static_cast<std::uint32_t>(channel) | static_cast<std::uint32_t>(program) << 8;
}

// Bank select is controller 0, so the first data byte stays 0 and the bank goes into the second:
// bank 8 on channel 2 is 0x0800B2.
std::uint32_t BankSelect(int channel, int bank)
{
    return 0xB0u | static_cast<std::uint32_t>(channel) | static_cast<std::uint32_t>(bank) << 16;
}

// The recorder's note-on has channel 0 in its low four bits, so the channel can simply be or-ed
// in.
std::uint32_t NoteOn(int channel, int note)
{
    return RecordingMidiOut::NoteOn(note, 100) | static_cast<std::uint32_t>(channel);
}

} // namespace

TEST(SoundFontView, PresetsTriedFollowFluidSynthsStandIns)
{
    // The order is the order of trying: the preset asked for, then the same program in bank 0,
    // then program 0. A drum channel uses bank 128 whatever bank was selected, and falls back to
    // kit 0. A preset that would come up twice is listed once, so program 0 in bank 0 leaves a
    // single entry.
    struct Case {
        bool drum;
        int bank;
        int program;
        std::vector<PresetId> tried;
    } cases[] = {
        {false, 0, 26, {{0, 26}, {0, 0}}},
        {false, 0, 0, {{0, 0}}},
        {false, 8, 26, {{8, 26}, {0, 26}, {0, 0}}},
        {true, 0, 25, {{128, 25}, {128, 0}}},
        {true, 5, 0, {{128, 0}}},
        {false, 128, 3, {{128, 3}, {128, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bank) + ":" + std::to_string(c.program) + (c.drum ? " drums" : ""));
        EXPECT_EQ(PresetsTried(c.drum, c.bank, c.program), c.tried);
    }
}

TEST(SoundFontView, NamesCarryThePathAndThePresets)
{
    // The path contains the marker text itself, so decoding has to split at the last marker, not
    // the first.
    const std::string path = "/music/fonts/my#presets=font.sf2";
    for (const std::set<PresetId>& presets : {std::set<PresetId>{}, {{0, 26}}, {{0, 0}, {0, 26}, {128, 0}}}) {
        std::string decodedPath;
        std::set<PresetId> decoded;
        ASSERT_TRUE(SoundFontView::DecodeName(SoundFontView::EncodeName(path, presets), decodedPath, decoded));
        EXPECT_EQ(decodedPath, path);
        EXPECT_EQ(decoded, presets);
    }
    // No marker at all, an entry without a colon, a comma with nothing after it, and a bank that
    // isn't a number: each must be refused, not read in part.
    for (const std::string name : {"/plain/font.sf2", "/f.sf2#presets=0", "/f.sf2#presets=0:1,", "/f.sf2#presets=a:1"}) {
        std::string decodedPath;
        std::set<PresetId> decoded;
        EXPECT_FALSE(SoundFontView::DecodeName(name, decodedPath, decoded)) << name;
    }
}

TEST(SoundFontView, HoldsOnlyTheWantedPresetsAndPlaysThemAsTheWholeFileDoes)
{
    std::string reason;
    // Serves here for its settings alone, which both synthesizers below share so that their output
    // can be identical. It is declared before them because the settings must outlive every
    // synthesizer made from them.
    const std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(SynthConfig{}, reason);
    ASSERT_NE(engine, nullptr) << reason;
    // A wanted preset that the file lacks, as 99:99, is left out without failing the load, and an
    // empty wish gives a font that loads but holds nothing.
    struct Case {
        std::string path;
        std::set<PresetId> wanted;
        std::set<PresetId> held; // those the file has
    } cases[] = {
        {kFluidR3, {{0, 26}}, {{0, 26}}},
        {kFluidR3, {{0, 24}, {0, 27}, {128, 0}, {99, 99}}, {{0, 24}, {0, 27}, {128, 0}}},
        {kTimGM6mb, {{0, 25}, {0, 0}}, {{0, 25}, {0, 0}}},
        {kTimGM6mb, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SoundFontView::EncodeName(c.path, c.wanted));
        FluidSynthPtr viewed(new_fluid_synth(engine->Settings()));
        // The loader must be in place before the load, because the name passed there carries the
        // preset list and isn't the name of a real file. The synthesizer owns the loader from here
        // on and frees it.
        fluid_synth_add_sfloader(viewed.get(), NewSoundFontViewLoader(engine->Settings()));
        const int id = fluid_synth_sfload(viewed.get(), SoundFontView::EncodeName(c.path, c.wanted).c_str(), 0);
        ASSERT_NE(id, FLUID_FAILED);
        EXPECT_EQ(PresetsOf(fluid_synth_get_sfont_by_id(viewed.get(), id)), c.held);

        WholeFileSynth whole(engine->Settings(), c.path);
        for (PresetId preset : c.held) {
            SCOPED_TRACE(std::to_string(preset.bank) + ":" + std::to_string(preset.program));
            // Channel 9 is FluidSynth's drum channel, where a program change looks in bank 128.
            // That lets the whole-file side reach the same preset by program number alone, while
            // the view's side names font, bank and program.
            const int channel = preset.bank == 128 ? 9 : 0;
            fluid_synth_program_select(viewed.get(), channel, id, preset.bank, preset.program);
            whole.Handle(ProgramChange(channel, preset.program));
            // No note-off follows, so earlier presets may still ring into later ones. Both sides
            // must therefore get the same notes and render the same number of frames throughout.
            fluid_synth_noteon(viewed.get(), channel, 45, 100);
            whole.Handle(NoteOn(channel, 45));
            const auto heard = Render([&](int n, float* l, float* r) { fluid_synth_write_float(viewed.get(), n, l, 0, 1, r, 0, 1); }, 24000);
            const auto expected = Render([&](int n, float* l, float* r) { fluid_synth_write_float(whole.synth.get(), n, l, 0, 1, r, 0, 1); }, 24000);
            // Without this, two silent outputs would count as a match.
            EXPECT_GT(Peak(expected), 0.01);
            // Exact equality, with no tolerance: the view has to hand FluidSynth the same samples
            // and parameters as the full file does.
            EXPECT_EQ(heard, expected);
        }
    }
}

// Program changes as the player and the MIDI standard send them: each load of the file's presets must leave every
// channel sounding exactly as with the whole file, stand-ins included.
TEST(SoundFontView, TheEngineSoundsAsTheWholeFileThroughProgramChanges)
{
    SynthConfig config;
    config.soundFonts = {kFluidR3};
    std::string reason;
    const std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    ASSERT_NE(engine, nullptr) << reason;
    WholeFileSynth whole(engine->Settings(), kFluidR3);

    // The steps build on each other: one pair of synthesizers runs through them all, and no note
    // is released. A reload that disturbed a sounding voice or another channel's instrument would
    // show in that step or a later one.
    const std::vector<std::vector<std::uint32_t>> steps{
        {ProgramChange(0, 26), NoteOn(0, 52)},
        {ProgramChange(1, 0), NoteOn(1, 60)},
        {ProgramChange(0, 25), NoteOn(0, 55)},  // while the jazz guitar's note still sounds
        {BankSelect(2, 8), ProgramChange(2, 26), NoteOn(2, 57)}, // no bank 8 jazz guitar: bank 0's stands in
        {ProgramChange(9, 50), NoteOn(9, 38)},  // no drum kit 50: the first kit stands in
        {NoteOn(1, 64), NoteOn(0, 59)},         // the piano and the steel guitar kept theirs
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (std::uint32_t message : steps[step]) {
            engine->Handle(message);
            whole.Handle(message);
        }
        const auto heard = Render([&](int n, float* l, float* r) { engine->Render(n, l, r, 1); }, 12000);
        const auto expected = Render([&](int n, float* l, float* r) { fluid_synth_write_float(whole.synth.get(), n, l, 0, 1, r, 0, 1); }, 12000);
        EXPECT_GT(Peak(expected), 0.01);
        EXPECT_EQ(heard, expected);
    }
    // Shows that the engine really ran on part of the file; otherwise the comparisons above would
    // have set the whole file against itself.
    EXPECT_FALSE(engine->HoldsWholeSoundFont());
}

TEST(SoundFontView, DamagedFilesGiveAReasonAndNoView)
{
    std::ifstream source(kTimGM6mb, std::ios::binary);
    const std::vector<char> good{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
    // A file that can't be opened reads as empty, which stops the test before the offsets below
    // are worked out.
    ASSERT_GT(good.size(), 1000u);
    // Offset of the first place where a four-letter chunk id occurs, or the file's size if it
    // doesn't.
    const auto find = [&](const char* id) {
        return static_cast<std::size_t>(std::search(good.begin(), good.end(), id, id + 4) - good.begin());
    };
    // The list's type follows the LIST id and its size, 4 bytes each, so going back 8 gives the
    // start of the chunk. Byte 8 from there is the "p" of "pdta", and a cut at 100 ends inside the
    // preset headers.
    const std::size_t tables = find("pdta") - 8;
    // Past the id and size (8 bytes), a preset header has a 20-byte name and two 16-bit numbers,
    // and then its first zone index at byte 24. That index is little-endian, so 0x7f in its second
    // byte raises it to at least 32512.
    const std::size_t firstPresetBag = find("phdr") + 8 + 24;
    struct Case {
        std::string what;
        // Each damage works on a fresh copy of the good file. Flipping the lowest bit of the
        // "pbag" size makes it odd, so it can't be a multiple of the 4-byte record.
        std::function<void(std::vector<char>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<char>& f) { f.clear(); }},
        {"not RIFF", [](std::vector<char>& f) { f[0] = 'X'; }},
        {"cut in the preset tables", [&](std::vector<char>& f) { f.resize(tables + 100); }},
        {"no preset tables", [&](std::vector<char>& f) { f[tables + 8] = 'x'; }},
        {"a table of broken records", [&](std::vector<char>& f) { f[find("pbag") + 4] ^= 1; }},
        {"a preset's zones past the end", [&](std::vector<char>& f) { f[firstPresetBag + 1] = '\x7f'; }},
    };
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ostrel-damaged.sf2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        c.damage(bytes);
        // The stream is a temporary, gone at the end of this statement, so the file is flushed and
        // closed before the view opens it. Truncating keeps a longer earlier case from leaving its
        // tail behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::string error;
        std::set<PresetId> all;
        for (int program = 0; program < 128; ++program)
            all.insert({0, program});
        EXPECT_FALSE(SoundFontView::Open(path.string(), all, error).has_value());
        // The message has to name the file, so that a user with several soundfonts can tell which
        // one is damaged.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    std::filesystem::remove(path);
}
