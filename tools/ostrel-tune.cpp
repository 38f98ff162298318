// Prints what Ostrel's tuner reads over a recording: one line per reading, tab-separated.

#include "listen/Tuner.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Below this the tuner's band for the strings' partials is gone; above it no recorder goes.
constexpr int kLowestRate = 11025;
constexpr int kHighestRate = 384000;

// As asked-for help the text goes to standard output with status 0; as an answer to a wrong
// command line it goes to standard error with status 2.
int Usage(const char* program, bool asked)
{
    std::fprintf(asked ? stdout : stderr,
                 "Usage: %s FILE\n"
                 "Prints what Ostrel's tuner reads over a recording (WAV, FLAC, Ogg or any file libsndfile reads, at\n"
                 "11,025 to 384,000 Hz; its channels mixed), one line per reading every 50 ms, tab-separated: seconds\n"
                 "from the file's start, the string nearest to the pitch (6 = low E ... 1 = high E), its note with the\n"
                 "octave (E2), and the cents off it (below 0 flat). Nothing is printed while nothing with a pitch\n"
                 "sounds.\n",
                 program);
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
        return Usage(argv[0], true);
    // Exactly one file is taken, and a leading dash is read as an unknown option; a file so named
    // can be given as ./-name.
    if (argc != 2 || argv[1][0] == '-')
        return Usage(argv[0], false);
    // Zeroed because libsndfile wants the format field to be 0 when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(argv[1], SFM_READ, &info);
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for the
        // error of that open.
        std::fprintf(stderr, "ostrel-tune: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    // The header is checked before it sizes anything: a damaged or hostile one may claim any rate.
    if (info.samplerate < kLowestRate || info.samplerate > kHighestRate || info.channels < 1) {
        std::fprintf(stderr,
                     "ostrel-tune: %s: cannot be tuned by: %d Hz, %d channels (the tuner reads %d to %d Hz, one "
                     "channel or more)\n",
                     argv[1], info.samplerate, info.channels, kLowestRate, kHighestRate);
        sf_close(file);
        return 1;
    }
    Tuner tuner(info.samplerate);
    const std::size_t hop = tuner.Hop();
    const auto channels = static_cast<std::size_t>(info.channels);
    // One hop of interleaved samples: the channels of a frame lie side by side, so the buffer
    // needs hop times channels floats.
    std::vector<float> frames(hop * channels);
    std::vector<float> mono(hop);
    std::size_t read = 0;
    while (true) {
        // Counts are in frames, not samples. The last block may be shorter than a hop, so the code
        // below uses got rather than hop.
        const sf_count_t got = sf_readf_float(file, frames.data(), static_cast<sf_count_t>(hop));
        if (got <= 0)
            break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += frames[i * channels + c];
            // The mean rather than the sum keeps the mix within the range of its channels: 0.4 and
            // 0.2 give 0.3.
            mono[i] = sum / static_cast<float>(channels);
        }
        // The count is taken before feeding so that a reading already printed isn't printed again
        // when a block brings no new one.
        const std::size_t before = tuner.Readings();
        tuner.Feed(mono.data(), static_cast<std::size_t>(got));
        read += static_cast<std::size_t>(got);
        if (tuner.Readings() == before || !tuner.Now())
            continue;
        const Tuner::Reading& reading = *tuner.Now();
        // The time is that of the end of the block just fed: 22,050 frames at 44,100 Hz print as
        // 0.50.
        std::printf("%.2f\t%d\t%s\t%+.1f\n", static_cast<double>(read) / info.samplerate, reading.string,
                    Tuner::NoteText(reading.stringNote).c_str(), reading.cents);
    }
    // A read that returns nothing may be the end of the file or an error, and only sf_error tells
    // them apart. It is asked, and its text copied, before the handle is closed.
    const bool damaged = sf_error(file) != SF_ERR_NO_ERROR;
    const std::string why = damaged ? sf_strerror(file) : "";
    sf_close(file);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "ostrel-tune: the output could not be written: %s\n", std::strerror(errno));
        return 1;
    }
    // The readings up to the damage have already been printed; the status still reports failure.
    if (damaged) {
        std::fprintf(stderr, "ostrel-tune: %s: read no further: %s\n", argv[1], why.c_str());
        return 1;
    }
    return 0;
}
