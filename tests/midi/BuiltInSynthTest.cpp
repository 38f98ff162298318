// The built-in synthesizer for real, rendered offline, and its failures.

#include "Pitch.h"
#include "RecordingMidiOut.h"

#include "midi/BuiltInSynth.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/FluidSynthEngine.h"
#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace {

constexpr double kRate = 48000;
constexpr int kOpenStrings[] = {40, 45, 50, 55, 59, 64};

std::vector<float> Render(FluidSynthEngine& engine, double seconds)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    engine.Render(frames, left.data(), right.data(), 1);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5f * (left[i] + right[i]);
    return left;
}

TEST(BuiltInSynthOffline, EachOpenStringSoundsItsPitchAndTheNoteOffEndsIt)
{
    std::string reason;
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(SynthConfig{}, reason);
    ASSERT_NE(engine, nullptr) << reason;
    engine->Handle(0xC0u | 26u << 8); // Electric Guitar (jazz)

    for (int note : kOpenStrings) {
        SCOPED_TRACE("MIDI note " + std::to_string(note));
        engine->Handle(RecordingMidiOut::NoteOn(note, 100));
        const std::vector<float> sounding = Render(*engine, 0.6);
        const std::vector<float> steady(sounding.begin() + 4800, sounding.end()); // past the pluck
        const double pitch = EstimatePitch(steady, kRate);
        ASSERT_GT(pitch, 0) << "no pitch found";
        EXPECT_NEAR(Cents(pitch, MidiNoteFrequency(note)), 0, 30) << pitch << " Hz";

        engine->Handle(RecordingMidiOut::NoteOn(note, 0));
        const std::vector<float> after = Render(*engine, 2.0);
        const double level = Rms(steady, 0, steady.size());
        EXPECT_LT(Rms(after, after.size() - 9600, after.size()), level * 0.01) << "still sounding after note-off";
        EXPECT_EQ(engine->ActiveVoices(), 0);
    }
}

TEST(BuiltInSynthOffline, AFullVelocityChordDoesNotClip)
{
    std::string reason;
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(SynthConfig{}, reason);
    ASSERT_NE(engine, nullptr) << reason;
    engine->Handle(0xC0u | 26u << 8);
    for (int note : {48, 55, 59, 64}) // Cmaj7, drop-2 from the A string
        engine->Handle(RecordingMidiOut::NoteOn(note, 127));
    const std::vector<float> chord = Render(*engine, 1.0);
    float peak = 0;
    for (float sample : chord)
        peak = std::max(peak, std::fabs(sample));
    EXPECT_GT(peak, 0.05f) << "too quiet to hear";
    EXPECT_LT(peak, 1.0f);
}

TEST(BuiltInSynthFailures, NoSoundfontMeansNoDevice)
{
    SynthConfig config;
    config.soundFonts = {"/nonexistent/ostrel.sf2"};
    std::string reason;
    EXPECT_EQ(FluidSynthEngine::Create(config, reason), nullptr);
    EXPECT_NE(reason.find("soundfont"), std::string::npos) << reason;
}

TEST(BuiltInSynthFailures, NoAudioOutputMeansNoDeviceAndNoHang)
{
    // Servers that are not there: the drivers must fail, not start one or wait for one.
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    setenv("JACK_DEFAULT_SERVER", "ostrel-no-such-server", 1);
    SynthConfig config;
    config.audioDrivers = {"pulseaudio", "jack"};
    std::string reason;
    EXPECT_EQ(BuiltInSynth::OpenAndWait(config, reason), nullptr);
    EXPECT_NE(reason.find("no audio output"), std::string::npos) << reason;

    // Through the device layer the open returns at once and the failure comes after, once.
    SystemMidiOut devices(config);
    CMidiNotePlayer player(devices);
    std::promise<void> failed;
    std::atomic<int> failures{0};
    player.SetFailureHandler([&] {
        if (failures++ == 0)
            failed.set_value();
    });
    EXPECT_TRUE(player.OpenDevice(0));
    EXPECT_EQ(failed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(player.SendShortMessage(0xC0, 26, 0)) << "a failed synthesizer takes no messages";
    player.CloseDevice();
    EXPECT_EQ(failures.load(), 1);
}

} // namespace
