#include "ChildProcess.h"
#include "listen/ChordListener.h"
#include "listen/GuitarListener.h"
#include "midi/FluidSynthEngine.h"

#include <gtest/gtest.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Cmaj7, drop 2 from the A string: C3 G3 B3 E4.
const ChordListener::Notes kCmaj7{48, 55, 59, 64};
constexpr ChordListener::Flags kAll{true, true, true, true};

// The notes strummed low to high on the jazz guitar, 25 ms apart, with 0.3 s before and 1.2 s after; mono 48 kHz.
std::vector<float> Strum(const ChordListener::Notes& notes, double noiseRms = 0)
{
    std::string reason;
    SynthConfig config;
    config.sampleRate = 48000;
    static std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    if (!engine)
        return {};
    engine->AllSoundsOff();
    engine->Handle(0xC0u | 26u << 8);
    std::vector<float> out;
    const auto render = [&](double seconds) {
        const auto frames = static_cast<std::size_t>(seconds * 48000);
        std::vector<float> left(frames), right(frames);
        engine->Render(static_cast<int>(frames), left.data(), right.data(), 1);
        for (std::size_t i = 0; i < frames; ++i)
            out.push_back(0.5f * (left[i] + right[i]));
    };
    render(0.3);
    for (int note : notes) {
        if (note < 0)
            continue;
        engine->Handle(0x90u | static_cast<unsigned>(note) << 8 | 100u << 16);
        render(0.025);
    }
    render(1.2);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, static_cast<float>(noiseRms));
    if (noiseRms > 0) {
        for (float& sample : out)
            sample += noise(random);
    }
    return out;
}

struct Case {
    const char* what;
    ChordListener::Notes played;
    double noise;
    bool found;
};

class HearingTheShape : public ::testing::TestWithParam<Case> {};

TEST_P(HearingTheShape, FindsOnlyTheRightOne)
{
    const Case& c = GetParam();
    const std::vector<float> signal = Strum(c.played, c.noise);
    ASSERT_FALSE(signal.empty()) << "no General MIDI soundfont";
    ChordListener listener(48000);
    listener.Listen(kCmaj7, kAll);
    listener.Feed(signal.data(), signal.size());
    EXPECT_EQ(listener.Found(), c.found) << c.what;
    if (c.found) {
        EXPECT_EQ(listener.Heard(), kAll);
    }
}

INSTANTIATE_TEST_SUITE_P(Cmaj7, HearingTheShape,
                         ::testing::Values(Case{"the right shape", {48, 55, 59, 64}, 0.0, true},
                                           Case{"the right shape in noise", {48, 55, 59, 64}, 0.002, true},
                                           Case{"the fifth a semitone flat", {48, 54, 59, 64}, 0.0, false},
                                           Case{"the third an octave down", {48, 55, 59, 52}, 0.0, false},
                                           Case{"the root an octave up", {60, 55, 59, 64}, 0.0, false},
                                           Case{"silence", {-1, -1, -1, -1}, 0.0, false},
                                           Case{"noise alone", {-1, -1, -1, -1}, 0.01, false}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(HearingTheShape, OnlyTheWantedNotesMustBeHeard)
{
    const std::vector<float> signal = Strum({48, -1, 59, -1});
    ChordListener listener(48000);
    listener.Listen(kCmaj7, {true, false, true, false});
    listener.Feed(signal.data(), signal.size());
    EXPECT_TRUE(listener.Found());
    EXPECT_EQ(listener.Heard(), (ChordListener::Flags{true, false, true, false}));
    listener.Listen(kCmaj7, kAll);
    EXPECT_EQ(listener.Heard(), ChordListener::Flags{}) << "a new chord forgets the last";
}

// A sound server of the test's own whose default input is its null sink's monitor: what is played into the sink
// is what the program hears, as a guitar into a microphone.
class ListeningThroughTheServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
            GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
        dir = MakeTempDir();
        std::ofstream(dir + "/server.pa") << "load-module module-null-sink sink_name=guitar rate=48000\n"
                                             "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                          << dir << "/native\nset-default-sink guitar\nset-default-source guitar.monitor\n";
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pulseaudio", "-n", "-F", dir + "/server.pa", "--daemonize=no",
                                     "--exit-idle-time=-1", "--disable-shm=yes"},
            dir + "/server.log", std::vector<std::string>{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PULSE_RUNTIME_PATH=" + dir});
        setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
        for (int i = 0; i < 100 && RunCommand("pactl info >/dev/null 2>&1") != 0; ++i)
            Sleep(50);
        ASSERT_EQ(RunCommand("pactl info >/dev/null 2>&1"), 0) << ReadFile(dir + "/server.log");
    }

    static void Play(const std::vector<float>& signal)
    {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 1};
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "guitar", PA_STREAM_PLAYBACK, nullptr, "strum", &spec, nullptr,
                                          nullptr, &error);
        ASSERT_NE(stream, nullptr) << pa_strerror(error);
        pa_simple_write(stream, signal.data(), signal.size() * sizeof(float), &error);
        pa_simple_drain(stream, &error);
        pa_simple_free(stream);
    }

    static bool WaitUntil(const std::function<bool()>& done, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            if (done())
                return true;
            Sleep(20);
        }
        return done();
    }

    std::string dir;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(ListeningThroughTheServer, HearsTheRightChordAndNotAWrongOne)
{
    std::atomic<int> changes{0};
    GuitarListener listener([&] { ++changes; });
    listener.Connect();
    ASSERT_TRUE(WaitUntil([&] { return listener.GetAvailability() != GuitarListener::Availability::Unknown; }, 5000));
    ASSERT_EQ(listener.GetAvailability(), GuitarListener::Availability::Available) << listener.Reason();

    listener.Listen(kCmaj7, kAll);
    Play(Strum({48, 54, 59, 64}));
    Sleep(300);
    EXPECT_FALSE(listener.Found()) << "the fifth was a semitone flat";

    listener.Listen(kCmaj7, kAll);
    EXPECT_EQ(listener.Heard(), ChordListener::Flags{});
    Play(Strum(kCmaj7));
    EXPECT_TRUE(WaitUntil([&] { return listener.Found(); }, 2000));
    EXPECT_EQ(listener.Heard(), kAll);
    EXPECT_GT(changes.load(), 1);

    // Closed, it records nothing: the right chord again goes unheard.
    listener.Stop();
    Sleep(200);
    listener.Listen(kCmaj7, kAll);
    listener.Stop();
    Play(Strum(kCmaj7));
    Sleep(300);
    EXPECT_FALSE(listener.Found());
}

TEST(ListeningWithoutAServer, SaysWhy)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    GuitarListener listener(nullptr);
    listener.Connect();
    for (int i = 0; i < 250 && listener.GetAvailability() == GuitarListener::Availability::Unknown; ++i)
        Sleep(20);
    EXPECT_EQ(listener.GetAvailability(), GuitarListener::Availability::Unavailable);
    EXPECT_NE(listener.Reason().find("no sound server"), std::string::npos) << listener.Reason();
    listener.Listen(kCmaj7, kAll); // harmless
    EXPECT_FALSE(listener.Found());
}

} // namespace
