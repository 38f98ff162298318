#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A guitar tuner on a mono signal: the open string of standard tuning nearest to the pitch that sounds, and how far
// off it is. The period is found roughly (YIN, de Cheveigné and Kawahara 2002, on the signal taken down to 12 kHz);
// the first partial's frequency is then the peak of the Hann-windowed spectrum over the last 0.35 s since the pluck,
// found to a small fraction of a cent: a decaying partial's peak stays where its frequency is, as the windowed
// envelope is real. A reading every 50 ms; none while nothing periodic sounds.
class Tuner {
public:
    struct Reading {
        double hertz = 0;   // of the first partial
        int string = 0;     // 6 (low E) to 1 (high E)
        int stringNote = 0; // the open string's MIDI note
        double cents = 0;   // off the string's equal-tempered pitch (A4 = 440 Hz); below 0 flat
        bool operator==(const Reading&) const = default;
    };

    explicit Tuner(double sampleRate);

    // Takes the next samples; makes a reading at each 50 ms they complete.
    void Feed(const float* samples, std::size_t count);
    // Forgets the sound so far: the next reading needs a new one.
    void Reset();

    // The latest reading; none for silence or a sound with no pitch.
    const std::optional<Reading>& Now() const { return reading; }
    // How many readings have been made since the start: one per 50 ms of signal.
    std::size_t Readings() const { return readings; }
    std::size_t Hop() const { return hop; }

    // The note with its octave: "E2".
    static std::string NoteText(int midiNote);
    // Whatever pitch in hertz: the nearest string and the cents off it; none beyond half an octave past the outer
    // strings.
    static std::optional<Reading> NearestString(double hertz);

private:
    void Read();
    std::optional<double> RoughPeriod() const; // in samples of the full rate
    double PeakNear(std::size_t first, double hertz) const;

    double rate;
    std::size_t hop;
    std::size_t window;      // the longest stretch the peak is read over
    std::vector<float> kept; // the last `window` samples, oldest first
    std::size_t sinceHop = 0;
    std::size_t sounding = 0; // samples since the current sound began (a pluck, or sound after silence)
    double lastHopPower = 0;
    std::optional<Reading> reading;
    std::size_t readings = 0;
};
