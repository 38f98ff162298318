/*
 * Measures rendered sound so that tests can compare it with the note they asked for: an estimated
 * frequency is set against the note's equal-tempered one in cents, and loudness is taken as a root
 * mean square.
 */
#pragma once

#include <cmath>
#include <vector>

// Fundamental frequency of a mono signal by the YIN method; 0 when there is none between minHz and maxHz.
inline double EstimatePitch(const std::vector<float>& x, double rate, double minHz = 60, double maxHz = 1000)
{
    const int maxLag = static_cast<int>(rate / minHz);
    const int minLag = static_cast<int>(rate / maxHz);
    // Each lag compares equally many samples; the spare 2 keep j + lag inside x even at maxLag +
    // 1.
    const int window = static_cast<int>(x.size()) - maxLag - 2;
    if (window <= maxLag)
        return 0;
    std::vector<double> d(static_cast<std::size_t>(maxLag) + 2, 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int j = 0; j < window; ++j) {
            const double diff = x[static_cast<std::size_t>(j)] - x[static_cast<std::size_t>(j + lag)];
            sum += diff * diff;
        }
        d[static_cast<std::size_t>(lag)] = sum;
    }
    std::vector<double> normalized(d.size(), 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag < d.size(); ++lag) {
        running += d[lag];
        normalized[lag] = running > 0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
    }
    for (int lag = std::max(minLag, 2); lag <= maxLag; ++lag) {
        auto at = [&](int l) { return normalized[static_cast<std::size_t>(l)]; };
        // Takes the first dip, not the deepest, because multiples of the period dip too and would
        // read octaves low.
        if (at(lag) < 0.15) {
            while (lag + 1 <= maxLag && at(lag + 1) < at(lag))
                ++lag;
            const double a = at(lag - 1), b = at(lag), c = at(lag + 1);
            // A parabola through three points finds the minimum between whole lags: 0.3, 0.1, 0.2
            // shift it by 0.5 * 0.1 / 0.3, about 0.17.
            const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

inline double Cents(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

inline double MidiNoteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

inline double Rms(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to && i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}
