// The system's MIDI ports for real: a JACK server with its dummy driver and jack_midi_dump as the receiving
// client, both started and stopped by the test.

#include "ChildProcess.h"

#include "midi/BuiltInSynth.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/FootSwitch.h"
#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>
#include "JackServerName.h"

#include <unistd.h>

namespace {

class JackMidiPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("jackd") || !HaveProgram("jack_midi_dump") || !HaveProgram("jack_lsp"))
            GTEST_SKIP() << "jackd, jack_lsp and jack_midi_dump are needed for a real MIDI port";
        // With an ALSA sequencer present its ports are listed instead of JACK's.
        if (access("/dev/snd/seq", F_OK) == 0)
            GTEST_SKIP() << "this machine has an ALSA sequencer, so JACK's ports are not the ones listed";
        dir = MakeTempDir();
        const std::string name = PrivateJackServerName();
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"jackd", "-n", name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"},
            dir + "/jackd.log");
        for (int i = 0; i < 100 && RunCommand("jack_lsp >/dev/null 2>&1") != 0; ++i)
            Sleep(50);
        if (RunCommand("jack_lsp >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "JACK cannot run here: " << ReadFile(dir + "/jackd.log");
        dump = std::make_unique<ChildProcess>(std::vector<std::string>{"jack_midi_dump"}, dir + "/dump.log");
        for (int i = 0; i < 100 && RunCommand("jack_lsp | grep -q midi") != 0; ++i)
            Sleep(50);
        ASSERT_EQ(RunCommand("jack_lsp | grep -q midi"), 0) << "jack_midi_dump did not register its port";
    }

    void TearDown() override
    {
        dump.reset();
        server.reset();
        if (!dir.empty())
            RunCommand("rm -rf '" + dir + "'");
    }

    // The bytes jack_midi_dump printed, one message a line, such as "90 28 64"; stops it.
    std::vector<std::string> Received()
    {
        dump->Stop();
        return Printed();
    }

    // What it has printed so far.
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> messages;
        std::istringstream lines(ReadFile(dir + "/dump.log"));
        const std::regex message(R"(^\s*\d+:\s+((?:[0-9a-f]{2} ?)+))");
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, message)) {
                std::string bytes = match[1];
                while (!bytes.empty() && bytes.back() == ' ')
                    bytes.pop_back();
                messages.push_back(bytes);
            }
        }
        return messages;
    }

    int DumpDevice()
    {
        const int count = devices.Count();
        for (int device = 1; device < count; ++device) {
            if (devices.Name(device).value_or("").find("midi") != std::string::npos)
                return device;
        }
        return -1;
    }

    // The player with jack_midi_dump's port open.
    void OpenDumpPort()
    {
        const int device = DumpDevice();
        ASSERT_GE(device, 1);
        ASSERT_TRUE(player.OpenDevice(device));
    }

    std::string dir;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> dump;
    SystemMidiOut devices;
    CMidiNotePlayer player{devices};
};

TEST_F(JackMidiPort, ListsTheBuiltInSynthesizerFirstAndThenThePort)
{
    EXPECT_EQ(devices.Name(0), BuiltInSynth::kName);
    EXPECT_GE(DumpDevice(), 1);
    EXPECT_EQ(devices.Name(devices.Count()), std::nullopt);
}

TEST_F(JackMidiPort, ProgramChangeNoteOnAndNoteOffArriveInOrderOnChannelOne)
{
    ASSERT_NO_FATAL_FAILURE(OpenDumpPort());
    player.SetInstrument(26);
    player.PlayNote(0, 0, 100, 1);
    player.PlayNote(3, 1, 64, 2);
    player.Tick();
    player.Tick();
    // A few JACK periods for the dump client to print; longer on a busy machine.
    for (int i = 0; i < 60 && Printed().size() < 5; ++i)
        Sleep(50);
    EXPECT_EQ(Received(), (std::vector<std::string>{"c0 1a", "90 28 64", "90 30 40", "90 28 00", "90 30 00"}));
}

TEST_F(JackMidiPort, APortThatGoesAwayLosesMessagesQuietly)
{
    ASSERT_NO_FATAL_FAILURE(OpenDumpPort());
    dump->Stop();
    server->Stop();
    player.PlayNote(0, 0, 100, 1);
    player.Tick();
    player.SilenceAll();
    player.CloseDevice();
    EXPECT_FALSE(player.IsOpen());
}

// The server dies under the chosen port; then the user lists the devices (which tries the dead server again)
// and leaves the port: by a switch to device 0, or by closing it (Use Midi unticked, the program closed).
TEST_F(JackMidiPort, AServerThatDiesUnderThePortCrashesNoWayOfLeavingIt)
{
    for (const bool switchToSynth : {true, false}) {
        SCOPED_TRACE(switchToSynth ? "switch to device 0" : "close");
        if (!server) {
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        auto leaving = std::make_unique<CMidiNotePlayer>(devices);
        const int device = DumpDevice();
        ASSERT_GE(device, 1);
        ASSERT_TRUE(leaving->OpenDevice(device));
        leaving->PlayNote(0, 0, 100, 1);
        kill(server->Pid(), SIGKILL);
        dump.reset();
        server.reset();
        Sleep(300); // the port's client notices
        EXPECT_EQ(devices.Count(), 1) << "only the built-in synthesizer is left";
        leaving->Tick();
        if (switchToSynth) {
            EXPECT_TRUE(leaving->SwitchDevice(0));
        }
        leaving.reset();
    }
}

TEST(SystemMidiOutWithoutPorts, ListsOnlyTheBuiltInSynthesizerAndRefusesOtherNumbers)
{
    if (access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    setenv("JACK_DEFAULT_SERVER", "ostrel-no-such-server", 1);
    SystemMidiOut devices;
    EXPECT_EQ(devices.Count(), 1);
    EXPECT_EQ(devices.Name(0), BuiltInSynth::kName);
    EXPECT_EQ(devices.Name(1), std::nullopt);
    EXPECT_EQ(devices.Open(1), nullptr);
    EXPECT_EQ(devices.Open(-1), nullptr);
}

} // namespace

namespace {

// A foot switch on a real JACK MIDI port: jack_midiseq's key, pressed for a quarter second every half second,
// reaches the switch as presses and releases; a port that is not there says so.
TEST_F(JackMidiPort, AFootSwitchHearsItsPortsKey)
{
    if (!HaveProgram("jack_midiseq"))
        GTEST_SKIP() << "jack_midiseq is needed for a MIDI source";
    ChildProcess pedal({"jack_midiseq", "pedal", "24000", "0", "60", "12000"}, dir + "/pedal.log");
    for (int i = 0; i < 100 && RunCommand("jack_lsp | grep -q pedal") != 0; ++i)
        Sleep(50);
    std::string port;
    for (const std::string& name : ListMidiInputPorts()) {
        if (name.find("pedal") != std::string::npos)
            port = name;
    }
    ASSERT_FALSE(port.empty()) << "jack_midiseq's port is not listed";
    std::atomic<int> presses{0}, releases{0};
    std::string reason;
    std::unique_ptr<FootSwitch> footSwitch = OpenFootSwitch(
        port, [&](PedalEvent event) { ++(event == PedalEvent::Release ? releases : presses); }, reason);
    ASSERT_TRUE(footSwitch) << reason;
    for (int i = 0; i < 60 && (presses < 2 || releases < 2); ++i)
        Sleep(50);
    EXPECT_GE(presses.load(), 2);
    EXPECT_GE(releases.load(), 2);
    EXPECT_LE(presses - releases, 1) << "each press released before the next";
    footSwitch.reset();

    EXPECT_FALSE(OpenFootSwitch("no such pedal", nullptr, reason));
    EXPECT_NE(reason.find("not there"), std::string::npos) << reason;
}

} // namespace
