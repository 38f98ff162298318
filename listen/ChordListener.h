#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Hears whether the four notes of a known voicing sound in a mono signal. Each note is an exact pitch (a MIDI
// note number, octave included); it counts as heard when its partials stand out of the spectrum where that pitch
// puts them, more than where its neighbours a semitone or a whole tone away would, with the odd ones that the note an
// octave up lacks, and without the fundamental of the note an octave down (beyond what the chord's sum and difference
// tones put there, at the intermodulation the frame shows: an amplifier's distortion puts a note and its fifth's
// difference an octave below the note; and a fundamental under an eighth of the chord's loudest other partial near it
// is no string's).
// A string's partials lie at whole multiples of its own fundamental as it is tuned, where two strings' sum and
// difference tones do not: an odd partial, or one of the note an octave down, counts only in tune with the
// note's own partials. Partials that other notes of the chord put there say nothing and are left out. Frames of 341 ms
// are analysed every 50 ms.
//
// Only notes that start after the chord change count: the spectrum analysed is what rose since, so a chord still
// ringing (the program's own, its reverb, strings left sounding) is never heard, while a new strum of the same
// notes is. Until the chord is found, a pitch a semitone or two either side of a note or an octave away that holds
// in its place, in more frames than the note itself, is reported as misplayed; also when the note was never heard
// and that pitch held with all but one of the other notes.
//
// An input that has lost its lows on the way in (a laptop's microphone, with its high-pass and automatic gain), known
// by a floor below 200 Hz well under the floor in the middle when the chord changes, has the risen spectrum
// whitened in part (Klapuri's spectral whitening, 2006) for that chord, so that the low partials weigh as at the
// guitar.
class ChordListener {
public:
    static constexpr int kNotes = 4;
    using Notes = std::array<int, kNotes>;
    using Flags = std::array<bool, kNotes>;

    struct Hearing {
        Flags heard{};      // each note heard in some frame since Listen, unless something else is marked in its place
        bool found = false; // every wanted note heard in most of a few frames in a row since Listen
        // Per note, the pitch (MIDI number) that sounds in its place instead; 0 for none. At most one note.
        std::array<int, kNotes> misplayed{};
        std::int64_t audioMs = 0; // the sound taken since Listen
        // The whole shape found twelve frets away (ShapeListener's second listener); never set by this one.
        bool foundTwelveAway = false;
        bool operator==(const Hearing&) const = default;
    };

    explicit ChordListener(double sampleRate);
    ~ChordListener();
    ChordListener(const ChordListener&) = delete;
    ChordListener& operator=(const ChordListener&) = delete;

    // A new chord: the notes to listen for, and which of them must be heard for the chord to count as found.
    // Forgets what was heard of the last one.
    void Listen(const Notes& notes, const Flags& wanted);
    // Takes the next samples of the signal; analyses as many frames as they complete.
    void Feed(const float* samples, std::size_t count);

    const Hearing& Now() const { return hearing; }
    const Flags& Heard() const { return hearing.heard; }
    bool Found() const { return hearing.found; }

    static constexpr std::size_t kFrame = 16384; // at 48 kHz; scaled with the rate

    // What may sound in a note's place: the note itself first, then the pitches it is mistaken for.
    static constexpr std::array<int, 7> kOffsets{0, -1, 1, -2, 2, -12, 12};
    static constexpr std::size_t kCandidates = kOffsets.size();

private:
    void AnalyseFrame(const float* frame);
    double Median(std::size_t first, std::size_t last) const;
    bool LowsTakenDown() const;
    void Whiten();
    bool AboveAnother(int pitch, std::size_t index, int semitones) const;
    std::pair<std::size_t, std::size_t> BinsNear(double frequency) const;
    std::size_t PeakBin(double frequency) const;
    double Partial(double frequency) const; // in what rose since the chord change
    double RawPartial(double frequency) const;
    double PeakFrequency(double frequency) const;
    void MeasureFloors();
    void MeasureIntermodulation();
    double IntermodAt(const Notes& chord, double frequency) const;
    double Products(const Notes& chord, double frequency) const;
    double Lobe() const;
    double FloorAt(double frequency, bool slip) const;
    double GapFloorAt(double frequency) const;
    double Interpolated(const std::vector<float>& perCentre, double frequency) const;
    double LoudestOtherPartial(const Notes& chord, int note, double from, double to) const;
    // slip: the note is a pitch that may sound in a wanted note's place, not a wanted note.
    bool NoteHeard(const Notes& chord, int note, bool slip = false) const;
    static bool OtherNoteHasPartialAt(const Notes& chord, double frequency, int note, double lobe);

    const double sampleRate;
    const std::size_t frameSize;
    const std::size_t hop;
    const double silentFloor; // the least floor of any partial
    const std::size_t fftSize;
    std::vector<float> window;
    std::vector<float> input;        // the transform's input, windowed and zero-padded
    std::vector<float> magnitude;    // what rose in the last frame since the chord change, per bin
    std::vector<float> rawMagnitude; // the last frame's, per bin
    std::vector<float> lowest;       // per bin, the least since Listen
    std::vector<float> pending;      // samples not yet analysed
    // The whitening's bands: per band its bins and their triangular weights; per bin the two nearest band
    // centres and the share of the upper one.
    struct Band {
        std::size_t first = 0;
        std::vector<float> weights;
    };
    std::vector<Band> bands;
    std::vector<std::pair<std::size_t, float>> binBand; // lower band, the upper's share
    std::vector<double> bandGain;
    std::vector<std::pair<std::size_t, std::size_t>> floorBands; // per floor centre, its first and end bins
    std::vector<float> floors;                                   // this frame's, per floor centre
    std::vector<float> gapFloors;                                // this frame's between the peaks, alike
    double wholeFloor = 0;                                       // this frame's, over the guitar's range
    double quietFloor = 0; // this frame's least floor of a wanted note's own partial, from the input's level
    double intermod = 0;   // this frame's second-order intermodulation, per product of two partials' magnitudes
    struct Plan;
    std::unique_ptr<Plan> plan;

    Notes notes{};
    Flags wanted{};
    Hearing hearing;
    bool firstFrame = true;
    bool whiten = false; // this chord's input has lost its lows
    std::size_t samplesFed = 0;
    // How a pitch was heard in a note's place since Listen.
    struct Evidence {
        unsigned recent = 0; // in each of the last frames, newest lowest
        int frames = 0;      // in how many frames
        bool held = false;   // in most of a few frames in a row, at some time
        void Add(bool heard);
        bool HoldsNow() const; // in most of the last frames
    };
    // Per note and candidate pitch: with all the other wanted notes, and (for the slips) with all but one.
    std::array<std::array<Evidence, kCandidates>, kNotes> withChord{};
    std::array<std::array<Evidence, kCandidates>, kNotes> withAllButOne{};
};
