/*
 * Plays synthetic plucked notes into Tuner at 48 kHz and checks the string, note and cents it
 * shows. Where one reading is enough, ReadingAt runs a new tuner over the start of a rendered
 * signal and returns what Now() holds at the end. The silence and bad-sample tests feed block by
 * block instead, because there the readings along the way count too. The static lookups are tested
 * directly, with no signal.
 */
#include "listen/Tuner.h"
#include "PluckedNote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The cents are added in the exponent, as 1200ths of an octave, so they mean the same on each
// string: note 45 at 0 cents is 440 * 2^-2 = 110 Hz.
double StringHertz(int note, double cents)
{
    return 440 * std::pow(2.0, (note - 69) / 12.0 + cents / 1200);
}

// The reading the tuner shows once the signal has run to `seconds`.
std::optional<Tuner::Reading> ReadingAt(const std::vector<float>& signal, double seconds)
{
    Tuner tuner(48000);
    // The smaller of the two lengths keeps Feed inside the buffer when the time asked for lies
    // past the signal's end.
    tuner.Feed(signal.data(), std::min(signal.size(), static_cast<std::size_t>(seconds * 48000)));
    return tuner.Now();
}

struct TuneCase {
    int string;
    int note;
    double cents;
    // 0 marks the clean case, held to 1 cent; a positive value marks a noisy one, allowed 2.
    double noiseBelowDb;
};

class TunerOnEveryString : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TunerOnEveryString, NamesTheStringAndItsCentsHalfASecondAfterThePluck)
{
    const TuneCase& c = GetParam();
    PluckedNote note;
    note.hertz = StringHertz(c.note, c.cents);
    note.seconds = 0.7;
    note.noiseBelowDb = c.noiseBelowDb;
    note.stiffness = c.note < 50 ? 3e-5 : 1e-4;
    const std::optional<Tuner::Reading> reading = ReadingAt(note.Render(), note.onset + 0.5);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->string, c.string);
    EXPECT_EQ(reading->stringNote, c.note);
    EXPECT_NEAR(reading->cents, c.cents, c.noiseBelowDb > 0 ? 2.0 : 1.0);
}

// Six strings, three detunings, with and without noise: 36 cases. Strings are numbered downwards
// while the notes rise, so s = 0 gives string 6 at note 40 and s = 5 gives string 1 at note 64.
std::vector<TuneCase> EveryStringFlatAndSharp()
{
    std::vector<TuneCase> cases;
    const int notes[] = {40, 45, 50, 55, 59, 64};
    for (int s = 0; s < 6; ++s) {
        for (const double cents : {-40.0, 0.0, 25.0}) {
            cases.push_back({6 - s, notes[s], cents, 0});
            cases.push_back({6 - s, notes[s], cents, 20});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StandardTuning, TunerOnEveryString, ::testing::ValuesIn(EveryStringFlatAndSharp()),
                         [](const ::testing::TestParamInfo<TuneCase>& param) {
                             const TuneCase& c = param.param;
                             // The cast and abs drop the sign, so Flat or Sharp has to carry it:
                             // -40 cents on string 6 with noise becomes String6Flat40InRoomNoise.
                             // In-tune cases come out as Sharp0.
                             return "String" + std::to_string(c.string) + (c.cents < 0 ? "Flat" : "Sharp") +
                                    std::to_string(static_cast<int>(std::abs(c.cents))) +
                                    (c.noiseBelowDb > 0 ? "InRoomNoise" : "Clean");
                         });

TEST(Tuner, ReadsNothingInSilenceOrInNoiseAlone)
{
    PluckedNote noise;
    noise.hertz = 1e6; // no partial under 6 kHz: the room alone
    noise.noiseBelowDb = 1;
    noise.seconds = 1.0;
    std::vector<float> room = noise.Render();
    for (float& s : room)
        s = 0.01f * s / 0.2f; // about -45 dBFS
    for (const std::vector<float>& signal : {std::vector<float>(48000, 0.0f), room}) {
        Tuner tuner(48000);
        for (std::size_t at = 0; at + tuner.Hop() <= signal.size(); at += tuner.Hop()) {
            tuner.Feed(signal.data() + at, tuner.Hop());
            // The streamed text is evaluated only when the check fails, that is when a reading
            // exists, so the dereference never meets an empty optional.
            EXPECT_FALSE(tuner.Now().has_value()) << "at " << at / 48000.0 << " s: " << tuner.Now()->cents;
        }
        // A hop is counted even when it shows no reading; a tail shorter than a hop was never fed.
        EXPECT_EQ(tuner.Readings(), signal.size() / tuner.Hop());
    }
}

// A string tuned up while it rings, then plucked again: the new pitch is read from the new pluck on.
TEST(Tuner, FollowsTheStringPluckedAgainAfterTheTurnOfAPeg)
{
    PluckedNote flat;
    flat.hertz = StringHertz(45, -30);
    flat.seconds = 1.0;
    PluckedNote tuned = flat;
    tuned.hertz = StringHertz(45, 0);
    // With no lead-in, the new pluck begins right at the join, while the flat string's sound has
    // just been cut off.
    tuned.onset = 0;
    std::vector<float> signal = flat.Render();
    std::vector<float> again = tuned.Render();
    signal.insert(signal.end(), again.begin(), again.end());
    const std::optional<Tuner::Reading> before = ReadingAt(signal, 0.95);
    // This tuner is a new one fed from the first sample, so it has heard the flat pluck too and
    // must let go of it.
    const std::optional<Tuner::Reading> after = ReadingAt(signal, 1.5);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(before->cents, -30, 1.0);
    EXPECT_EQ(after->string, 5);
    EXPECT_NEAR(after->cents, 0, 1.0);
}

// Samples that are not numbers (a driver's fault) are no sound: the reading around them stays the string's.
TEST(Tuner, SamplesThatAreNotNumbersReadAsSilence)
{
    PluckedNote note;
    note.hertz = StringHertz(40, 0);
    note.seconds = 1.5;
    std::vector<float> signal = note.Render();
    // Ten samples from 0.5 s on, NaN at even and infinity at odd places. 24000 is 50 * 480, so
    // they open a block in the loop below.
    for (std::size_t i = 0; i < 10; ++i)
        signal[24000 + i] = i % 2 ? std::numeric_limits<float>::infinity() : std::nanf("");
    Tuner tuner(48000);
    for (std::size_t at = 0; at + 480 <= signal.size(); at += 480) {
        tuner.Feed(signal.data() + at, 480);
        // Having no reading for a while is accepted here; a wrong one is not.
        if (at >= 24000 && tuner.Now()) {
            ASSERT_NEAR(tuner.Now()->cents, 0, 2.0) << "at " << static_cast<double>(at) / 48000 << " s";
        }
    }
    EXPECT_TRUE(tuner.Now()) << "still reading once past them";
}

// A laptop's microphone takes the low E's fundamental down by 20 dB: still the low E, not its octave.
TEST(Tuner, ReadsTheLowEThroughALaptopMicrophone)
{
    PluckedNote note;
    note.hertz = StringHertz(40, -12);
    note.seconds = 0.7;
    note.stiffness = 3e-5;
    // The low E lies near 82 Hz, so its first three partials fall below this corner.
    note.highPassHertz = 250;
    const std::optional<Tuner::Reading> reading = ReadingAt(note.Render(), note.onset + 0.5);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->string, 6);
    EXPECT_NEAR(reading->cents, -12, 1.0);
}

TEST(Tuner, NamesTheNearestStringOrNoneFarPastTheOuterOnes)
{
    EXPECT_EQ(Tuner::NoteText(40), "E2");
    EXPECT_EQ(Tuner::NoteText(59), "B3");
    const std::optional<Tuner::Reading> between = Tuner::NearestString(StringHertz(52, 0)); // E3: D3 + 200 cents
    ASSERT_TRUE(between);
    // 200 cents above D3 is nearer than 300 below G3.
    EXPECT_EQ(between->string, 4);
    EXPECT_NEAR(between->cents, 200, 1e-9);
    EXPECT_FALSE(Tuner::NearestString(StringHertz(40, -700)));
    EXPECT_FALSE(Tuner::NearestString(StringHertz(64, 700)));
    EXPECT_FALSE(Tuner::NearestString(0));
}

} // namespace
