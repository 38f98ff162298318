#include "PrivatePulseServer.h"
#include "RenderedStrum.h"
#include "WavClip.h"
#include "listen/ChordListener.h"
#include "listen/GuitarListener.h"
#include "midi/FluidSynthEngine.h"
#include "theory/ChordVoicer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Cmaj7, drop 2 from the A string: C3 G3 B3 E4.
const ChordListener::Notes kCmaj7{48, 55, 59, 64};
constexpr ChordListener::Flags kAll{true, true, true, true};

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
    const std::vector<float> signal = RenderedStrum(c.played, c.noise);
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

// A shape is its pitches: on the sets beyond the original three (drop-3 from the A string, drop-2&4 from the low E,
// both wider than a drop-2) the listener hears the right shape and not one with a note a semitone off.
TEST(HearingTheShape, OnTheSetsBeyondTheOriginalThree)
{
    for (const int stringSet : {4, 5}) {
        SCOPED_TRACE(stringSet);
        ChordVoicer voicer;
        voicer.VoiceFlavor(0, 0, stringSet, 0, false); // Cmaj7, root in the bass
        ChordListener::Notes shape{};
        for (int position = 0; position < 4; ++position)
            shape[static_cast<std::size_t>(position)] =
                PitchAt(voicer.NoteAt(position).string, voicer.NoteAt(position).fret);
        ChordListener::Notes slipped = shape;
        slipped[2] -= 1;
        for (const auto& [played, found] : {std::pair{shape, true}, std::pair{slipped, false}}) {
            const std::vector<float> signal = RenderedStrum(played);
            ASSERT_FALSE(signal.empty()) << "no General MIDI soundfont";
            ChordListener listener(48000);
            listener.Listen(shape, kAll);
            listener.Feed(signal.data(), signal.size());
            EXPECT_EQ(listener.Found(), found) << played[0] << " " << played[1] << " " << played[2] << " " << played[3];
        }
    }
}

// A low note's upper partials land near a higher note's odd ones: in this F#m7b5 the 9th partial of F#3 lies 18
// cents from the 5th of E4. With E4 played an octave up, that partial must not pass for the missing E4.
TEST(HearingTheShape, ALowNotesPartialIsNotTakenForAMissingNote)
{
    const ChordListener::Notes target{54, 60, 64, 69};
    ChordListener listener(48000);
    for (const auto& [played, found] : {std::pair{target, true}, {ChordListener::Notes{54, 60, 76, 69}, false}}) {
        const std::vector<float> signal = RenderedStrum(played);
        listener.Listen(target, kAll);
        listener.Feed(signal.data(), signal.size());
        EXPECT_EQ(listener.Found(), found) << "E4 played as " << played[2];
    }
}

TEST(HearingTheShape, OnlyTheWantedNotesMustBeHeard)
{
    const std::vector<float> signal = RenderedStrum({48, -1, 59, -1});
    ChordListener listener(48000);
    listener.Listen(kCmaj7, {true, false, true, false});
    listener.Feed(signal.data(), signal.size());
    EXPECT_TRUE(listener.Found());
    EXPECT_EQ(listener.Heard(), (ChordListener::Flags{true, false, true, false}));
    listener.Listen(kCmaj7, kAll);
    EXPECT_EQ(listener.Heard(), ChordListener::Flags{}) << "a new chord forgets the last";
}

// Only what starts after the chord change counts: the same chord, strummed before the change and left ringing,
// is never heard; strummed again, it is found.
TEST(HearingTheShape, AChordLeftRingingIsNotHeardButItsNewStrumIs)
{
    std::vector<float> signal = RenderedStrum(kCmaj7);
    ChordListener listener(48000);
    const auto change = static_cast<std::ptrdiff_t>(1.3 * 48000); // a second after the strum
    listener.Listen(kCmaj7, kAll);
    listener.Feed(signal.data() + change, signal.size() - static_cast<std::size_t>(change));
    EXPECT_FALSE(listener.Found());
    EXPECT_EQ(listener.Heard(), ChordListener::Flags{});

    const std::vector<float> again = RenderedStrum(kCmaj7);
    signal.insert(signal.end(), again.begin(), again.end());
    listener.Listen(kCmaj7, kAll);
    listener.Feed(signal.data() + change, signal.size() - static_cast<std::size_t>(change));
    EXPECT_TRUE(listener.Found());
}

// A note played a semitone, a whole tone or an octave off is named in its place; a right strum has no mark.
TEST(HearingTheShape, AWrongNoteIsNamedInItsPlace)
{
    constexpr ChordListener::Notes kG7{43, 50, 53, 59};
    const struct {
        ChordListener::Notes wanted, played;
        std::array<int, 4> misplayed;
        unsigned program = 26; // the jazz guitar
    } cases[] = {
        {kCmaj7, {48, 55, 59, 64}, {0, 0, 0, 0}},
        {kCmaj7, {48, 54, 59, 64}, {0, 54, 0, 0}},
        {kCmaj7, {48, 55, 61, 64}, {0, 0, 61, 0}},
        {kCmaj7, {48, 55, 59, 76}, {0, 0, 0, 76}},
        {kCmaj7, {60, 55, 59, 64}, {60, 0, 0, 0}},
        {kCmaj7, {48, 43, 59, 64}, {0, 43, 0, 0}},
        {kCmaj7, {48, 55, 57, 64}, {0, 0, 57, 0}},
        {kCmaj7, {46, 55, 59, 64}, {46, 0, 0, 0}},
        // The F's partials let the G pass now and then: the F, heard more often, is still named.
        {kG7, {41, 50, 53, 59}, {41, 0, 0, 0}},
        // With the C an octave up, or the F a semitone down on the nylon guitar or a whole tone down on the clean
        // electric, another note of the chord is lost in some of the frames where the slip shows: it is named all
        // the same.
        {{48, 53, 57, 64}, {60, 53, 57, 64}, {60, 0, 0, 0}},
        {{48, 53, 57, 64}, {48, 52, 57, 64}, {0, 52, 0, 0}, 24},
        {kG7, {43, 50, 51, 59}, {0, 0, 51, 0}, 27},
        // A B below the chord's C, where the top B an octave low lands: the B is named at the top, whose note it
        // leaves unheard, not in the C's place, where it would make the top B seem heard through its own partials.
        {{52, 60, 67, 71}, {52, 60, 67, 59}, {0, 0, 0, 59}, 24},
        // Cmin9's D played as the Eb an octave above the chord's own: its partials are all that Eb's, so nothing
        // can be named, and no pitch that nobody played (a C whose high partials lie near the chord's) is.
        {{58, 63, 67, 74}, {58, 63, 67, 75}, {0, 0, 0, 0}, 26},
        {{58, 63, 67, 74}, {58, 63, 67, 75}, {0, 0, 0, 0}, 27},
    };
    ChordListener listener(48000);
    for (const auto& c : cases) {
        const std::vector<float> signal = RenderedStrum(c.played, 0, c.program);
        listener.Listen(c.wanted, kAll);
        listener.Feed(signal.data(), signal.size());
        EXPECT_EQ(listener.Now().misplayed, c.misplayed)
            << "played " << c.played[0] << " " << c.played[1] << " " << c.played[2] << " " << c.played[3]
            << " on program " << c.program;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FALSE(listener.Now().heard[i] && c.misplayed[i] != 0) << "no ring where the mark is";
    }
}

class ListeningThroughTheServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
            GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
        server = std::make_unique<PrivatePulseServer>();
        ASSERT_TRUE(server->Ready()) << server->Log();
    }

    static void Play(const std::vector<float>& signal)
    {
        ASSERT_TRUE(PrivatePulseServer::Play(signal.data(), signal.size()));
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

    std::unique_ptr<PrivatePulseServer> server;
};

TEST_F(ListeningThroughTheServer, HearsTheRightChordAndNotAWrongOne)
{
    std::atomic<int> changes{0};
    GuitarListener listener([&] { ++changes; });
    listener.Connect();
    ASSERT_TRUE(WaitUntil([&] { return listener.GetAvailability() != GuitarListener::Availability::Unknown; }, 5000));
    ASSERT_EQ(listener.GetAvailability(), GuitarListener::Availability::Available) << listener.Reason();

    listener.Listen(kCmaj7, kAll);
    Play(RenderedStrum({48, 54, 59, 64}));
    Sleep(300);
    EXPECT_FALSE(listener.Now().found) << "the fifth was a semitone flat";

    listener.Listen(kCmaj7, kAll);
    EXPECT_EQ(listener.Now().heard, ChordListener::Flags{});
    Play(RenderedStrum(kCmaj7));
    EXPECT_TRUE(WaitUntil([&] { return listener.Now().found; }, 2000));
    EXPECT_EQ(listener.Now().heard, kAll);
    EXPECT_GT(changes.load(), 1);

    // Closed, it records nothing: the right chord again goes unheard.
    listener.Stop();
    Sleep(200);
    listener.Listen(kCmaj7, kAll);
    listener.Stop();
    Play(RenderedStrum(kCmaj7));
    Sleep(300);
    EXPECT_FALSE(listener.Now().found);
}

// The shape twelve frets up listened for beside the one shown: strummed there, it is told apart, never found here;
// strummed here, it is found here.
TEST_F(ListeningThroughTheServer, TellsTheSameShapeTwelveFretsAway)
{
    GuitarListener listener(nullptr);
    listener.Connect();
    ASSERT_TRUE(WaitUntil([&] { return listener.GetAvailability() != GuitarListener::Availability::Unknown; }, 5000));
    ASSERT_EQ(listener.GetAvailability(), GuitarListener::Availability::Available) << listener.Reason();

    listener.Listen(kCmaj7, kAll, 12);
    Play(RenderedStrum({60, 67, 71, 76}));
    EXPECT_TRUE(WaitUntil([&] { return listener.Now().foundTwelveAway; }, 2000));
    EXPECT_FALSE(listener.Now().found);
    EXPECT_EQ(listener.Now().misplayed, (std::array<int, 4>{})) << "no note of it marked as a slip";

    listener.Listen(kCmaj7, kAll, 12);
    Play(RenderedStrum(kCmaj7));
    EXPECT_TRUE(WaitUntil([&] { return listener.Now().found; }, 2000));
    EXPECT_FALSE(listener.Now().foundTwelveAway);
    listener.Stop();
}

// The chosen input unplugged (its source unloaded): the server must not move the recording to the speakers'
// monitor. The listener says the input is lost at once, and hears again once the input is back.
TEST_F(ListeningThroughTheServer, AnUnpluggedInputIsLostAndComesBackWithItsInput)
{
    std::atomic<int> changes{0};
    GuitarListener listener([&] { ++changes; }, "guitar_mic");
    listener.Connect();
    ASSERT_TRUE(WaitUntil([&] { return listener.GetAvailability() != GuitarListener::Availability::Unknown; }, 5000));
    ASSERT_EQ(listener.GetAvailability(), GuitarListener::Availability::Available) << listener.Reason();
    listener.Listen(kCmaj7, kAll);
    Sleep(200);

    ASSERT_EQ(std::system("pactl unload-module module-remap-source"), 0);
    EXPECT_TRUE(WaitUntil([&] { return listener.GetAvailability() == GuitarListener::Availability::Lost; }, 3000))
        << "the recording was moved elsewhere";
    EXPECT_EQ(PrivatePulseServer::Recorders(), "") << "nothing records the speakers' monitor";
    listener.Listen(kCmaj7, kAll); // the next chord looks for it: not there yet
    Sleep(500);
    EXPECT_EQ(listener.GetAvailability(), GuitarListener::Availability::Lost);

    ASSERT_EQ(std::system("pactl load-module module-remap-source source_name=guitar_mic master=guitar.monitor "
                          "source_properties=device.description=Guitar_Microphone >/dev/null"),
              0);
    listener.Listen(kCmaj7, kAll);
    ASSERT_TRUE(WaitUntil([&] { return listener.GetAvailability() == GuitarListener::Availability::Available; }, 5000))
        << listener.Reason();
    Sleep(300);
    Play(RenderedStrum(kCmaj7));
    EXPECT_TRUE(WaitUntil([&] { return listener.Now().found; }, 2000)) << "heard through the input come back";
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
    EXPECT_FALSE(listener.Now().found);
}

// A hung server (stopped, answering nothing) makes libpulse wait half a minute; a listener that goes meanwhile
// does not wait with it.
TEST(ListeningWithAHungServer, TheListenerGoesWithoutWaitingForTheServer)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    server.Hang();
    auto listener = std::make_unique<GuitarListener>(nullptr);
    listener->Connect();
    Sleep(300); // connecting, and waiting for an answer that does not come
    auto gone = std::async(std::launch::async, [&listener] { listener.reset(); });
    const bool wentAlone = gone.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    server.GoOn();
    gone.wait();
    EXPECT_TRUE(wentAlone) << "the listener waited for the stopped server";
}

} // namespace
