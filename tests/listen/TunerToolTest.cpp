// ostrel-tune over recordings: one line per reading, and a clear refusal of what it cannot read.

#include "ChildProcess.h"
#include "PluckedNote.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

double StringHertz(int note, double cents)
{
    return 440 * std::pow(2.0, (note - 69) / 12.0 + cents / 1200);
}

struct ToolRun {
    // The raw value from pclose, not the exit code, which sits in the bits above the low eight; -1
    // stays if the pipe could not be opened.
    int status = -1;
    std::string output;
};

// The command goes through a shell, so callers quote their paths. Standard error is joined to the
// output, which lets the tests look for refusal messages there.
ToolRun RunTune(const std::string& arguments)
{
    ToolRun run;
    if (FILE* pipe = popen((std::string(OSTREL_TUNE_TOOL) + " " + arguments + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        // Reads until end of file before closing the pipe, so the tool can write all it has to
        // say.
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
    // Linear interpolation between neighbouring samples. For i = 10, at is about 10.884, giving
    // 0.116 of mono[10] plus 0.884 of mono[11]. The bound leaves room for the whole + 1 read.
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
    // sf_writef_float counts frames, and a stereo frame is two floats.
    sf_writef_float(file, stereo.data(), static_cast<sf_count_t>(stereo.size() / 2));
    sf_close(file);

    const ToolRun run = RunTune("'" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    // Seconds, string, note and signed cents, parted by tabs, as in 0.85, 3, G3, -15.0. The whole
    // line must match, so a stray message in the output fails the test.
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
        // Overwritten on each line, so the pitch is judged by the final reading.
        lastCents = std::stod(parts[4]);
        ++count;
    }
    // Fifteen lines at that pace cover 0.75 s.
    EXPECT_GE(count, 15); // a reading every 50 ms while it rings
    EXPECT_NEAR(lastCents, -15, 1.0);

    const ToolRun missing = RunTune("'" + dir + "/none.wav'");
    // Exit code 1 means a file that was refused, 2 a call without arguments.
    EXPECT_EQ(missing.status >> 8, 1);
    EXPECT_NE(missing.output.find("none.wav"), std::string::npos) << missing.output;
    std::FILE* damaged = std::fopen((dir + "/damaged.wav").c_str(), "w");
    // The RIFF and WAVE tags are in place, but no format chunk follows.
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
        // Bytes per second: 8000 * 1 * 2 = 16000 for phone.wav. At 2000000000 Hz the product
        // exceeds 32 bits and wraps, as unsigned arithmetic does.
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
    // The channel counts are spelled as uint16_t so that the three tuples have one type, which the
    // braced list needs.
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
