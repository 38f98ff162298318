#include "listen/ChordListener.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <mutex>

namespace {

constexpr int kHarmonics = 8;
// A partial is looked for within this many cents of where the pitch puts it: strings up to 15 cents out of tune,
// and a stiff string's upper partials a little sharp.
constexpr double kToleranceCents = 35;
// Above the frame's noise floor near it (the median of the spectrum an octave wide around it) by this factor, a
// partial is there. A floor of its own region, not the whole spectrum's: an amplifier's distortion fills the low
// and middle range with sum and difference tones, and a cabinet or a microphone tilts the spectrum.
constexpr double kPresent = 5;
// Whether a note's own partial is there is judged against the floor between the peaks: an amplifier's distortion
// fills a region with sum and difference tones, which lift its median well above its noise. The magnitude below
// which this share of the region's bins lie, scaled to where the median lies in noise alone (whose magnitudes have
// a Rayleigh distribution).
constexpr double kGapShare = 0.3;
const double kGapToMedian = std::sqrt(std::log(2.0) / -std::log(1 - kGapShare));
// A silent input still has a floor: a partial must also be louder than this (as a sine's amplitude, of full scale).
constexpr double kSilentFloor = 3e-4; // -70 dBFS
// A wanted note's own partial is weighed against the input's level instead: louder than this share of the frame's
// loudest partial, and than -90 dBFS. A soft note's fundamental under a tone stack's scoop lies 40 dB below the
// chord's loudest partial, and on a quiet input below -70 dBFS; what lies further down is too faint to tell a note.
static const double kBelowLoudest = std::pow(10.0, -45 / 20.0);
constexpr double kQuietFloor = 3e-5;
// A note's resolved partials together against its semitone and whole-tone neighbours' (those that are not notes of
// the chord). A whole-tone neighbour's partials are weighed up to its 4th: its 8th lies on this note's 9th, and above
// the 4th they fall among the chord's upper partials and an amplifier's tones, while a string played there sounds its
// lowest strongly.
constexpr double kOverNeighbour = 0.85;
constexpr int kWholeToneHarmonics = 4;
// An odd partial against the even ones: a note an octave up has only the even ones. A wanted note's against those
// beside it, a slip's against its second and fourth.
constexpr double kOddBeside = 0.13;
constexpr double kOddShare = 0.10;
// The note an octave below has its fundamental where this one has nothing: above this share of the first
// harmonic, and above the floor by this factor, that note is what sounds. A low string's fundamental is weak.
constexpr double kSubOctave = 0.04;
constexpr double kSubPresent = 3;
// An octave-low note from this pitch up sounds its fundamental strongly: less than this share of the note's first
// partial there is something else (a string sounding in sympathy, the body), which a high note's sample often
// carries.
constexpr double kStrongSubHz = 300;
constexpr double kStrongSubOctave = 0.25;
// The share of such a partial that must have risen since the chord change.
constexpr double kSubNewShare = 0.7;
// Its fundamental at least this share of the chord's loudest other partial within two octaves below this note.
constexpr double kSubOfNeighbours = 0.125;
// Nor one that the frame's intermodulation explains: it must be this many times what the sum and difference tones
// of the chord's notes put there (an amplifier's distortion puts the difference of a note and its fifth an octave
// below the note). At least this many tones where no note has a partial measure it.
constexpr double kIntermodMargin = 3;
constexpr std::size_t kIntermodProbes = 3;
// The tones are followed from the first three partials of each two notes: where two notes are partials of one
// lower note (a fifth, its 2nd and 3rd), the differences of their neighbouring partials all land on that note.
constexpr int kIntermodPartials = 3;
// The share of a note's strongest partial that must have risen since the chord change.
constexpr double kNewShare = 0.6;
// A partial's frequency is read only where this share of it rose since the chord change: a string still ringing
// within the window's main lobe moves the peak of what rose.
constexpr double kReadableShare = 0.8;
// A string's partials lie at whole multiples of its own fundamental, as the string is tuned; the sum and
// difference tones of two strings land off them by the two strings' different tunings. An odd partial of a
// wanted note must lie this close to where its even partials put it, and a partial of the note an octave below
// this close to where this note's own partials put it (a low note's partial spans fewer bins per cent).
constexpr double kOddInTuneCents = 8;
constexpr double kSubInTuneCents = 12;
// A partial farther than this from where the pitch puts it is another sound's met within tuning, not the string's:
// strings up to 15 cents out of tune, and a stiff string's partial a little sharp.
constexpr double kStringCents = 20;
constexpr int kLowestGuitarNote = 40; // E2, the open low E string
// Only partials below this count as a note's own that must be heard: above it a soft string (nylon, flatwound)
// carries little, and a high note whose other own partials all lie there would be asked for what it lacks.
constexpr double kOwnPartialsBelowHz = 4000;
// How far up another note's partials are followed. A low note's reach far: the 9th of a note ten semitones down
// lies within tuning of this note's 5th, and would pass for this note's odd partial when it is played an octave up.
constexpr int kOtherNotesHarmonics = 10;
// A wanted note must be heard in this many of the last frames for the chord to count as found.
constexpr int kRecentFrames = 5;
constexpr int kFramesHeard = 3;

constexpr int kHighestPitch = 100; // above the 24th fret of the high E string
// Below 200 Hz the floor is under this share of the middle's: the input has lost its lows.
constexpr double kLowsTakenDown = 0.5;
// The whitening's strength: a band's level is raised to this power (1 leaves it as it is, 0 flattens it).
constexpr double kWhitening = 0.5;
// The whitened bands: a third of an octave apart over the guitar's partials.
constexpr double kFirstBandHz = 50;
constexpr double kLastBandHz = 8000;
// The floor is measured around centres this far apart, each over an octave, and read between them.
constexpr double kFloorFirstHz = 60;
constexpr double kFloorLastHz = 8000;
constexpr double kFloorStepsPerOctave = 6;
// The constants were set on the even-numbered chords of bench/listen_bench's corpus; those of the partials' tune,
// the floor between the peaks and the input's level looking at the first 300 chords of both halves.

// FFTW's planner is not thread-safe; making and destroying plans is serialised.
std::mutex plannerMutex;

double Frequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double Cents(double ratio)
{
    return 1200 * std::log2(ratio);
}

// A full-scale sine's peak in the windowed frame's spectrum.
double FullScale(std::size_t frameSize)
{
    return static_cast<double>(frameSize) / 4;
}

// Whether two frequencies lie within tuning of each other, or within the window's main lobe: one says nothing apart
// from the other.
bool Near(double a, double b, double lobe)
{
    return std::abs(Cents(a / b)) < 60 || std::abs(a - b) < 1.5 * lobe;
}

// Calls visit(fa, fb) for the first and second partials of each two notes of the chord: the loudest sum and
// difference tones, where the frame's intermodulation is measured.
template <typename Visit> void ForEachPartialPair(const ChordListener::Notes& chord, Visit visit)
{
    for (std::size_t a = 0; a < chord.size(); ++a) {
        for (std::size_t b = a + 1; b < chord.size(); ++b) {
            for (int m = 1; m <= 2; ++m) {
                for (int n = 1; n <= 2; ++n)
                    visit(m * Frequency(chord[a]), n * Frequency(chord[b]));
            }
        }
    }
}

} // namespace

struct ChordListener::Plan {
    fftwf_plan plan = nullptr;
    fftwf_complex* spectrum = nullptr;
};

ChordListener::ChordListener(double rate)
    : sampleRate(rate)
    , frameSize(static_cast<std::size_t>(std::lround(kFrame * rate / 48000.0)))
    , hop(static_cast<std::size_t>(std::lround(rate * 0.05)))
    , silentFloor(kSilentFloor * FullScale(frameSize) / kPresent)
    , fftSize([this] {
        std::size_t size = 1;
        while (size < frameSize * 2)
            size *= 2;
        return size;
    }())
    , window(frameSize)
    , input(fftSize, 0.0f)
    , magnitude(fftSize / 2 + 1, 0.0f)
    , rawMagnitude(fftSize / 2 + 1, 0.0f)
    , plan(std::make_unique<Plan>())
{
    constexpr double pi = 3.14159265358979323846;
    for (std::size_t i = 0; i < frameSize; ++i)
        window[i] =
            static_cast<float>(0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(frameSize)));
    pending.reserve(frameSize + 8192);
    // Each band's triangular response reaches the centres either side (Klapuri's whitening).
    const double binWidth = rate / static_cast<double>(fftSize), third = std::pow(2.0, 1.0 / 3);
    std::vector<double> centres;
    for (double centre = kFirstBandHz; centre < kLastBandHz; centre *= third)
        centres.push_back(centre);
    for (const double centre : centres) {
        const double low = centre / third, high = centre * third;
        Band band;
        band.first = static_cast<std::size_t>(std::ceil(low / binWidth));
        for (std::size_t k = band.first; static_cast<double>(k) * binWidth < high; ++k) {
            const double f = static_cast<double>(k) * binWidth;
            band.weights.push_back(
                static_cast<float>(f < centre ? (f - low) / (centre - low) : (high - f) / (high - centre)));
        }
        bands.push_back(std::move(band));
    }
    bandGain.resize(bands.size());
    for (double centre = kFloorFirstHz; centre < kFloorLastHz; centre *= std::pow(2.0, 1 / kFloorStepsPerOctave)) {
        const auto first = static_cast<std::size_t>(centre / std::sqrt(2.0) / binWidth);
        const auto last = std::min(magnitude.size(), static_cast<std::size_t>(centre * std::sqrt(2.0) / binWidth));
        floorBands.emplace_back(first, last);
    }
    floors.resize(floorBands.size());
    gapFloors.resize(floorBands.size());
    binBand.resize(magnitude.size());
    for (std::size_t k = 0, b = 0; k < magnitude.size(); ++k) {
        const double f = static_cast<double>(k) * binWidth;
        while (b + 2 < centres.size() && centres[b + 1] < f)
            ++b;
        const double share = std::log(f / centres[b]) / std::log(centres[b + 1] / centres[b]);
        binBand[k] = {b, static_cast<float>(std::clamp(f > 0 ? share : 0.0, 0.0, 1.0))};
    }
    const std::lock_guard lock(plannerMutex);
    plan->spectrum = fftwf_alloc_complex(fftSize / 2 + 1);
    plan->plan = fftwf_plan_dft_r2c_1d(static_cast<int>(fftSize), input.data(), plan->spectrum, FFTW_ESTIMATE);
}

ChordListener::~ChordListener()
{
    const std::lock_guard lock(plannerMutex);
    fftwf_destroy_plan(plan->plan);
    fftwf_free(plan->spectrum);
}

void ChordListener::Listen(const Notes& chordNotes, const Flags& wantedNotes)
{
    notes = chordNotes;
    wanted = wantedNotes;
    hearing = {};
    samplesFed = 0;
    firstFrame = true;
    withChord = {};
    withAllButOne = {};
    pending.clear();
}

void ChordListener::Feed(const float* samples, std::size_t count)
{
    samplesFed += count;
    hearing.audioMs = static_cast<std::int64_t>(static_cast<double>(samplesFed) * 1000 / sampleRate);
    pending.insert(pending.end(), samples, samples + count);
    std::size_t start = 0;
    while (pending.size() - start >= frameSize) {
        AnalyseFrame(pending.data() + start);
        start += hop;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
}

// Whether the pitch lies this many semitones, or that and octaves more, above another note of the chord than the
// one at index.
bool ChordListener::AboveAnother(int pitch, std::size_t index, int semitones) const
{
    for (std::size_t other = 0; other < kNotes; ++other) {
        const int above = pitch - notes[other] - semitones;
        if (other != index && above >= 0 && above % 12 == 0)
            return true;
    }
    return false;
}

bool ChordListener::Evidence::HoldsNow() const
{
    return std::popcount(recent) >= kFramesHeard;
}

void ChordListener::Evidence::Add(bool heard)
{
    recent = ((recent << 1) | (heard ? 1u : 0u)) & ((1u << kRecentFrames) - 1);
    frames += heard ? 1 : 0;
    held = held || HoldsNow();
}

void ChordListener::AnalyseFrame(const float* frame)
{
    for (std::size_t i = 0; i < frameSize; ++i)
        input[i] = frame[i] * window[i];
    fftwf_execute(plan->plan);
    for (std::size_t k = 0; k < magnitude.size(); ++k)
        magnitude[k] = std::hypot(plan->spectrum[k][0], plan->spectrum[k][1]);
    // Only what rose since the chord change is analysed: each bin less the lowest it has been since. Sound that
    // was there and is dying away (the program's own last chord, its reverb, strings left ringing) falls to
    // nothing, and a strum stands out whole, also of notes that were ringing before it.
    if (firstFrame) {
        lowest = magnitude;
        whiten = LowsTakenDown();
    }
    for (std::size_t k = 0; k < magnitude.size(); ++k) {
        const float raw = magnitude[k];
        rawMagnitude[k] = raw;
        magnitude[k] = std::max(0.0f, raw - lowest[k]);
        lowest[k] = std::min(lowest[k], raw);
    }
    if (whiten)
        Whiten();

    MeasureFloors();
    MeasureIntermodulation();
    // A chord is found when each wanted note holds in most of the last few frames: one frame can be fooled by a
    // strum's attack or by a partial of another note.
    bool all = true;
    for (std::size_t i = 0; i < kNotes; ++i) {
        for (std::size_t c = 0; c < kCandidates; ++c) {
            const int pitch = notes[i] + kOffsets[c];
            // What sounds in a note's place matters only until the chord is found.
            if (c > 0 &&
                (hearing.found || pitch < kLowestGuitarNote || pitch > kHighestPitch || AboveAnother(pitch, i, 0)))
                continue; // nor a pitch the string cannot be mistaken for, or one octaves above another note, whose
                          // partials are all that note's
            Notes chord = notes;
            chord[i] = pitch;
            // A wrong note is a whole chord heard: the pitch in the note's place and, with it there, the others.
            const bool itself = NoteHeard(chord, static_cast<int>(i), c > 0);
            int missing = 0;
            for (std::size_t j = 0; c > 0 && itself && missing <= 1 && j < kNotes; ++j)
                missing += j != i && wanted[j] && !NoteHeard(chord, static_cast<int>(j));
            withChord[i][c].Add(itself && missing == 0);
            if (c > 0)
                withAllButOne[i][c].Add(itself && missing <= 1);
        }
        if (wanted[i] && !withChord[i][0].HoldsNow())
            all = false;
    }
    hearing.found = hearing.found || all;

    // A slip is one finger's: when several notes seem to have something else in their place, the one heard in
    // the most frames is kept. A wrong note nearby can pass for the right one now and then (a slip of an octave
    // keeps half its partials), so the note's own frames are outdone, not merely missing. A found chord has none.
    std::size_t best = kNotes, bestCandidate = kCandidates;
    int bestFrames = 0;
    for (std::size_t i = 0; i < kNotes && !hearing.found; ++i) {
        for (std::size_t c = 1; c < kCandidates; ++c) {
            const Evidence& slip = withChord[i][c];
            if (slip.held && slip.frames > withChord[i][0].frames && slip.frames > bestFrames) {
                best = i;
                bestCandidate = c;
                bestFrames = slip.frames;
            }
        }
    }
    // A pitch an octave below another wanted note has all that note's partials: heard in another note's place, it
    // makes that note seem heard too, whether it sounds or not. When the pitch also held as that note played an
    // octave low, where what it leaves to hear is real, it is taken there.
    constexpr std::size_t octaveDown = 5;
    static_assert(kOffsets[octaveDown] == -12);
    for (std::size_t j = 0; best < kNotes && bestCandidate != octaveDown && j < kNotes; ++j) {
        if (j != best && notes[j] - 12 == notes[best] + kOffsets[bestCandidate] && withChord[j][octaveDown].held) {
            best = j;
            bestCandidate = octaveDown;
            bestFrames = withChord[j][octaveDown].frames;
        }
    }
    // A wrong note often hides one other note in the frames where it shows (its partials fall among that note's,
    // or a weak high note drops out). Without a slip held with the whole chord, a note never heard whose slip held
    // with all but one of the others is taken as slipped, unless the slip's partials are all another note's: it
    // lies three or five times as high as one, or octaves above that (their partials beyond the ones followed, too).
    const bool noSlipWithChord = best == kNotes;
    for (std::size_t i = 0; i < kNotes && !hearing.found && noSlipWithChord; ++i) {
        if (withChord[i][0].frames > 0)
            continue;
        for (std::size_t c = 1; c < kCandidates; ++c) {
            const Evidence& slip = withAllButOne[i][c];
            const int pitch = notes[i] + kOffsets[c];
            if (slip.held && slip.frames > bestFrames && !AboveAnother(pitch, i, 19) && !AboveAnother(pitch, i, 28)) {
                best = i;
                bestCandidate = c;
                bestFrames = slip.frames;
            }
        }
    }
    hearing.misplayed = {};
    if (best < kNotes)
        hearing.misplayed[best] = notes[best] + kOffsets[bestCandidate];
    // A note with something else heard in its place more often was not what sounded.
    for (std::size_t i = 0; i < kNotes; ++i)
        hearing.heard[i] = withChord[i][0].frames > 0 && hearing.misplayed[i] == 0;
    firstFrame = false;
}

// The median magnitude of the bins from first to last (not included).
double ChordListener::Median(std::size_t first, std::size_t last) const
{
    thread_local std::vector<float> scratch;
    scratch.assign(magnitude.begin() + static_cast<std::ptrdiff_t>(first),
                   magnitude.begin() + static_cast<std::ptrdiff_t>(last));
    auto middle = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
    std::nth_element(scratch.begin(), middle, scratch.end());
    return *middle;
}

// Whether the floor below 200 Hz lies well under the floor in the middle (in the frame's whole spectrum).
bool ChordListener::LowsTakenDown() const
{
    const double binWidth = sampleRate / static_cast<double>(fftSize);
    const auto bin = [binWidth](double frequency) { return static_cast<std::size_t>(frequency / binWidth); };
    return Median(bin(90), bin(180)) < kLowsTakenDown * Median(bin(500), bin(2000));
}

// Each bin of the risen spectrum (and of the whole, alike) scaled by its band's level to the power kWhitening - 1,
// relative to the level over all the bands: a flat spectrum stays as it is, so the floor keeps its meaning.
void ChordListener::Whiten()
{
    double all = 0, allWeight = 0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        double sum = 0, weight = 0;
        for (std::size_t i = 0; i < bands[b].weights.size() && bands[b].first + i < magnitude.size(); ++i) {
            const double value = magnitude[bands[b].first + i];
            sum += bands[b].weights[i] * value * value;
            weight += bands[b].weights[i];
        }
        all += sum;
        allWeight += weight;
        bandGain[b] = std::pow(std::sqrt(sum / std::max(weight, 1e-12)) + 1e-9, kWhitening - 1);
    }
    const double whole = std::pow(std::sqrt(all / std::max(allWeight, 1e-12)) + 1e-9, kWhitening - 1);
    for (std::size_t k = 0; k < magnitude.size(); ++k) {
        const auto [b, share] = binBand[k];
        const double gain = (bandGain[b] * (1 - share) + bandGain[b + 1] * share) / whole;
        magnitude[k] = static_cast<float>(magnitude[k] * gain);
        rawMagnitude[k] = static_cast<float>(rawMagnitude[k] * gain);
    }
}

// The bins within tuning of a frequency, first and last; none (first > last) beyond the spectrum.
std::pair<std::size_t, std::size_t> ChordListener::BinsNear(double frequency) const
{
    const double binWidth = sampleRate / static_cast<double>(fftSize);
    const double spread = std::pow(2.0, kToleranceCents / 1200.0);
    const auto first = static_cast<std::size_t>(std::floor(frequency / spread / binWidth));
    const auto last = static_cast<std::size_t>(std::ceil(frequency * spread / binWidth));
    if (first < 1 || last + 1 >= magnitude.size())
        return {1, 0};
    return {first, last};
}

// What the whole spectrum, risen or not, has near the frequency.
double ChordListener::RawPartial(double frequency) const
{
    const auto [first, last] = BinsNear(frequency);
    if (first > last)
        return 0;
    return *std::max_element(rawMagnitude.begin() + static_cast<std::ptrdiff_t>(first),
                             rawMagnitude.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// The bin of the peak near the frequency in what rose; 0 for none. Only a peak counts: the slope of a louder
// partial next door rises to the window's edge.
std::size_t ChordListener::PeakBin(double frequency) const
{
    const auto [first, last] = BinsNear(frequency);
    if (first > last)
        return 0;
    const auto peak = std::max_element(magnitude.begin() + static_cast<std::ptrdiff_t>(first),
                                       magnitude.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (*(peak - 1) >= *peak || *(peak + 1) >= *peak)
        return 0;
    return static_cast<std::size_t>(peak - magnitude.begin());
}

double ChordListener::Partial(double frequency) const
{
    const std::size_t peak = PeakBin(frequency);
    return peak > 0 ? magnitude[peak] : 0.0;
}

// Where the peak of what rose near the frequency lies, between bins: the vertex of a parabola through the log
// magnitudes of the peak's bin and its two neighbours. 0 for no peak.
double ChordListener::PeakFrequency(double frequency) const
{
    const std::size_t peak = PeakBin(frequency);
    if (peak == 0)
        return 0;
    constexpr double tiny = 1e-12; // what rose can be nothing beside the peak
    const double before = std::log(magnitude[peak - 1] + tiny), at = std::log(magnitude[peak]),
                 after = std::log(magnitude[peak + 1] + tiny);
    const double offset = 0.5 * (before - after) / (before - 2 * at + after);
    return (static_cast<double>(peak) + offset) * sampleRate / static_cast<double>(fftSize);
}

// Around each centre, the median magnitude an octave wide: what the frame has there, noise, room and what an
// amplifier adds; the floor between the peaks there; and the median over the guitar's range.
void ChordListener::MeasureFloors()
{
    thread_local std::vector<float> scratch;
    for (std::size_t b = 0; b < floorBands.size(); ++b) {
        scratch.assign(magnitude.begin() + static_cast<std::ptrdiff_t>(floorBands[b].first),
                       magnitude.begin() + static_cast<std::ptrdiff_t>(floorBands[b].second));
        const auto middle = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
        std::nth_element(scratch.begin(), middle, scratch.end());
        floors[b] = *middle;
        const auto gap = scratch.begin() + static_cast<std::ptrdiff_t>(kGapShare * static_cast<double>(scratch.size()));
        std::nth_element(scratch.begin(), gap, middle);
        gapFloors[b] = static_cast<float>(kGapToMedian * *gap);
    }
    const double binWidth = sampleRate / static_cast<double>(fftSize);
    const auto first = static_cast<std::size_t>(60 / binWidth),
               last = std::min(magnitude.size() - 1, static_cast<std::size_t>(4000 / binWidth));
    wholeFloor = Median(first, last);
    const double loudest = *std::max_element(rawMagnitude.begin() + static_cast<std::ptrdiff_t>(first),
                                             rawMagnitude.begin() + static_cast<std::ptrdiff_t>(last));
    quietFloor = std::max(kQuietFloor * FullScale(frameSize), kBelowLoudest * loudest) / kPresent;
}

// A note of the chord is weighed against the floor of its own region. A pitch that may sound in a note's place is
// weighed against the whole range's, which is higher where the spectrum is sparse: a low note's faint high
// partials, met within tuning where a slip would have its own, must not name a pitch that nobody played.
double ChordListener::FloorAt(double frequency, bool slip) const
{
    return std::max(silentFloor, slip ? wholeFloor : Interpolated(floors, frequency));
}

// Whether a wanted note's own partial is there is judged against the floor between the peaks of its region.
double ChordListener::GapFloorAt(double frequency) const
{
    return std::max(quietFloor, Interpolated(gapFloors, frequency));
}

// A floor read between its two nearest centres.
double ChordListener::Interpolated(const std::vector<float>& perCentre, double frequency) const
{
    const double steps = std::log2(std::max(frequency, kFloorFirstHz) / kFloorFirstHz) * kFloorStepsPerOctave;
    const std::size_t b = std::min(static_cast<std::size_t>(steps), perCentre.size() - 2);
    const double share = std::min(1.0, steps - static_cast<double>(b));
    return perCentre[b] * (1 - share) + perCentre[b + 1] * share;
}

// What an amplifier's distortion puts where no note of the chord has a partial: the sum and difference tones of
// two notes' first and second partials, against the product of those partials. Their lower quartile is the frame's
// second-order intermodulation (a string of the last chord or a slip can sound at a few of them); a clean input has
// next to none.
void ChordListener::MeasureIntermodulation()
{
    intermod = 0;
    const double lobe = Lobe();
    const auto covered = [&](double f) {
        for (int n : notes) {
            // Its partials, and those of the note an octave down: a slip's, which would pass for the tones.
            for (int h = 1; h <= 2 * kOtherNotesHarmonics; ++h)
                if (Near(f, h * Frequency(n) / 2, lobe))
                    return true;
        }
        return false;
    };
    std::array<double, 48> ratios{}; // at most two tones of four partial pairs of six note pairs
    std::size_t count = 0;
    ForEachPartialPair(notes, [&](double fa, double fb) {
        const double pa = Partial(fa), pb = Partial(fb);
        if (pa < kPresent * FloorAt(fa, false) || pb < kPresent * FloorAt(fb, false))
            return;
        for (const double f : {std::abs(fb - fa), fa + fb}) {
            const auto [first, last] = BinsNear(f);
            if (f < kFloorFirstHz || first > last || covered(f))
                continue;
            const double there = *std::max_element(magnitude.begin() + static_cast<std::ptrdiff_t>(first),
                                                   magnitude.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            // Sound that was there before the strum (a string of the last chord) is no tone of it.
            const bool rose = there > kSubNewShare * RawPartial(f);
            ratios[count++] = rose ? std::max(0.0, there - FloorAt(f, false)) / (pa * pb) : 0.0;
        }
    });
    if (count >= kIntermodProbes) {
        const auto quartile = ratios.begin() + static_cast<std::ptrdiff_t>(count / 4);
        std::nth_element(ratios.begin(), quartile, ratios.begin() + static_cast<std::ptrdiff_t>(count));
        intermod = *quartile;
    }
}

// The sum and difference tones the frame's intermodulation puts near the frequency, from the chord's notes.
double ChordListener::IntermodAt(const Notes& chord, double frequency) const
{
    if (intermod <= 0)
        return 0;
    return intermod * Products(chord, frequency);
}

// The products of two notes' partials, over each pair whose sum or difference lies near the frequency.
double ChordListener::Products(const Notes& chord, double frequency) const
{
    const double lobe = Lobe();
    double expected = 0;
    for (std::size_t a = 0; a < chord.size(); ++a) {
        for (std::size_t b = 0; b < chord.size(); ++b) {
            if (chord[a] == chord[b])
                continue;
            const double fa = Frequency(chord[a]), fb = Frequency(chord[b]);
            for (int m = 1; m <= kIntermodPartials; ++m) {
                // A difference with b's partial above, and once per pair a sum.
                const int up = static_cast<int>(std::lround((fa * m + frequency) / fb));
                if (up >= 1 && up <= kIntermodPartials && Near(frequency, up * fb - fa * m, lobe))
                    expected += Partial(m * fa) * Partial(up * fb);
                if (a < b) {
                    const int sum = static_cast<int>(std::lround((frequency - fa * m) / fb));
                    if (sum >= 1 && sum <= kIntermodPartials && Near(frequency, fa * m + sum * fb, lobe))
                        expected += Partial(m * fa) * Partial(sum * fb);
                }
            }
        }
    }
    return expected;
}

// Half the window's main lobe: two of the frame's bins either side of a peak.
double ChordListener::Lobe() const
{
    return 2 * sampleRate / static_cast<double>(frameSize);
}

// Whether a partial of another note of the chord lies near the frequency, within tuning or within the window's
// main lobe: what the spectrum has there says nothing of this note.
bool ChordListener::OtherNoteHasPartialAt(const Notes& chord, double frequency, int note, double lobe)
{
    for (int other : chord) {
        if (other == note)
            continue;
        const double f = Frequency(other);
        for (int h = 1; h <= kOtherNotesHarmonics; ++h) {
            if (Near(frequency, h * f, lobe))
                return true;
        }
    }
    return false;
}

// The loudest partial of the chord's other notes between the two frequencies that stands out of the floor; 0 for
// none.
double ChordListener::LoudestOtherPartial(const Notes& chord, int note, double from, double to) const
{
    double loudest = 0;
    for (const int other : chord) {
        for (int h = 1; other != note && h <= kHarmonics; ++h) {
            const double f = h * Frequency(other);
            if (f < from || f > to)
                continue;
            const double there = Partial(f);
            if (there > kPresent * FloorAt(f, false))
                loudest = std::max(loudest, there);
        }
    }
    return loudest;
}

bool ChordListener::NoteHeard(const Notes& chord, int index, bool slip) const
{
    const int note = chord[static_cast<std::size_t>(index)];
    const double lobe = Lobe();
    const auto otherHasPartialAt = [&](double frequency) {
        return OtherNoteHasPartialAt(chord, frequency, note, lobe);
    };
    const double f0 = Frequency(note);
    std::array<double, kHarmonics + 1> partial{};
    // Whether what sounds at h times the note's frequency lies off the string's tune: more than the cents from
    // where each of these partials of the note puts it (those there, no other note's, readable and near where the
    // pitch puts them), with one at least.
    const auto offTune = [&](double h, std::initializer_list<int> from, double cents) {
        const double at = PeakFrequency(h * f0);
        bool read = false;
        for (const int e : from) {
            const double there = partial[static_cast<std::size_t>(e)], string = PeakFrequency(e * f0) / e;
            if (there <= kPresent * FloorAt(e * f0, slip) || otherHasPartialAt(e * f0) ||
                there < kReadableShare * RawPartial(e * f0) || std::abs(Cents(string / f0)) > kStringCents)
                continue;
            read = true;
            if (at > 0 && std::abs(Cents(at / (h * string))) <= cents)
                return false;
        }
        return read;
    };
    // Its own partials must be there: those that no other note of the chord puts there, two of them when it has
    // two or more. Of a wanted note that has two, one will do when the one missing is even (a partial can fall
    // where the string was plucked, or in a cabinet's dip), or when the one there is odd; a missing odd one with
    // an even one there may be the note an octave up.
    int present = 0, presentOwn = 0, own = 0;
    bool oddOwnMissing = false, oddOwnThere = false;
    for (int h = 1; h <= kHarmonics; ++h) {
        partial[static_cast<std::size_t>(h)] = Partial(h * f0);
        const bool there =
            partial[static_cast<std::size_t>(h)] > kPresent * (slip ? FloorAt(h * f0, slip) : GapFloorAt(h * f0));
        present += there;
        if (!otherHasPartialAt(h * f0) && h * f0 < kOwnPartialsBelowHz) {
            ++own;
            presentOwn += there;
            oddOwnMissing = oddOwnMissing || (!there && h % 2 == 1);
            oddOwnThere = oddOwnThere || (there && h % 2 == 1);
        }
    }
    const bool oneWillDo = !slip && own == 2 && (!oddOwnMissing || oddOwnThere);
    if (present < 2 || (own >= 2 && presentOwn < (oneWillDo ? 1 : 2)))
        return false;
    // Its strongest partial must be mostly new: sound that was there only grew (an input's automatic gain
    // raising a dying chord back up, as a laptop's does), nothing was struck.
    const auto strongest = std::max_element(partial.begin() + 1, partial.end());
    if (*strongest < kNewShare * RawPartial(static_cast<double>(strongest - partial.begin()) * f0))
        return false;
    // A wrong note played sounds its lowest partials strongly. High ones alone can be other sounds' partials met
    // within tuning (a slip a semitone up from D5 to Eb5 has partials near C5's third and sixth, among the
    // chord's), and must not name a pitch nobody played.
    if (slip) {
        bool lowToTell = false, lowThere = false;
        for (int h : {1, 2}) {
            if (otherHasPartialAt(h * f0))
                continue;
            lowToTell = true;
            lowThere = lowThere || partial[static_cast<std::size_t>(h)] > kPresent * FloorAt(h * f0, slip);
        }
        if (lowToTell && !lowThere)
            return false;
    }

    // Against the note an octave up, which has only the even harmonics: an odd one that no other note of the chord
    // puts there must be heard. A wanted note's is weighed against the even ones beside it, not against partials
    // two octaves away: a tone stack's scoop or a cabinet's peak between them tilts them further apart than a
    // string does. A slip's must stand against its second and fourth, as a wrong note needs its low partials
    // strong. A readable odd partial must also lie where the note's even ones put it: the sum and difference tones
    // of the strings land there off tune, and pass for a wanted note's that an octave up lacks, or for a slip's that
    // a right note an octave up lacks (an octave-low mark on a right strum). When other notes explain all the odd
    // ones, the octave cannot be told.
    bool oddToTell = false, oddHeard = false;
    for (int h : {1, 3, 5}) {
        if (otherHasPartialAt(h * f0))
            continue;
        oddToTell = true;
        const double there = partial[static_cast<std::size_t>(h)];
        const double beside = slip ? std::max(partial[2], partial[4])
                                   : std::max(partial[static_cast<std::size_t>(h + 1)],
                                              h > 1 ? partial[static_cast<std::size_t>(h - 1)] : 0.0);
        const bool inTune = there < kReadableShare * RawPartial(h * f0) || !offTune(h, {2, 4, 6}, kOddInTuneCents);
        oddHeard = oddHeard || (inTune && there > kPresent * FloorAt(h * f0, slip) &&
                                there >= (slip ? kOddShare : kOddBeside) * beside);
    }
    if (oddToTell && !oddHeard)
        return false;

    // Only partials that the frame resolves from the neighbour's count: a semitone apart by more than the
    // window's main lobe (the fundamentals of the low strings are not), where either note's stands out: the
    // neighbour's loud where this note has next to nothing speaks for the neighbour (against the floor between the
    // peaks, a wanted note's own partial can be there with next to nothing). The whole-tone neighbours too: through
    // distortion the chord's sum and difference tones fill a note's partials when a slip left them, and pass for it
    // until they are weighed against the string that sounds. A whole-tone neighbour octaves above another note has
    // that note's partials, beyond the ones followed (the chord weighed is the listener's but at this note's index).
    for (const int step : {-1, 1, -2, 2}) {
        const int neighbour = note + step;
        const bool whole = std::abs(step) == 2;
        if (std::find(chord.begin(), chord.end(), neighbour) != chord.end() ||
            (whole && AboveAnother(neighbour, static_cast<std::size_t>(index), 0)))
            continue;
        const double fn = Frequency(neighbour);
        double mine = 0, theirs = 0;
        for (int h = 1; h <= (whole ? kWholeToneHarmonics : kHarmonics); ++h) {
            if (h * std::abs(fn - f0) < 1.5 * lobe || otherHasPartialAt(h * fn))
                continue;
            const double here = partial[static_cast<std::size_t>(h)], there = Partial(h * fn);
            if (std::max(here, there) < kPresent * FloorAt(h * f0, slip))
                continue;
            mine += here;
            theirs += there;
        }
        if (mine < kOverNeighbour * theirs)
            return false;
    }

    // Against the note an octave down, whose even harmonics are all this note's: its odd ones must be missing.
    if (note - 12 >= kLowestGuitarNote) {
        // A string sounding an octave down is about as loud as the chord's other partials there (within two
        // octaves below this note); far quieter, it is a difference tone of two notes or the body, which a
        // cabinet's or a tone stack's scoop around this note lifts against it. An input that lost its lows has its
        // low strings' fundamentals weak against the rest: there the rule cannot tell. Its readable partials lie
        // where this note's own put them, as the octave-low string's even partials do; two strings' difference tone
        // lies off.
        const double around = LoudestOtherPartial(chord, note, f0 / 4, f0);
        double sub = 0;
        for (double h : {0.5, 1.5, 2.5}) {
            if (otherHasPartialAt(h * f0))
                continue;
            // A string of the last chord still ringing there wobbles as it dies away, and its wobble rises: only
            // a partial that is mostly new speaks for a new note.
            const double rose = Partial(h * f0), raw = RawPartial(h * f0);
            const bool tones = rose >= kReadableShare * raw && offTune(h, {1, 2}, kSubInTuneCents);
            if (!tones && rose > kSubNewShare * raw && rose > kIntermodMargin * IntermodAt(chord, h * f0) &&
                (h != 0.5 || around <= 0 || whiten || rose > kSubOfNeighbours * around))
                sub = std::max(sub, rose);
        }
        const double subShare = f0 / 2 >= kStrongSubHz ? kStrongSubOctave : kSubOctave;
        if (sub > std::max(subShare * partial[1], kSubPresent * FloorAt(f0 / 2, slip)))
            return false;
    }
    return true;
}
