#include "listen/Tuner.h"
#include "ChildProcess.h"
#include "PluckedNote.h"

#include <gtest/gtest.h>
#include <sndfile.h>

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

double StringHertz(int note, double cents)
{
    return 440 * std::pow(2.0, (note - 69) / 12.0 + cents / 1200);
}

// The reading the tuner shows once the signal has run to `seconds`.
std::optional<Tuner::Reading> ReadingAt(const std::vector<float>& signal, double seconds)
{
    Tuner tuner(48000);
    tuner.Feed(signal.data(), std::min(signal.size(), static_cast<std::size_t>(seconds * 48000)));
    return tuner.Now();
}

struct TuneCase {
    int string;
    int note;
    double cents;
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
            EXPECT_FALSE(tuner.Now().has_value()) << "at " << at / 48000.0 << " s: " << tuner.Now()->cents;
        }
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
    tuned.onset = 0;
    std::vector<float> signal = flat.Render();
    std::vector<float> again = tuned.Render();
    signal.insert(signal.end(), again.begin(), again.end());
    const std::optional<Tuner::Reading> before = ReadingAt(signal, 0.95);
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
    for (std::size_t i = 0; i < 10; ++i)
        signal[24000 + i] = i % 2 ? std::numeric_limits<float>::infinity() : std::nanf("");
    Tuner tuner(48000);
    for (std::size_t at = 0; at + 480 <= signal.size(); at += 480) {
        tuner.Feed(signal.data() + at, 480);
        if (at >= 24000 && tuner.Now())
            ASSERT_NEAR(tuner.Now()->cents, 0, 2.0) << "at " << static_cast<double>(at) / 48000 << " s";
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
    EXPECT_EQ(between->string, 4);
    EXPECT_NEAR(between->cents, 200, 1e-9);
    EXPECT_FALSE(Tuner::NearestString(StringHertz(40, -700)));
    EXPECT_FALSE(Tuner::NearestString(StringHertz(64, 700)));
    EXPECT_FALSE(Tuner::NearestString(0));
}

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun RunTune(const std::string& arguments)
{
    ToolRun run;
    if (FILE* pipe = popen((std::string(OSTREL_TUNE_TOOL) + " " + arguments + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            run.output.append(buffer, got);
        run.status = pclose(pipe);
    }
    return run;
}

TEST(OstrelTune, PrintsOneLinePerReadingOfARecording)
{
    // A G string 15 cents flat, at 44.1 kHz in stereo, after half a second of silence.
    PluckedNote note;
    note.hertz = StringHertz(55, -15);
    note.onset = 0.5;
    note.seconds = 1.5;
    const std::vector<float> mono = note.Render(); // at 48 kHz, taken to 44.1 kHz below
    std::vector<float> stereo;
    const double ratio = 48000.0 / 44100.0;
    for (std::size_t i = 0; static_cast<std::size_t>(static_cast<double>(i) * ratio) + 1 < mono.size(); ++i) {
        const double at = static_cast<double>(i) * ratio;
        const auto whole = static_cast<std::size_t>(at);
        const double part = at - static_cast<double>(whole);
        const float sample = static_cast<float>((1 - part) * mono[whole] + part * mono[whole + 1]);
        stereo.push_back(sample);
        stereo.push_back(sample);
    }
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/g-string.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, stereo.data(), static_cast<sf_count_t>(stereo.size() / 2));
    sf_close(file);

    const ToolRun run = RunTune("'" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    const std::regex shape(R"(([0-9]+\.[0-9]{2})\t([1-6])\t([A-G]#?[0-9])\t([+-][0-9]+\.[0-9]))");
    std::string line;
    int count = 0;
    double lastCents = 0;
    while (std::getline(lines, line)) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(line, parts, shape)) << line;
        EXPECT_GE(std::stod(parts[1]), 0.5) << "nothing before the pluck";
        EXPECT_EQ(parts[2], "3");
        EXPECT_EQ(parts[3], "G3");
        lastCents = std::stod(parts[4]);
        ++count;
    }
    EXPECT_GE(count, 15); // a reading every 50 ms while it rings
    EXPECT_NEAR(lastCents, -15, 1.0);

    const ToolRun missing = RunTune("'" + dir + "/none.wav'");
    EXPECT_EQ(missing.status >> 8, 1);
    EXPECT_NE(missing.output.find("none.wav"), std::string::npos) << missing.output;
    std::FILE* damaged = std::fopen((dir + "/damaged.wav").c_str(), "w");
    std::fputs("RIFF....WAVEjunk", damaged);
    std::fclose(damaged);
    EXPECT_EQ(RunTune("'" + dir + "/damaged.wav'").status >> 8, 1);
    EXPECT_EQ(RunTune("").status >> 8, 2);

    // A header is checked before it sizes anything, and a file the tuner cannot read says why.
    const auto header = [&dir](const char* name, std::uint32_t rate, std::uint16_t channels) {
        const std::string wav = dir + "/" + name;
        std::FILE* out = std::fopen(wav.c_str(), "wb");
        const auto u32 = [out](std::uint32_t v) { std::fwrite(&v, 4, 1, out); };
        const auto u16 = [out](std::uint16_t v) { std::fwrite(&v, 2, 1, out); };
        std::fputs("RIFF", out);
        u32(36 + 4096);
        std::fputs("WAVEfmt ", out);
        u32(16);
        u16(1);
        u16(channels);
        u32(rate);
        u32(rate * channels * 2);
        u16(static_cast<std::uint16_t>(channels * 2));
        u16(16);
        std::fputs("data", out);
        u32(4096);
        const std::vector<char> zeros(4096);
        std::fwrite(zeros.data(), 1, zeros.size(), out);
        std::fclose(out);
        return "'" + wav + "'";
    };
    for (const auto& [name, rate, channels] :
         {std::tuple{"huge.wav", 2000000000u, std::uint16_t{1024}}, std::tuple{"wide.wav", 2000000000u, std::uint16_t{8}},
          std::tuple{"phone.wav", 8000u, std::uint16_t{1}}}) {
        SCOPED_TRACE(name);
        const ToolRun refused = RunTune(header(name, rate, channels));
        EXPECT_EQ(refused.status >> 8, 1) << refused.output;
        EXPECT_NE(refused.output.find("cannot be tuned by"), std::string::npos) << refused.output;
    }
}

} // namespace
