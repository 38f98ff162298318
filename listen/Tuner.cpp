#include "listen/Tuner.h"

#include "theory/NoteName.h"
#include "theory/Voicing.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double kHopSeconds = 0.05;
constexpr double kWindowSeconds = 0.35;
constexpr double kShortestSeconds = 0.1; // the first readings of a pluck read over this much, some before it
// Below -60 dBFS (RMS) nothing sounds.
constexpr double kSilentPower = 1e-6;
// A hop this many times louder than the one before is a new pluck: the peak is read from it on.
constexpr double kPluckRise = 8;

// The rough period is looked for at 12 kHz, between these pitches: half an octave past the outer strings.
constexpr int kDecimation = 4;
constexpr double kLowestHertz = 56;
constexpr double kHighestHertz = 480;
constexpr std::size_t kYinWindow = 800;
// de Cheveigné and Kawahara's absolute threshold, and the dip beyond which nothing periodic sounds.
constexpr double kYinThreshold = 0.15;
constexpr double kYinAperiodic = 0.4;

// The low-pass before the decimation: a windowed sinc, cut at 2.5 kHz.
constexpr std::size_t kTaps = 31;

// The fine spectrum is read from sums of this many samples, the frequency shifted down by about the partial's.
constexpr std::size_t kBlock = 16;

std::vector<double> LowPass()
{
    std::vector<double> taps(kTaps);
    const double cut = 2500.0 / 48000.0;
    double sum = 0;
    for (std::size_t k = 0; k < kTaps; ++k) {
        const double m = static_cast<double>(k) - (kTaps - 1) / 2.0;
        const double sinc = m == 0 ? 2 * cut : std::sin(2 * std::numbers::pi * cut * m) / (std::numbers::pi * m);
        const double hamming = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * static_cast<double>(k) / (kTaps - 1));
        taps[k] = sinc * hamming;
        sum += taps[k];
    }
    for (double& tap : taps)
        tap /= sum;
    return taps;
}

// The Hann-windowed samples shifted down by `hertz`, summed in blocks: what the spectrum near that frequency needs.
std::vector<std::complex<double>> Shifted(const float* samples, std::size_t length, double hertz, double rate)
{
    std::vector<std::complex<double>> blocks(length / kBlock);
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * hertz / rate);
    const std::complex<double> windowTurn =
        std::polar(1.0, 2 * std::numbers::pi / static_cast<double>(blocks.size() * kBlock - 1));
    std::complex<double> carrier = 1;
    std::complex<double> windowPhase = 1;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::complex<double> sum = 0;
        for (std::size_t j = 0; j < kBlock; ++j) {
            const double hann = 0.5 - 0.5 * windowPhase.real();
            sum += hann * static_cast<double>(samples[b * kBlock + j]) * carrier;
            carrier *= turn;
            windowPhase *= windowTurn;
        }
        blocks[b] = sum;
        // The turns' rounding would pull the phasors off the unit circle over a long window.
        carrier /= std::abs(carrier);
        windowPhase /= std::abs(windowPhase);
    }
    return blocks;
}

// The spectrum's magnitude `offset` hertz from the shift, each block taken at its middle.
double MagnitudeAt(const std::vector<std::complex<double>>& blocks, double offset, double rate)
{
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * offset * kBlock / rate);
    std::complex<double> phase = std::polar(1.0, -2 * std::numbers::pi * offset * (kBlock - 1) / 2.0 / rate);
    std::complex<double> sum = 0;
    for (const std::complex<double>& block : blocks) {
        sum += block * phase;
        phase *= turn;
    }
    return std::abs(sum);
}

// The peak's offset from the shift: parabolas through the log magnitude, each step a third of the last.
double PeakOffset(const std::vector<std::complex<double>>& blocks, double start, double step, int steps, double rate)
{
    double offset = start;
    for (int i = 0; i < steps; ++i) {
        const double below = std::log(MagnitudeAt(blocks, offset - step, rate) + 1e-30);
        const double at = std::log(MagnitudeAt(blocks, offset, rate) + 1e-30);
        const double above = std::log(MagnitudeAt(blocks, offset + step, rate) + 1e-30);
        const double curve = below - 2 * at + above;
        double move = curve < 0 ? step * (below - above) / (2 * curve) : (above > below ? step : -step);
        move = std::clamp(move, -2 * step, 2 * step);
        offset += move;
        step /= 3;
    }
    return offset;
}

} // namespace

Tuner::Tuner(double sampleRate)
    : rate(sampleRate)
    , hop(static_cast<std::size_t>(std::lround(kHopSeconds * sampleRate)))
    , window(static_cast<std::size_t>(std::lround(kWindowSeconds * sampleRate)))
{
    kept.reserve(window + hop);
}

void Tuner::Reset()
{
    kept.clear();
    sinceHop = 0;
    sounding = 0;
    lastHopPower = 0;
    reading.reset();
}

void Tuner::Feed(const float* samples, std::size_t count)
{
    while (count > 0) {
        const std::size_t taken = std::min(count, hop - sinceHop);
        // A sample that is not a number (a driver's or a file's fault) is no sound, not a pitch.
        for (std::size_t i = 0; i < taken; ++i)
            kept.push_back(std::isfinite(samples[i]) ? samples[i] : 0.0F);
        samples += taken;
        count -= taken;
        sinceHop += taken;
        if (sinceHop == hop) {
            Read();
            sinceHop = 0;
            if (kept.size() > window)
                kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(window));
        }
    }
}

void Tuner::Read()
{
    ++readings;
    double power = 0;
    for (std::size_t i = kept.size() - hop; i < kept.size(); ++i)
        power += static_cast<double>(kept[i]) * kept[i];
    power /= static_cast<double>(hop);
    if (power < kSilentPower)
        sounding = 0;
    else if (sounding == 0 || power > kPluckRise * lastHopPower)
        sounding = hop;
    else
        sounding += hop;
    lastHopPower = power;
    reading.reset();
    if (sounding == 0)
        return;

    const std::optional<double> period = RoughPeriod();
    if (!period)
        return;
    const auto shortest = static_cast<std::size_t>(kShortestSeconds * rate);
    const std::size_t length = std::min(kept.size(), std::max(std::min(sounding, window), shortest));
    const std::size_t first = kept.size() - length;
    reading = NearestString(PeakNear(first, rate / *period));
}

std::optional<double> Tuner::RoughPeriod() const
{
    static const std::vector<double> taps = LowPass();
    const double low = rate / kDecimation;
    const auto shortestLag = static_cast<std::size_t>(low / kHighestHertz);
    const auto longestLag = static_cast<std::size_t>(std::ceil(low / kLowestHertz));
    const std::size_t needed = kYinWindow + longestLag + 1;
    if (kept.size() < needed * kDecimation + kTaps)
        return std::nullopt;
    std::vector<double> low12k(needed);
    const std::size_t start = kept.size() - needed * kDecimation - kTaps;
    for (std::size_t m = 0; m < needed; ++m) {
        double sum = 0;
        for (std::size_t k = 0; k < kTaps; ++k)
            sum += taps[k] * kept[start + m * kDecimation + k];
        low12k[m] = sum;
    }
    // The cumulative mean normalised difference of YIN's step 3.
    std::vector<double> dip(longestLag + 2, 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag <= longestLag + 1; ++lag) {
        double difference = 0;
        for (std::size_t j = 0; j < kYinWindow; ++j) {
            const double d = low12k[j] - low12k[j + lag];
            difference += d * d;
        }
        running += difference;
        dip[lag] = running > 0 ? difference * static_cast<double>(lag) / running : 1.0;
    }
    std::size_t best = 0;
    for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
        if (dip[lag] < kYinThreshold) {
            while (lag + 1 <= longestLag && dip[lag + 1] < dip[lag])
                ++lag;
            best = lag;
            break;
        }
    }
    if (best == 0) {
        best = shortestLag;
        for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
            if (dip[lag] < dip[best])
                best = lag;
        }
        if (dip[best] > kYinAperiodic)
            return std::nullopt;
    }
    // The dip's bottom between samples.
    const double before = dip[best - 1];
    const double at = dip[best];
    const double after = dip[best + 1];
    const double curve = before - 2 * at + after;
    const double shift = curve > 0 ? std::clamp((before - after) / (2 * curve), -0.5, 0.5) : 0.0;
    return (static_cast<double>(best) + shift) * kDecimation;
}

double Tuner::PeakNear(std::size_t first, double hertz) const
{
    const double seconds = static_cast<double>(kept.size() - first) / rate;
    // Roughly first, from the rough pitch: steps of half the window's bin down to a few hundredths. Then shifted by
    // the pitch found, so that the blocks' sums hold the partial's phase still and the last steps are exact.
    std::vector<std::complex<double>> blocks = Shifted(kept.data() + first, kept.size() - first, hertz, rate);
    const double rough = hertz + PeakOffset(blocks, 0, 0.5 / seconds, 6, rate);
    blocks = Shifted(kept.data() + first, kept.size() - first, rough, rate);
    return rough + PeakOffset(blocks, 0, 0.01 / seconds, 3, rate);
}

std::string Tuner::NoteText(int midiNote)
{
    std::string text;
    PitchClassName(midiNote % 12, false, text);
    return text + std::to_string(midiNote / 12 - 1);
}

std::optional<Tuner::Reading> Tuner::NearestString(double hertz)
{
    if (!(hertz > 0))
        return std::nullopt;
    std::optional<Reading> nearest;
    for (int s = 0; s < kStringCount; ++s) {
        const int note = kOpenStringNote[static_cast<std::size_t>(s)];
        const double cents = 1200 * std::log2(hertz / (440 * std::pow(2.0, (note - 69) / 12.0)));
        if (!nearest || std::abs(cents) < std::abs(nearest->cents))
            nearest = Reading{hertz, kStringCount - s, note, cents};
    }
    if (std::abs(nearest->cents) > 600)
        return std::nullopt;
    return nearest;
}
