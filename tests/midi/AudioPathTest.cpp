// The built-in synthesizer heard end to end through a PulseAudio server of the test's own.

#include "ChildProcess.h"
#include "Pitch.h"
#include "RecordingMidiOut.h"

#include "midi/BuiltInSynth.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

namespace {

constexpr double kRate = 48000;

// A PulseAudio server with a null sink, private to the test, and a recorder on the sink's monitor.
class PulseAudioPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
            GTEST_SKIP() << "pulseaudio and pactl are needed to hear the output";
        dir = MakeTempDir();
        StartServer();
    }

    // The same server again on the same socket, as a desktop's restarted sound server is.
    void StartServer()
    {
        std::ofstream(dir + "/server.pa") << "load-module module-null-sink sink_name=ostrel_test rate=48000\n"
                                             "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                          << dir << "/native\nset-default-sink ostrel_test\n";
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pulseaudio", "-n", "-F", dir + "/server.pa", "--daemonize=no",
                                     "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr"},
            dir + "/server.log",
            std::vector<std::string>{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PULSE_RUNTIME_PATH=" + dir});
        setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
        for (int i = 0; i < 100 && RunCommand("pactl info >/dev/null 2>&1") != 0; ++i)
            Sleep(50);
        ASSERT_EQ(RunCommand("pactl info >/dev/null 2>&1"), 0) << ReadFile(dir + "/server.log");
    }

    // Records the sink's monitor from another thread, as a real PulseAudio client, until told to stop.
    void StartRecording()
    {
        stopRecording = false;
        loudSamples = 0;
        recorded.clear();
        recorder = std::thread([this] {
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
            while (!stopRecording && pa_simple_read(stream, block.data(), block.size() * sizeof(float), &error) >= 0) {
                const std::lock_guard lock(recordedMutex);
                recorded.insert(recorded.end(), block.begin(), block.end());
                if (Rms(block, 0, block.size()) > kLoud)
                    loudSamples += block.size();
            }
            pa_simple_free(stream);
        });
    }

    // Waits, by what the recorder hears rather than by the clock, until the note has sounded that long.
    bool WaitUntilHeard(double seconds)
    {
        for (int i = 0; i < 750; ++i) {
            if (loudSamples.load() >= static_cast<std::size_t>(seconds * kRate))
                return true;
            Sleep(20);
        }
        return false;
    }

    std::vector<float> StopRecording()
    {
        stopRecording = true;
        recorder.join();
        EXPECT_EQ(recordError, "");
        return recorded;
    }

    // Pitch of the first note heard from `from` on, measured past its pluck; the onset index is returned too.
    // Pitch of the first note heard from `from` on, past its pluck: the median over 200 ms windows of the
    // sounding part, so one window hurt by a scheduling hiccup of a loaded machine does not decide it.
    static double PitchOfNoteFrom(const std::vector<float>& samples, std::size_t from, std::size_t& onset)
    {
        // The first 10 ms that are clearly louder than silence or a click.
        onset = from;
        while (onset + 480 < samples.size() && Rms(samples, onset, onset + 480) < kLoud)
            onset += 480;
        std::vector<double> pitches;
        for (std::size_t begin = onset + 4800; begin + 9600 <= samples.size(); begin += 4800) {
            if (Rms(samples, begin, begin + 9600) < kLoud)
                break;
            const double pitch = EstimatePitch(std::vector<float>(samples.begin() + static_cast<long>(begin),
                                                                  samples.begin() + static_cast<long>(begin + 9600)),
                                               kRate);
            if (pitch > 0)
                pitches.push_back(pitch);
        }
        if (pitches.empty())
            return 0;
        std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2), pitches.end());
        return pitches[pitches.size() / 2];
    }

    void TearDown() override
    {
        if (recorder.joinable())
            StopRecording();
        server.reset();
        if (!dir.empty())
            RunCommand("rm -rf '" + dir + "'");
    }

    std::string dir;
    std::unique_ptr<ChildProcess> server;
    static constexpr double kLoud = 0.005; // RMS well above silence and clicks

    std::thread recorder;
    std::atomic<bool> stopRecording{false};
    std::atomic<std::size_t> loudSamples{0};
    std::mutex recordedMutex;
    std::vector<float> recorded;
    std::string recordError;
};

TEST_F(PulseAudioPath, ThePlayerIsHeardAtThePitchOfTheString)
{
    StartRecording();
    SystemMidiOut devices;
    CMidiNotePlayer player(devices);
    ASSERT_TRUE(player.OpenDevice(0));
    player.SetInstrument(26);
    player.PlayNote(0, 1, 100, 2); // open A string, 110 Hz
    EXPECT_TRUE(WaitUntilHeard(0.6));
    player.Tick();
    player.Tick(); // its note-off
    const std::vector<float> samples = StopRecording();

    std::size_t onset = 0;
    const double pitch = PitchOfNoteFrom(samples, 0, onset);
    ASSERT_GT(pitch, 0) << "nothing heard in " << samples.size() << " samples, onset " << onset;
    EXPECT_NEAR(Cents(pitch, 110.0), 0, 30) << pitch << " Hz";
}

TEST_F(PulseAudioPath, AServerKilledMidRunIsTakenBackByTheFirstNoteOnceItIsThereAgain)
{
    SystemMidiOut devices;
    CMidiNotePlayer player(devices);
    ASSERT_TRUE(player.OpenDevice(0));
    player.SetInstrument(26);
    StartRecording();
    player.PlayNote(0, 1, 100, 2);
    ASSERT_TRUE(WaitUntilHeard(0.3));

    kill(server->Pid(), SIGKILL);
    server.reset();
    StopRecording();
    player.Tick();
    player.Tick();
    player.PlayNote(0, 2, 100, 2); // into the void: neither blocks nor crashes
    Sleep(200);
    player.Tick();
    player.Tick();

    StartServer();
    StartRecording();
    player.PlayNote(5, 2, 100, 2); // G3 on the D string, 196 Hz
    EXPECT_TRUE(WaitUntilHeard(0.6)) << "the note after the server came back was not heard";
    const std::vector<float> samples = StopRecording();
    std::size_t onset = 0;
    const double pitch = PitchOfNoteFrom(samples, 0, onset);
    ASSERT_GT(pitch, 0) << "nothing heard in " << samples.size() << " samples";
    EXPECT_NEAR(Cents(pitch, 196.0), 0, 30) << pitch << " Hz: a stale note from the dead server's time?";
}

TEST_F(PulseAudioPath, TheOutputIsLetGoInSilenceAndTakenBackByTheNextNote)
{
    StartRecording();
    SynthConfig config;
    config.releaseAudioAfter = std::chrono::milliseconds(400);
    std::string reason;
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::OpenAndWait(config, reason);
    ASSERT_NE(synth, nullptr) << reason;
    EXPECT_EQ(synth->AudioDriver(), "pulseaudio");
    synth->Send(0xC0u | 26u << 8);
    for (int i = 0; i < 40 && synth->HoldsAudioOutput(); ++i)
        Sleep(50);
    ASSERT_FALSE(synth->HoldsAudioOutput()) << "the output was kept through the silence";

    ASSERT_TRUE(synth->Send(RecordingMidiOut::NoteOn(57, 100))); // A3, 220 Hz
    EXPECT_TRUE(synth->HoldsAudioOutput());
    EXPECT_TRUE(WaitUntilHeard(0.6));
    synth->Send(RecordingMidiOut::NoteOn(57, 0));
    const std::vector<float> samples = StopRecording();

    std::size_t onset = 0;
    const double pitch = PitchOfNoteFrom(samples, 0, onset);
    ASSERT_GT(pitch, 0) << "the note after the silence was not heard";
    EXPECT_NEAR(Cents(pitch, 220.0), 0, 30) << pitch << " Hz";
    const BuiltInSynth::Onset heard = synth->LastOnset();
    EXPECT_GE(heard.frames, 0);
}

// A hung server (stopped, answering nothing) makes libpulse wait half a minute; a synthesizer closed meanwhile,
// as on leaving the program, does not wait with it.
TEST_F(PulseAudioPath, ASynthesizerClosedWhileTheServerHangsGoesAtOnce)
{
    kill(server->Pid(), SIGSTOP);
    std::unique_ptr<BuiltInSynth> synth = BuiltInSynth::Open(SynthConfig{});
    Sleep(500); // the soundfont is read, and the server does not answer
    auto gone = std::async(std::launch::async, [&synth] { synth.reset(); });
    const bool wentAlone = gone.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    kill(server->Pid(), SIGCONT);
    gone.wait();
    EXPECT_TRUE(wentAlone) << "the synthesizer waited for the stopped server";
}

} // namespace
