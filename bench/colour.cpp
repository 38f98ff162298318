// What each colouring of listen_bench does to a note: the harmonic distortion of a sine through it (the 2nd to 10th
// harmonics against the fundamental, by Goertzel filters over its steady part), at the levels a strum of the
// corpus has, and the level out against the level in.
// Usage: colour [NAME ...]   (default: every colouring)

#include "Colouring.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

double Goertzel(const std::vector<float>& signal, std::size_t from, double frequency)
{
    const double w = 2 * kPi * frequency / kRate, coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < signal.size(); ++i) {
        const double s = signal[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2));
}

double Rms(const std::vector<float>& signal, std::size_t from)
{
    double sum = 0;
    for (std::size_t i = from; i < signal.size(); ++i)
        sum += static_cast<double>(signal[i]) * signal[i];
    return std::sqrt(sum / static_cast<double>(signal.size() - from));
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty()) {
        for (const auto& [name, what] : ColouringNames())
            names.push_back(name);
    }
    // A strum of the corpus peaks at 0.3-0.55, with an RMS of 0.06-0.13 over its first second.
    constexpr double kFrequency = 196; // G3, an integer number of cycles in the steady second
    std::printf("%-14s %s\n", "colouring", "distortion (and gain) of a 196 Hz sine at peak 0.05 / 0.1 / 0.2 / 0.4");
    for (const std::string& name : names) {
        std::string reason;
        auto colouring = MakeColouring(name, reason);
        if (!colouring) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
        std::printf("%-14s", name.c_str());
        for (double peak : {0.05, 0.1, 0.2, 0.4}) {
            std::vector<float> sine(static_cast<std::size_t>(2 * kRate));
            for (std::size_t i = 0; i < sine.size(); ++i)
                sine[i] = static_cast<float>(peak * std::sin(2 * kPi * kFrequency * static_cast<double>(i) / kRate));
            const double in = Rms(sine, sine.size() / 2);
            colouring->Apply(sine);
            const std::size_t steady = sine.size() / 2;
            const double fundamental = Goertzel(sine, steady, kFrequency);
            double harmonics = 0;
            for (int h = 2; h <= 10; ++h)
                harmonics += std::pow(Goertzel(sine, steady, h * kFrequency), 2);
            std::printf("  %5.2f %% (%+5.1f dB)", 100 * std::sqrt(harmonics) / fundamental,
                        20 * std::log10(Rms(sine, steady) / in));
        }
        std::printf("\n");
    }
    return 0;
}
