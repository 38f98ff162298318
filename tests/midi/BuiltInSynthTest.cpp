// The built-in synthesizer for real, rendered offline, and its failures.

#include "Pitch.h"
#include "RecordingMidiOut.h"

#include "midi/BuiltInSynth.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/FluidSynthEngine.h"
#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 48000;
// MIDI notes of the six strings in standard tuning, lowest first, a semitone per step: 40 is E2 at
// about 82.4 Hz, 64 is E4 at about 329.6 Hz.
constexpr int kOpenStrings[] = {40, 45, 50, 55, 59, 64};

// Advances the engine by synthesized time, not clock time, and returns the mean of both channels.
// Each call goes on where the last one ended, so a note's attack, steady part and release can be
// taken in successive calls. At 48000 Hz, 0.6 seconds are 28800 samples.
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
    // A message is packed with the status in the low byte and the data bytes above it, so program
    // 26 (0x1A) makes 0x1AC0.
    engine->Handle(0xC0u | 26u << 8); // Electric Guitar (jazz)

    for (int note : kOpenStrings) {
        SCOPED_TRACE("MIDI note " + std::to_string(note));
        engine->Handle(RecordingMidiOut::NoteOn(note, 100));
        const std::vector<float> sounding = Render(*engine, 0.6);
        // Dropping 4800 samples skips 0.1 s and leaves 0.5 s, far more than the estimator's
        // longest lag needs.
        const std::vector<float> steady(sounding.begin() + 4800, sounding.end()); // past the pluck
        const double pitch = EstimatePitch(steady, kRate);
        // Has to stop the test here: an estimate of 0 would go into a logarithm in Cents.
        ASSERT_GT(pitch, 0) << "no pitch found";
        // A semitone is 100 cents, so 30 tells neighbouring frets apart. For the low E string it
        // allows about 1.4 Hz either way.
        EXPECT_NEAR(Cents(pitch, MidiNoteFrequency(note)), 0, 30) << pitch << " Hz";

        // A note-on with velocity 0 is MIDI's other form of note-off.
        engine->Handle(RecordingMidiOut::NoteOn(note, 0));
        const std::vector<float> after = Render(*engine, 2.0);
        const double level = Rms(steady, 0, steady.size());
        // The release may ring for a while, so just the last 9600 samples (0.2 s) count. They must
        // be under a hundredth of the steady level, 40 dB down.
        EXPECT_LT(Rms(after, after.size() - 9600, after.size()), level * 0.01) << "still sounding after note-off";
        // With no voice left, the next string is measured alone.
        EXPECT_EQ(engine->ActiveVoices(), 0);
    }
}

// Debian's .sf3 soundfonts (Vorbis-compressed samples) play as the .sf2 ones do.
TEST(BuiltInSynthOffline, ACompressedSoundfontPlaysItsPitch)
{
    const char* path = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
    if (!std::filesystem::is_regular_file(path))
        GTEST_SKIP() << path << " is not installed (musescore-general-soundfont-small)";
    SynthConfig config;
    // With a single candidate in the list, the test can't pass on some other installed soundfont.
    config.soundFonts = {path};
    std::string reason;
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    ASSERT_NE(engine, nullptr) << reason;
    engine->Handle(0xC0u | 24u << 8); // Nylon String Guitar
    engine->Handle(RecordingMidiOut::NoteOn(45, 100));
    const std::vector<float> sounding = Render(*engine, 0.6);
    const double pitch = EstimatePitch(std::vector<float>(sounding.begin() + 4800, sounding.end()), kRate);
    EXPECT_NEAR(Cents(pitch, MidiNoteFrequency(45)), 0, 30) << pitch << " Hz";
}

TEST(BuiltInSynthOffline, AFullVelocityChordDoesNotClip)
{
    std::string reason;
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(SynthConfig{}, reason);
    ASSERT_NE(engine, nullptr) << reason;
    engine->Handle(0xC0u | 26u << 8);
    // Frets 3, 5, 4 and 5 on the A, D, G and B strings: 45 + 3, 50 + 5, 55 + 4 and 59 + 5.
    // Velocity 127 is the highest MIDI has.
    for (int note : {48, 55, 59, 64}) // Cmaj7, drop-2 from the A string
        engine->Handle(RecordingMidiOut::NoteOn(note, 127));
    // The attack stays in this time, because the highest peak may lie there.
    const std::vector<float> chord = Render(*engine, 1.0);
    float peak = 0;
    for (float sample : chord)
        peak = std::max(peak, std::fabs(sample));
    // The lower bound keeps silence from passing as a chord that doesn't clip; 1.0 is full scale
    // for float samples.
    EXPECT_GT(peak, 0.05f) << "too quiet to hear";
    EXPECT_LT(peak, 1.0f);
}

// The desktop's own choice first, in Debian's .sf2 and .sf3 folders alike, then the packages' sets, best first.
TEST(SoundFontPlaces, TheDesktopsDefaultComesFirstThenFluidR3ThenTimGM6mb)
{
    const std::vector<std::string> places = SynthConfig::StandardSoundFontPlaces();
    // Gives a path's index, or places.size() when it isn't listed. A path on the left of EXPECT_LT
    // therefore has to be in the list, and the last check uses the size itself to ask for presence
    // alone.
    const auto at = [&](const std::string& path) {
        return std::find(places.begin(), places.end(), path) - places.begin();
    };
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(places[0], "/usr/share/sounds/sf2/default-GM.sf2");
    EXPECT_LT(at("/usr/share/sounds/sf3/default-GM.sf3"), at("/usr/share/sounds/sf2/FluidR3_GM.sf2"));
    EXPECT_LT(at("/usr/share/soundfonts/default-GM.sf2"), at("/usr/share/sounds/sf2/FluidR3_GM.sf2"));
    EXPECT_LT(at("/usr/share/sounds/sf2/FluidR3_GM.sf2"), at("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    EXPECT_LT(at("/usr/share/sounds/sf3/TimGM6mb.sf3"), static_cast<long>(places.size()));
}

TEST(BuiltInSynthFailures, NoSoundfontMeansNoDevice)
{
    SynthConfig config;
    // Replaces the default list, so an installed soundfont can't rescue the open.
    config.soundFonts = {"/nonexistent/ostrel.sf2"};
    std::string reason;
    EXPECT_EQ(FluidSynthEngine::Create(config, reason), nullptr);
    EXPECT_NE(reason.find("soundfont"), std::string::npos) << reason;
}

TEST(BuiltInSynthFailures, NoAudioOutputMeansNoDeviceAndNoHang)
{
    // Servers that are not there: the drivers must fail, not start one or wait for one.
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    // The final 1 overwrites a value the user has set. Both variables stay set for the rest of the
    // process.
    setenv("JACK_DEFAULT_SERVER", "ostrel-no-such-server", 1);
    SynthConfig config;
    config.audioDrivers = {"pulseaudio", "jack"};
    std::string reason;
    // The waiting form reports the outcome itself, as null with a reason; the device layer below
    // reports it through a handler.
    EXPECT_EQ(BuiltInSynth::OpenAndWait(config, reason), nullptr);
    EXPECT_NE(reason.find("no audio output"), std::string::npos) << reason;

    // Through the device layer the open returns at once and the failure comes after, once.
    SystemMidiOut devices(config);
    CMidiNotePlayer player(devices);
    std::promise<void> failed;
    std::atomic<int> failures{0};
    // The handler may run on another thread, hence the atomic count. Only the first call sets the
    // promise, since a second set_value would throw; further calls still show up in the count.
    player.SetFailureHandler([&] {
        if (failures++ == 0)
            failed.set_value();
    });
    EXPECT_TRUE(player.OpenDevice(0));
    // The ten seconds are the limit for "no hang": a driver that waits for its server longer than
    // that fails the test.
    EXPECT_EQ(failed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(player.SendShortMessage(0xC0, 26, 0)) << "a failed synthesizer takes no messages";
    // Closing before the count is read means that a second report caused by the close would be
    // counted too.
    player.CloseDevice();
    EXPECT_EQ(failures.load(), 1);
}

// A synthesizer that notes on which thread each message was played, and an output that is only held.
struct PlayedMessage {
    std::uint32_t message;
    std::thread::id thread;
};
// Guards the list below, which the synthesizer's thread fills while the test's thread reads it.
// Both are globals because the engine is made inside a plain opener function and handed over,
// leaving the test no pointer to it.
std::mutex playedMutex;
std::vector<PlayedMessage> played;

class ThreadNotingEngine final : public SynthEngine {
public:
    void Handle(std::uint32_t message) override
    {
        const std::lock_guard lock(playedMutex);
        played.push_back({message, std::this_thread::get_id()});
    }
    void Render(int frames, float* left, float* right, int step) override
    {
        // The step is the distance between one channel's samples, so the same loop serves separate
        // buffers (1) and interleaved ones (2).
        for (int i = 0; i < frames; ++i)
            left[i * step] = right[i * step] = 0;
    }
    void AllSoundsOff() override {}
    int ActiveVoices() const override { return 0; }
};

// Counts as holding the audio output from Start to Stop, without touching a sound device or asking
// the source for samples.
class HeldOutput final : public AudioOutput {
public:
    bool Start(std::string&) override { return held = true; }
    void Stop() override { held = false; }
    bool Holds() const override { return held; }
    bool Lost() const override { return false; }
    const char* Name() const override { return "held"; }

private:
    bool held = false;
};

// Takes the place of the real opener in OpenAndWait. It fills in both parts and reports success,
// so no soundfont or audio driver is needed.
bool OpenThreadNoting(const SynthConfig&, AudioSource&, SynthParts& parts, std::string&)
{
    parts.engine = std::make_unique<ThreadNotingEngine>();
    parts.output = std::make_unique<HeldOutput>();
    return true;
}

// A program change reads the soundfont: it is played on the synthesizer's own thread, never the caller's, and
// the notes sent after it wait for it, in order.
TEST(BuiltInSynthThreads, AProgramChangeIsPlayedOffTheCallersThreadAndTheNotesAfterItWait)
{
    std::string reason;
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(SynthConfig{}, reason, OpenThreadNoting);
    ASSERT_NE(synth, nullptr) << reason;
    const std::uint32_t guitar = 0xC0u | 26u << 8;
    ASSERT_TRUE(synth->Send(guitar));
    ASSERT_TRUE(synth->Send(RecordingMidiOut::NoteOn(57, 100)));
    EXPECT_TRUE(synth->HoldsAudioOutput()) << "a note waiting for its instrument still takes the output";
    ASSERT_TRUE(synth->Send(RecordingMidiOut::NoteOff(57)));
    std::vector<PlayedMessage> seen;
    // Polls for up to 5 s (500 times 10 ms) and stops once four messages are in. The sleep comes
    // before the lock, so the playing thread isn't held up meanwhile.
    for (int i = 0; i < 500 && seen.size() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::lock_guard lock(playedMutex);
        seen = played;
    }
    ASSERT_EQ(seen.size(), 4u);
    // The synthesizer's own first program, then the player's messages in the order sent.
    const std::uint32_t expected[] = {0xC0u, guitar, RecordingMidiOut::NoteOn(57, 100), RecordingMidiOut::NoteOff(57)};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i].message, expected[i]) << i;
    // The thread is checked for the program change alone; for the notes, only their order matters
    // here.
    EXPECT_NE(seen[1].thread, std::this_thread::get_id());
}

} // namespace
