#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// Hears whether the four notes of a known voicing sound in a mono signal. Each note is an exact pitch (a MIDI
// note number, octave included); it counts as heard when its partials stand out of the spectrum where that pitch
// puts them, more than where its semitone neighbours' would, with the odd ones that the note an octave up lacks,
// and without the fundamental of the note an octave down. Partials that other notes of the chord put there say
// nothing and are left out. Frames of 341 ms are analysed every 50 ms.
class ChordListener {
public:
    static constexpr int kNotes = 4;
    using Notes = std::array<int, kNotes>;
    using Flags = std::array<bool, kNotes>;

    explicit ChordListener(double sampleRate);
    ~ChordListener();
    ChordListener(const ChordListener&) = delete;
    ChordListener& operator=(const ChordListener&) = delete;

    // A new chord: the notes to listen for, and which of them must be heard for the chord to count as found.
    // Forgets what was heard of the last one.
    void Listen(const Notes& notes, const Flags& wanted);
    // Takes the next samples of the signal; analyses as many frames as they complete.
    void Feed(const float* samples, std::size_t count);

    // Each note heard in some frame since Listen.
    const Flags& Heard() const { return heard; }
    // Every wanted note heard in most of a few frames in a row since Listen.
    bool Found() const { return found; }

    // What one frame of the current chord's signal shows: each note heard in it.
    Flags AnalyseFrame(const float* frame);
    static constexpr std::size_t kFrame = 16384; // at 48 kHz; scaled with the rate

private:
    double Partial(double frequency) const;
    double Floor() const;
    bool NoteHeard(int note, double floor) const;
    bool OtherNoteHasPartialAt(double frequency, int note) const;

    const double sampleRate;
    const std::size_t frameSize;
    const std::size_t hop;
    const std::size_t fftSize;
    std::vector<float> window;
    std::vector<float> input;     // the transform's input, windowed and zero-padded
    std::vector<float> magnitude; // of the last frame, per bin
    std::vector<float> pending;   // samples not yet analysed
    struct Plan;
    std::unique_ptr<Plan> plan;

    Notes notes{};
    Flags wanted{};
    Flags heard{};
    bool found = false;
    std::array<unsigned, kNotes> recent{}; // per note, heard or not in the last frames, newest lowest
};
