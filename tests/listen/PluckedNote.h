#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

// A plucked string whose pitch is known exactly: the partials of a stiff string (each a little sharp of its
// harmonic, the first at `hertz`), as strong as a pluck at `pluckAt` of the string's length makes them, the higher
// ones dying sooner, and the few cents sharp a string sounds while its pluck is loud. Silence until `onset` seconds,
// then the note; with room noise (pink, `noiseBelowDb` under the note's RMS over its first half second, from the
// start), when that is above 0. At 48 kHz.
struct PluckedNote {
    double hertz = 82.41;
    double seconds = 2.0;
    double onset = 0.1;
    double pluckAt = 0.18;
    double stiffness = 1e-4; // the inharmonicity coefficient B
    double decaySeconds = 2.0;
    double noiseBelowDb = 0;
    double highPassHertz = 0; // a laptop's microphone: two first-order high-passes at this corner
    unsigned seed = 1;

    std::vector<float> Render() const
    {
        constexpr double rate = 48000;
        const auto total = static_cast<std::size_t>(seconds * rate);
        const auto start = static_cast<std::size_t>(onset * rate);
        std::vector<double> note(total, 0.0);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> anyPhase(0, 2 * std::numbers::pi);
        // The pluck's glide is the same for every partial: a clock that runs a little fast at first.
        std::vector<double> clock(total, 0.0);
        for (std::size_t i = start + 1; i < total; ++i) {
            const double t = static_cast<double>(i - start) / rate;
            clock[i] = clock[i - 1] + std::pow(2.0, 4.0 * std::exp(-t / 0.06) / 1200) / rate; // 4 cents sharp at first
        }
        for (int n = 1; n * hertz < 6000; ++n) {
            const double partial = n * hertz * std::sqrt((1 + stiffness * n * n) / (1 + stiffness));
            const double amplitude = std::abs(std::sin(n * std::numbers::pi * pluckAt)) / std::pow(n, 1.2);
            const double fall = std::exp(-(1 + 0.4 * (n - 1)) / (decaySeconds * rate));
            const double phase = anyPhase(random);
            double envelope = 0.2 * amplitude;
            for (std::size_t i = start; i < total; ++i) {
                const double attack = std::min(1.0, static_cast<double>(i - start) / (0.002 * rate));
                note[i] += envelope * attack * std::sin(phase + 2 * std::numbers::pi * partial * clock[i]);
                envelope *= fall;
            }
        }
        if (noiseBelowDb > 0) {
            double power = 0;
            const std::size_t half = std::min(total, start + static_cast<std::size_t>(0.5 * rate));
            for (std::size_t i = start; i < half; ++i)
                power += note[i] * note[i];
            const double noiseRms =
                std::sqrt(power / static_cast<double>(half - start)) * std::pow(10.0, -noiseBelowDb / 20);
            // Paul Kellet's economical pink filter over white noise, then scaled to its RMS.
            std::normal_distribution<double> white(0, 1);
            std::vector<double> pink(total);
            double b0 = 0, b1 = 0, b2 = 0, sum = 0;
            for (double& p : pink) {
                const double w = white(random);
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                p = b0 + b1 + b2 + w * 0.1848;
                sum += p * p;
            }
            const double scale = noiseRms / std::sqrt(sum / static_cast<double>(total));
            for (std::size_t i = 0; i < total; ++i)
                note[i] += scale * pink[i];
        }
        if (highPassHertz > 0) {
            const double a = 1 / (1 + 2 * std::numbers::pi * highPassHertz / rate);
            for (int pass = 0; pass < 2; ++pass) {
                double lastIn = 0, lastOut = 0;
                for (double& s : note) {
                    const double out = a * (lastOut + s - lastIn);
                    lastIn = s;
                    lastOut = out;
                    s = out;
                }
            }
        }
        return std::vector<float>(note.begin(), note.end());
    }
};
