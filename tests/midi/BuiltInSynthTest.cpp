// The built-in synthesizer for real: rendered offline, and heard through a PulseAudio server of the test's own.

#include "ChildProcess.h"
#include "Pitch.h"

#include "midi/BuiltInSynth.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/FluidSynthEngine.h"
#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>


#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

constexpr double kRate = 48000;
constexpr int kOpenStrings[] = {40, 45, 50, 55, 59, 64};

std::uint32_t NoteOn(int note, int velocity)
{
    return 0x90u | static_cast<std::uint32_t>(note) << 8 | static_cast<std::uint32_t>(velocity) << 16;
}

std::vector<float> Render(FluidSynthEngine& engine, double seconds)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    engine.Render(frames, left.data(), right.data());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5f * (left[i] + right[i]);
    return left;
}

void Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TEST(BuiltInSynthOffline, EachOpenStringSoundsItsPitchAndTheNoteOffEndsIt)
{
    std::string reason;
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(SynthConfig{}, reason);
    ASSERT_NE(engine, nullptr) << reason;
    engine->Handle(0xC0u | 26u << 8); // Electric Guitar (jazz)

    for (int note : kOpenStrings) {
        SCOPED_TRACE("MIDI note " + std::to_string(note));
        engine->Handle(NoteOn(note, 100));
        const std::vector<float> sounding = Render(*engine, 0.6);
        const std::vector<float> steady(sounding.begin() + 4800, sounding.end()); // past the pluck
        const double pitch = EstimatePitch(steady, kRate);
        ASSERT_GT(pitch, 0) << "no pitch found";
        EXPECT_NEAR(Cents(pitch, MidiNoteFrequency(note)), 0, 30) << pitch << " Hz";

        engine->Handle(NoteOn(note, 0));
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
        engine->Handle(NoteOn(note, 127));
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
    EXPECT_EQ(BuiltInSynth::Open(config, reason), nullptr);
    EXPECT_NE(reason.find("no audio output"), std::string::npos) << reason;

    // Through the device layer the player just reports a failed open.
    SystemMidiOut devices(config);
    CMidiNotePlayer player(devices);
    EXPECT_FALSE(player.OpenDevice(0));
    EXPECT_FALSE(player.IsOpen());
}

// A PulseAudio server with a null sink, private to the test, and a recorder on the sink's monitor.
class PulseAudioPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
            GTEST_SKIP() << "pulseaudio and pactl are needed to hear the output";
        dir = MakeTempDir();
        std::ofstream(dir + "/server.pa") << "load-module module-null-sink sink_name=ostrel_test rate=48000\n"
                                             "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                          << dir << "/native\nset-default-sink ostrel_test\n";
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pulseaudio", "-n", "-F", dir + "/server.pa", "--daemonize=no",
                                     "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr"},
            dir + "/server.log", std::vector<std::string>{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PULSE_RUNTIME_PATH=" + dir});
        setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
        for (int i = 0; i < 100 && RunCommand("pactl info >/dev/null 2>&1") != 0; ++i)
            Sleep(50);
        ASSERT_EQ(RunCommand("pactl info >/dev/null 2>&1"), 0) << ReadFile(dir + "/server.log");
    }

    // Records the sink's monitor from another thread, as a real PulseAudio client, until it holds the given
    // number of seconds: an idle null sink hands its monitor audio over in large, late blocks.
    void StartRecording(double seconds)
    {
        const std::size_t wanted = static_cast<std::size_t>(seconds * kRate);
        recorder = std::thread([this, seconds, wanted] {
            const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 1};
            const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), 0, 0, 0, 960 * sizeof(float)};
            int error = 0;
            pa_simple* stream = pa_simple_new(nullptr, "ostrel-test", PA_STREAM_RECORD, "ostrel_test.monitor",
                                              "monitor", &spec, nullptr, &attr, &error);
            if (!stream) {
                recordError = pa_strerror(error);
                return;
            }
            std::vector<float> block(960);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds + 10);
            while (recorded.size() < wanted && std::chrono::steady_clock::now() < deadline &&
                   pa_simple_read(stream, block.data(), block.size() * sizeof(float), &error) >= 0)
                recorded.insert(recorded.end(), block.begin(), block.end());
            pa_simple_free(stream);
        });
        Sleep(200);
    }

    std::vector<float> FinishRecording()
    {
        recorder.join();
        EXPECT_EQ(recordError, "");
        return recorded;
    }

    // Pitch of the first note heard from `from` on, measured past its pluck; the onset index is returned too.
    static double PitchOfNoteFrom(const std::vector<float>& samples, std::size_t from, std::size_t& onset)
    {
        // The first 10 ms that are clearly louder than silence or a click.
        onset = from;
        while (onset + 480 < samples.size() && Rms(samples, onset, onset + 480) < 0.005)
            onset += 480;
        const std::size_t begin = onset + 4800, end = begin + 19200;
        if (end > samples.size())
            return 0;
        return EstimatePitch(std::vector<float>(samples.begin() + static_cast<long>(begin),
                                                samples.begin() + static_cast<long>(end)),
                             kRate);
    }

    void TearDown() override
    {
        if (recorder.joinable())
            recorder.join();
        server.reset();
        if (!dir.empty())
            RunCommand("rm -rf '" + dir + "'");
    }

    std::string dir;
    std::unique_ptr<ChildProcess> server;
    std::thread recorder;
    std::vector<float> recorded;
    std::string recordError;
};

TEST_F(PulseAudioPath, ThePlayerIsHeardAtThePitchOfTheString)
{
    StartRecording(4.0);
    SystemMidiOut devices;
    CMidiNotePlayer player(devices);
    ASSERT_TRUE(player.OpenDevice(0));
    player.SetInstrument(26);
    Sleep(1500); // an idle null sink wakes up to start a new stream only after about a second
    player.PlayNote(0, 1, 100, 2); // open A string, 110 Hz
    Sleep(1200);
    player.Tick();
    player.Tick(); // its note-off
    const std::vector<float> samples = FinishRecording();

    std::size_t onset = 0;
    const double pitch = PitchOfNoteFrom(samples, 0, onset);
    ASSERT_GT(pitch, 0) << "nothing heard in " << samples.size() << " samples, onset " << onset;
    EXPECT_NEAR(Cents(pitch, 110.0), 0, 30) << pitch << " Hz";
}

TEST_F(PulseAudioPath, TheOutputIsLetGoInSilenceAndTakenBackByTheNextNote)
{
    StartRecording(4.0);
    SynthConfig config;
    config.releaseAudioAfter = std::chrono::milliseconds(400);
    std::string reason;
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::Open(config, reason);
    ASSERT_NE(synth, nullptr) << reason;
    EXPECT_EQ(synth->AudioDriver(), "pulseaudio");
    synth->Send(0xC0u | 26u << 8);
    for (int i = 0; i < 40 && synth->HoldsAudioOutput(); ++i)
        Sleep(50);
    ASSERT_FALSE(synth->HoldsAudioOutput()) << "the output was kept through the silence";

    ASSERT_TRUE(synth->Send(NoteOn(57, 100))); // A3, 220 Hz
    EXPECT_TRUE(synth->HoldsAudioOutput());
    Sleep(800);
    synth->Send(NoteOn(57, 0));
    const std::vector<float> samples = FinishRecording();

    std::size_t onset = 0;
    const double pitch = PitchOfNoteFrom(samples, 0, onset);
    ASSERT_GT(pitch, 0) << "the note after the silence was not heard";
    EXPECT_NEAR(Cents(pitch, 220.0), 0, 30) << pitch << " Hz";
    const BuiltInSynth::Onset heard = synth->LastOnset();
    EXPECT_GE(heard.frames, 0);
}

} // namespace
