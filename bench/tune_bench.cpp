// The tuner against plucked notes whose pitch is known exactly: every string of standard tuning, 40 cents flat to 25
// sharp, plucked at three places, clean and with room noise 20 dB under the note. Prints what share of the readings
// are within the goal half a second after the pluck, and at every reading from then to two seconds (what the window
// could show at any moment), the worst error, and the analysis's share of a core.
//
// tune_bench [--noise-db N]

#include "PluckedNote.h"
#include "listen/Tuner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 6> kStrings{40, 45, 50, 55, 59, 64};

struct Tally {
    int cases = 0;
    int atHalfWithin = 0;
    double atHalfWorst = 0;
    int laterReadings = 0;
    int laterWithin = 0;
    double laterWorst = 0;
    int wrongString = 0;
    int missing = 0;
    double analysisSeconds = 0;
    double audioSeconds = 0;
};

void Measure(const PluckedNote& note, int stringNote, double offCents, double goal, Tally& tally)
{
    const std::vector<float> samples = note.Render();
    Tuner tuner(48000);
    const std::size_t hop = tuner.Hop();
    bool sawHalf = false;
    const auto begin = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at + hop <= samples.size(); at += hop) {
        tuner.Feed(samples.data() + at, hop);
        const double seconds = static_cast<double>(at + hop) / 48000 - note.onset;
        if (seconds < 0.5 - 1e-9)
            continue;
        const bool half = !sawHalf;
        sawHalf = true;
        const auto& reading = tuner.Now();
        double error = 1e9;
        if (reading && reading->stringNote == stringNote)
            error = std::abs(reading->cents - offCents);
        else if (reading)
            ++tally.wrongString;
        else
            ++tally.missing;
        if (half) {
            ++tally.cases;
            tally.atHalfWithin += error <= goal;
            tally.atHalfWorst = std::max(tally.atHalfWorst, error);
        }
        ++tally.laterReadings;
        tally.laterWithin += error <= goal;
        tally.laterWorst = std::max(tally.laterWorst, error);
    }
    tally.analysisSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    tally.audioSeconds += static_cast<double>(samples.size()) / 48000;
}

void Print(const char* name, double goal, const Tally& t)
{
    std::printf("%-22s within %.0f cent at 0.5 s: %5.1f %% (worst %.2f); every reading 0.5-2 s: %5.1f %% (worst %.2f); "
                "wrong string %d, none %d; %d notes; CPU %.2f %% of a core\n",
                name, goal, 100.0 * t.atHalfWithin / t.cases, t.atHalfWorst, 100.0 * t.laterWithin / t.laterReadings,
                t.laterWorst, t.wrongString, t.missing, t.cases, 100 * t.analysisSeconds / t.audioSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    double noiseDb = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--noise-db") == 0 && i + 1 < argc)
            noiseDb = std::atof(argv[++i]);
    }
    Tally clean, noisy;
    unsigned seed = 1;
    for (const int stringNote : kStrings) {
        const double nominal = 440 * std::pow(2.0, (stringNote - 69) / 12.0);
        for (int off = -40; off <= 25; off += 5) {
            for (const double pluckAt : {0.12, 0.2, 0.45}) {
                PluckedNote note;
                note.hertz = nominal * std::pow(2.0, off / 1200.0);
                note.pluckAt = pluckAt;
                note.stiffness = stringNote < 50 ? 3e-5 : 1e-4; // wound strings are the less stiff
                note.decaySeconds = stringNote < 50 ? 3.0 : 1.5;
                note.seed = ++seed;
                Measure(note, stringNote, off, 1.0, clean);
                note.noiseBelowDb = noiseDb;
                Measure(note, stringNote, off, 2.0, noisy);
            }
        }
    }
    Print("clean", 1.0, clean);
    Print(("room noise -" + std::to_string(static_cast<int>(noiseDb)) + " dB").c_str(), 2.0, noisy);
    return 0;
}
