// How well ChordListener hears: a corpus rendered offline by the built-in synthesizer from both Debian GM
// soundfonts and four guitar programs. Chords from the voicer, strummed low to high with 10-40 ms between strings
// at varied velocities, each string up to 15 cents out of tune, white noise 30 dB under the chord. For each chord
// the right shape, also while the player's last chord still rings, and five kinds of wrong one; silence, noise
// alone, and the same chord left ringing with nothing new played. For the one-note-off strums it also counts how
// often the note is marked as misplayed with the pitch played, and for the right ones how often nothing is marked.
// The listener is read as the window reads it: after every 50 ms block, through the chord's outcome (which shows a
// mark only once it holds), and a mark counts on a right strum if it shows at any reading; slips are judged at the
// end of the guess time (1 s after the strum). "Last chord ringing": another shape strummed 1-2 s before the
// change, 3-9 dB below the new strum, still ringing on every string the new one does not strike.
// Even-numbered chords were used to set the listener's thresholds; the odd-numbered ones are held out, and their
// figures are the ones that count.
// --colour NAME sends the whole sound (the last chord, the noise, the strum) through an amplifier or a laptop's
// microphone first (Colouring.h; bench/colour prints what each does to a note).
// Usage: listen_bench [CHORDS] [--kinds 0,1,...] [--colour NAME] [--jobs N] [--verbose] [--only INDEX] [--twelve-away]
//                     [--save FOLDER] [--out-of-tune CENTS]
// Default: 1040 chords (520 held out), every kind, no colouring, two processes. Each case draws from a generator
// of its own and is rendered on a synthesizer of its own, so a case is the same whichever kinds are run, and in
// any share.
// --verbose names each case that missed its goal; --save writes each case's input as a WAV file. --out-of-tune sets
// how far each string may be out of tune (15 cents unless told): a guitar just tuned is within a few.

#include "Colouring.h"
#include "listen/ChordListener.h"
#include "listen/ShapeListener.h"
#include "midi/FluidSynthEngine.h"
#include "practice/ChordOutcome.h"
#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kRate = 48000;
constexpr double kLeadIn = 0.3;        // seconds of noise before the strum
constexpr double kAfter = 1.0;         // the strum must be found within this
constexpr std::size_t kBlock = 2400;   // what the capture hands on at a time: 50 ms
constexpr unsigned kLastChannels = 10; // the last chord's strings: channels 10-15 (9 is General MIDI's drums)

enum Kind {
    Right,
    RightOverRinging,
    SemitoneOff,
    WholeToneOff,
    OctaveOff,
    SemitoneOffOverRinging,
    OctaveOffOverRinging,
    OtherShape,
    NoiseAlone,
    Silence,
    StillRinging,
    KindCount
};
const char* const kKindNames[KindCount] = {"right shape",
                                           "right shape, last chord ringing",
                                           "one note a semitone off",
                                           "one note a whole tone off",
                                           "one note an octave off",
                                           "a semitone off, last chord ringing",
                                           "an octave off, last chord ringing",
                                           "another inversion or string set",
                                           "noise alone",
                                           "silence",
                                           "same chord ringing, none played"};
bool ShouldBeFound(int kind)
{
    return kind == Right || kind == RightOverRinging;
}
bool OneNoteOff(int kind)
{
    return kind == SemitoneOff || kind == WholeToneOff || kind == OctaveOff || kind == SemitoneOffOverRinging ||
           kind == OctaveOffOverRinging;
}
bool OverRinging(int kind)
{
    return kind == RightOverRinging || kind == SemitoneOffOverRinging || kind == OctaveOffOverRinging;
}
int StepOf(int kind)
{
    return kind == SemitoneOff || kind == SemitoneOffOverRinging ? 1 : kind == WholeToneOff ? 2 : 12;
}

using Notes = ChordListener::Notes;

// The notes of a shape, and the string each is on.
struct Chord {
    Notes notes{};
    std::array<int, 4> strings{};
};
const Chord kNothing{{-1, -1, -1, -1}, {}};

Chord Voice(ChordVoicer& voicer, int root, int flavor, int stringSet, int inversion)
{
    voicer.VoiceFlavor(root, flavor, stringSet, inversion, false);
    Chord chord;
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = voicer.NoteAt(position);
        chord.notes[static_cast<std::size_t>(position)] = PitchAt(note.string, note.fret);
        chord.strings[static_cast<std::size_t>(position)] = note.string;
    }
    return chord;
}

bool SamePitches(Notes a, Notes b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

class Renderer {
public:
    explicit Renderer(const std::string& soundFont)
    {
        config.soundFonts = {soundFont};
        config.sampleRate = kRate;
        NewEngine();
    }
    bool Ready() const { return engine != nullptr; }

    // What is heard from the last chord on: with a last chord, that chord is strummed 1-2 s before the chord
    // change, lastDb below, and rings on but for the strings the new one strikes. The strum (notes < 0 are left
    // out) comes kLeadIn after the change, then kAfter + 0.2 s more. changeAt: the chord change's sample.
    struct Rendered {
        std::vector<float> signal;
        std::size_t changeAt = 0;
    };
    Rendered Strum(const Chord& last, const Chord& chord, int program, double lastDb, int outOfTune,
                   std::mt19937& random)
    {
        NewEngine();
        std::uniform_int_distribution<int> cents(-outOfTune, outOfTune);
        // Channel volume (CC 7) is 40 log10(v / 127) dB in FluidSynth's default modulators. The last chord sounds
        // on channels of its own, so that no level changes under a note already sounding.
        const auto quieter = static_cast<unsigned>(std::lround(127 * std::pow(10.0, -lastDb / 40)));
        for (int string = 0; string < kStringCount; ++string) {
            // Pitch bend spans 2 semitones each way: 4096 per semitone; a string is out of tune for both chords.
            const int bend = 8192 + cents(random) * 4096 / 100;
            for (unsigned base : {0u, kLastChannels}) {
                const unsigned channel = base + static_cast<unsigned>(string);
                engine->Handle(0xC0u | channel | static_cast<unsigned>(program) << 8);
                engine->Handle(0xE0u | channel | static_cast<unsigned>(bend & 0x7F) << 8 |
                               static_cast<unsigned>(bend >> 7) << 16);
                engine->Handle(0xB0u | channel | 7u << 8 | (base == 0 ? 127u : quieter) << 16);
            }
        }
        Rendered rendered;
        std::vector<float>& out = rendered.signal;
        std::array<int, kStringCount> sounding{}; // per string, the channel and note sounding there (-1: none)
        sounding.fill(-1);
        const double ringing = PlayStrum(out, last, kLastChannels, sounding, random);
        std::uniform_real_distribution<double> before(1.0, 2.0);
        Render(out, before(random) - ringing - kLeadIn);
        rendered.changeAt = out.size();
        Render(out, kLeadIn);
        const double played = PlayStrum(out, chord, 0, sounding, random);
        Render(out, kAfter + 0.2 - played);
        return rendered;
    }

private:
    void Render(std::vector<float>& out, double seconds)
    {
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        std::vector<float> left(frames), right(frames);
        engine->Render(static_cast<int>(frames), left.data(), right.data(), 1);
        for (std::size_t i = 0; i < frames; ++i)
            out.push_back(0.5f * (left[i] + right[i]));
    }
    // Strums the chord low to high on the channels from base, stopping what its strings sounded; returns the
    // seconds it took.
    double PlayStrum(std::vector<float>& out, const Chord& chord, unsigned base,
                     std::array<int, kStringCount>& sounding, std::mt19937& random)
    {
        std::uniform_int_distribution<int> gap(10, 40), velocity(60, 120);
        double played = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (chord.notes[i] < 0)
                continue;
            const auto string = static_cast<std::size_t>(chord.strings[i]);
            if (sounding[string] >= 0) {
                const auto was = static_cast<unsigned>(sounding[string]);
                engine->Handle(0x80u | (was >> 8) | (was & 0xFFu) << 8);
            }
            const unsigned channel = base + static_cast<unsigned>(string);
            engine->Handle(0x90u | channel | static_cast<unsigned>(chord.notes[i]) << 8 |
                           static_cast<unsigned>(velocity(random)) << 16);
            sounding[string] = static_cast<int>(channel << 8 | static_cast<unsigned>(chord.notes[i]));
            const double wait = gap(random) / 1000.0;
            Render(out, wait);
            played += wait;
        }
        return played;
    }

    // Each case on a synthesizer of its own: one reset keeps its reverb's modulation running and its place in the
    // blocks of 64 frames it renders (a note starts at the next), and a case would sound as the cases before it
    // left it.
    void NewEngine()
    {
        std::string reason;
        engine = FluidSynthEngine::Create(config, reason);
        if (!engine)
            std::fprintf(stderr, "%s: %s\n", config.soundFonts.front().c_str(), reason.c_str());
    }

    SynthConfig config;
    std::unique_ptr<FluidSynthEngine> engine;
};

// This thread's own CPU time: the synthesizer rendering the corpus may run threads of its own.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Rms(const std::vector<float>& signal, std::size_t from)
{
    double sum = 0;
    for (std::size_t i = from; i < signal.size(); ++i)
        sum += static_cast<double>(signal[i]) * signal[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, signal.size() - from)));
}

void AddNoise(std::vector<float>& signal, double rms, std::mt19937& random)
{
    std::normal_distribution<float> noise(0.0f, static_cast<float>(rms));
    for (float& sample : signal)
        sample += noise(random);
}

struct Tally {
    int cases = 0;
    int found = 0;
    int marked = 0;         // a one-note-off strum marked with the pitch played; a right one marked at any reading
    int rawMarked = 0;      // a right one the listener itself marked at some reading (what a mark without hold shows)
    int hidden = 0;         // a one-note-off strum whose wrong pitch lies octaves above another note of the chord
    int markedTellable = 0; // of the others, those marked with the pitch played
    int wrong = 0;          // a one-note-off strum with a mark on another string or pitch
    void Add(const Tally& other)
    {
        cases += other.cases;
        found += other.found;
        marked += other.marked;
        rawMarked += other.rawMarked;
        hidden += other.hidden;
        markedTellable += other.markedTellable;
        wrong += other.wrong;
    }
};
using Tallies = std::array<std::array<Tally, KindCount>, 2>; // [held out][kind]

constexpr std::array<int, 4> kPrograms{24, 25, 26, 27}; // nylon, steel, jazz, clean electric
constexpr unsigned kSeed = 20261216;

struct Options {
    int chords = 1040;
    unsigned jobs = 2; // processes, each with its share of the chords
    std::array<bool, KindCount> kinds{};
    bool verbose = false; // names each case that missed its goal
    int only = -1;        // one chord index alone
    std::string colouring = "none";
    std::string saveTo; // a folder: each case's input as a WAV file, from the chord change to the guess time's end
    // The right shapes played twelve frets from where they are shown (up where the neck has room, else down), heard by
    // the second listener the window runs for that place; shapes with no such place are left out.
    bool twelveAway = false;
    int outOfTune = 15; // each string up to this many cents out of tune
};

// 16-bit PCM, mono, 48 kHz; a signal louder than full scale (a driven amp's output) is scaled down to fit.
void SaveWav(const std::string& path, std::vector<float> signal)
{
    float peak = 0;
    for (float sample : signal)
        peak = std::max(peak, std::abs(sample));
    if (peak > 0.9f) {
        for (float& sample : signal)
            sample *= 0.9f / peak;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return;
    }
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            std::fputc(static_cast<int>(value >> (8 * i) & 0xFF), file);
    };
    const auto data = static_cast<std::uint32_t>(signal.size() * 2);
    std::fputs("RIFF", file);
    put(36 + data, 4);
    std::fputs("WAVEfmt ", file);
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(kRate), 4);
    put(static_cast<std::uint32_t>(kRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    std::fputs("data", file);
    put(data, 4);
    for (float sample : signal)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))),
            2);
    std::fclose(file);
}

struct Worker {
    std::vector<Renderer> renderers;
    std::unique_ptr<Colouring> colouring; // none: the sound as rendered
    ShapeListener listener{kRate};
    ChordVoicer voicer;
    Tallies tally{};
    double analysedSeconds = 0, analysisCpu = 0;
};

// One chord index, every kind asked for. Each case draws from a generator of its own, so a case is the same
// whichever kinds are run and on whichever thread.
void RunChord(Worker& w, int index, const Options& options)
{
    std::uniform_int_distribution<int> pick12(0, 11), pickFlavor(0, kFlavorCount - 1), pick3(0, 2), pick4(0, 3);
    std::seed_seq chordSeed{kSeed, static_cast<unsigned>(index)};
    std::mt19937 chordRandom(chordSeed);
    const int root = pick12(chordRandom), flavor = pickFlavor(chordRandom), stringSet = pick3(chordRandom),
              inversion = pick4(chordRandom);
    const Chord target = Voice(w.voicer, root, flavor, stringSet, inversion);
    // Both halves get every soundfont and program alike.
    Renderer& renderer = w.renderers[static_cast<std::size_t>(index / 2) % w.renderers.size()];
    const int program = kPrograms[static_cast<std::size_t>(index / 4) % kPrograms.size()];
    const bool heldOut = index % 2 == 1;
    // The player's last chord: another shape anywhere on the neck.
    const Chord last =
        Voice(w.voicer, pick12(chordRandom), pickFlavor(chordRandom), pick3(chordRandom), pick4(chordRandom));

    for (int kind = Right; kind < KindCount; ++kind) {
        if (!options.kinds[static_cast<std::size_t>(kind)])
            continue;
        std::seed_seq seed{kSeed, static_cast<unsigned>(index), static_cast<unsigned>(kind) + 1};
        std::mt19937 random(seed);
        Chord played = target;
        std::size_t which = 0;
        if (OneNoteOff(kind)) {
            const int step = StepOf(kind);
            which = static_cast<std::size_t>(pick4(random));
            Notes& notes = played.notes;
            int moved = notes[which] + (random() % 2 ? step : -step);
            if (moved < 40 || moved > 88 || std::count(notes.begin(), notes.end(), moved))
                moved = notes[which] - (moved > notes[which] ? step : -step);
            notes[which] = moved;
        } else if (kind == OtherShape) {
            do {
                played = Voice(w.voicer, root, flavor, pick3(random), pick4(random));
            } while (SamePitches(played.notes, target.notes));
        } else if (kind == NoiseAlone || kind == Silence || kind == StillRinging) {
            played = kNothing;
        }
        int away = 0;
        if (options.twelveAway) {
            if (!ShouldBeFound(kind))
                continue;
            for (const int shift : {12, -12}) {
                bool onNeck = true;
                for (std::size_t p = 0; p < 4; ++p) {
                    const int fret = target.notes[p] - kOpenStringNote[static_cast<std::size_t>(target.strings[p])];
                    onNeck = onNeck && fret + shift >= 1 && fret + shift <= kLastFret;
                }
                if (onNeck && away == 0)
                    away = shift;
            }
            if (away == 0)
                continue;
            for (int& note : played.notes)
                note += away;
        }
        const Chord& before = OverRinging(kind) ? last : kind == StillRinging ? target : kNothing;
        std::uniform_real_distribution<double> quieter(3.0, 9.0);
        const double lastDb = kind == StillRinging ? 0.0 : quieter(random);

        Renderer::Rendered rendered = renderer.Strum(before, played, program, lastDb, options.outOfTune, random);
        const auto start = static_cast<std::size_t>(kLeadIn * kRate);
        // Noise 30 dB under the chord; noise alone at the level it has under a chord of middle loudness. It comes
        // with the guitar's sound, before any amplifier or microphone.
        const double level = kind == NoiseAlone ? 0.05 : Rms(rendered.signal, rendered.changeAt + start);
        if (kind != Silence)
            AddNoise(rendered.signal, level * std::pow(10.0, -30.0 / 20.0), random);
        if (w.colouring)
            w.colouring->Apply(rendered.signal);
        const std::vector<float> signal(rendered.signal.begin() + static_cast<std::ptrdiff_t>(rendered.changeAt),
                                        rendered.signal.end());

        const std::size_t deadline = start + static_cast<std::size_t>(kAfter * kRate);
        if (!options.saveTo.empty())
            SaveWav(options.saveTo + "/" + options.colouring + "-" + std::to_string(index) + "-" +
                        std::to_string(kind) + ".wav",
                    std::vector<float>(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(
                                                                            std::min(deadline, signal.size()))));

        // The window's side: the chord's outcome, fed a reading after every block, as the capture feeds it.
        ShapeListener& listener = w.listener;
        listener.Listen(target.notes, {true, true, true, true}, away);
        ChordOutcome outcome(PracticeClock{[] { return std::int64_t{0}; }, [] { return std::int64_t{0}; }});
        outcome.SetListening(true);
        outcome.Begin(ChordStart{{}, {true, true, true, true}, away, true});
        const double cpuStart = ThreadCpuSeconds();
        bool found = false, everMarked = false, rawMarked = false;
        for (std::size_t at = 0; at < signal.size() && at < deadline; at += kBlock) {
            const std::size_t count = std::min({kBlock, signal.size() - at, deadline - at});
            listener.Feed(signal.data() + at, count);
            const ChordListener::Hearing& now = listener.Now();
            outcome.Hear(HeardNow{now.heard, now.found, now.misplayed, now.audioMs, now.foundTwelveAway});
            found = found || outcome.Found();
            everMarked = everMarked || outcome.Marks() != std::array<int, 4>{};
            rawMarked = rawMarked || (!found && now.misplayed != std::array<int, 4>{});
        }
        outcome.EndGuessTime();
        everMarked = everMarked || outcome.Marks() != std::array<int, 4>{};
        w.analysisCpu += ThreadCpuSeconds() - cpuStart;
        w.analysedSeconds += static_cast<double>(std::min(deadline, signal.size())) / kRate;
        Tally& t = w.tally[heldOut][static_cast<std::size_t>(kind)];
        ++t.cases;
        t.found += found;
        bool missed = ShouldBeFound(kind) ? !found : found;
        if (OneNoteOff(kind)) {
            std::array<int, 4> right{};
            right[which] = played.notes[which];
            const bool markedRight = outcome.Marks() == right;
            const bool hidden = std::any_of(played.notes.begin(), played.notes.end(), [&](int other) {
                const int moved = played.notes[which];
                return other != moved && moved > other && (moved - other) % 12 == 0;
            });
            t.marked += markedRight;
            t.hidden += hidden;
            t.markedTellable += markedRight && !hidden;
            t.wrong += !markedRight && outcome.Marks() != std::array<int, 4>{};
            missed = missed || !markedRight;
        } else if (ShouldBeFound(kind)) {
            t.marked += everMarked;
            t.rawMarked += rawMarked;
            missed = missed || everMarked;
        }
        if (options.verbose && missed) {
            const auto& marks = outcome.Marks();
            std::fprintf(
                stderr,
                "case %d %s (%s): wanted %d %d %d %d played %d %d %d %d program %d%s found %d marks %d %d %d %d\n",
                index, heldOut ? "held out" : "tuning", kKindNames[kind], target.notes[0], target.notes[1],
                target.notes[2], target.notes[3], played.notes[0], played.notes[1], played.notes[2], played.notes[3],
                program, OverRinging(kind) ? " over a ringing chord" : "", found, marks[0], marks[1], marks[2],
                marks[3]);
        }
    }
}

bool ParseKinds(const std::string& list, std::array<bool, KindCount>& kinds)
{
    kinds.fill(false);
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const int kind = std::atoi(list.substr(from, comma - from).c_str());
        if (kind < 0 || kind >= KindCount)
            return false;
        kinds[static_cast<std::size_t>(kind)] = true;
        from = comma + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    options.kinds.fill(true);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kinds" && i + 1 < argc) {
            if (!ParseKinds(argv[++i], options.kinds)) {
                std::fprintf(stderr, "--kinds takes numbers 0-%d, comma-separated\n", KindCount - 1);
                return 2;
            }
        } else if (arg == "--jobs" && i + 1 < argc) {
            options.jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--only" && i + 1 < argc) {
            options.only = std::atoi(argv[++i]);
            options.jobs = 1;
        } else if (arg == "--colour" && i + 1 < argc) {
            options.colouring = argv[++i];
        } else if (arg == "--save" && i + 1 < argc) {
            options.saveTo = argv[++i];
        } else if (arg == "--out-of-tune" && i + 1 < argc) {
            options.outOfTune = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--twelve-away") {
            options.twelveAway = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (!arg.empty() && arg[0] != '-') {
            options.chords = std::atoi(arg.c_str());
        } else {
            std::fprintf(stderr, "usage: listen_bench [CHORDS] [--kinds 0,1,...] [--jobs N] [--colour NAME] "
                                 "[--verbose] [--only INDEX] [--save FOLDER] [--twelve-away] [--out-of-tune CENTS]\n");
            for (int kind = 0; kind < KindCount; ++kind)
                std::fprintf(stderr, "  kind %d: %s\n", kind, kKindNames[kind]);
            return 2;
        }
    }
    std::vector<std::string> soundFonts;
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (std::filesystem::is_regular_file(path))
            soundFonts.push_back(path);
    }
    // One process a share of the chords: the amp plugin keeps state of its own that two threads must not share.
    struct Share {
        Tallies tally{};
        double analysedSeconds = 0, analysisCpu = 0;
        int status = 0;
    };
    std::vector<std::pair<pid_t, int>> children; // process, and the pipe its share comes through
    for (unsigned t = 0; t < options.jobs; ++t) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            Share share;
            Worker worker;
            for (const std::string& path : soundFonts)
                worker.renderers.emplace_back(path);
            std::string reason;
            worker.colouring = MakeColouring(options.colouring, reason);
            if (soundFonts.size() < 2 || !std::all_of(worker.renderers.begin(), worker.renderers.end(),
                                                      [](const Renderer& r) { return r.Ready(); })) {
                std::fprintf(stderr, "both GM soundfonts are needed (fluid-soundfont-gm, timgm6mb-soundfont)\n");
                share.status = 1;
            } else if (!worker.colouring) {
                std::fprintf(stderr, "%s\n", reason.c_str());
                for (const auto& [name, what] : ColouringNames())
                    std::fprintf(stderr, "  %-13s %s\n", name.c_str(), what.c_str());
                share.status = 2;
            } else {
                for (int index = static_cast<int>(t); index < options.chords; index += static_cast<int>(options.jobs)) {
                    if (options.only < 0 || index == options.only)
                        RunChord(worker, index, options);
                }
                share.tally = worker.tally;
                share.analysedSeconds = worker.analysedSeconds;
                share.analysisCpu = worker.analysisCpu;
            }
            std::fflush(stdout);
            const bool sent = write(pipeEnds[1], &share, sizeof share) == static_cast<ssize_t>(sizeof share);
            _exit(sent ? 0 : 1);
        }
        close(pipeEnds[1]);
        children.emplace_back(child, pipeEnds[0]);
    }
    Tallies tally{};
    double analysedSeconds = 0, analysisCpu = 0;
    int status = 0;
    for (const auto& [child, from] : children) {
        Share share;
        std::size_t got = 0;
        while (got < sizeof share) {
            const ssize_t n = read(from, reinterpret_cast<char*>(&share) + got, sizeof share - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        close(from);
        int exited = 0;
        waitpid(child, &exited, 0);
        if (got < sizeof share || !WIFEXITED(exited) || WEXITSTATUS(exited) != 0) {
            std::fprintf(stderr, "a share of the chords did not come back\n");
            return 1;
        }
        status = std::max(status, share.status);
        for (std::size_t part = 0; part < 2; ++part)
            for (std::size_t kind = 0; kind < KindCount; ++kind)
                tally[part][kind].Add(share.tally[part][kind]);
        analysedSeconds += share.analysedSeconds;
        analysisCpu += share.analysisCpu;
    }
    if (status != 0)
        return status;

    for (int part = 1; part >= 0; --part) {
        std::printf("%s (%d chords, both soundfonts, nylon/steel/jazz/clean; colouring: %s):\n",
                    part ? "held out" : "used for tuning", (options.chords + 1 - part) / 2, options.colouring.c_str());
        for (int kind = Right; kind < KindCount; ++kind) {
            const Tally& t = tally[part][static_cast<std::size_t>(kind)];
            if (t.cases == 0)
                continue;
            std::printf("  %-34s found %5.1f %%  (%d of %d)%s", kKindNames[kind], 100.0 * t.found / t.cases, t.found,
                        t.cases,
                        ShouldBeFound(kind)                                             ? "  goal >= 95 %"
                        : kind == NoiseAlone || kind == Silence || kind == StillRinging ? "  goal 0"
                                                                                        : "  goal <= 3 %");
            if (OneNoteOff(kind))
                std::printf("; marked right %5.1f %%  goal >= 90 %% (%d on a pitch octaves above another note; of "
                            "the others %.1f %%); marked wrong %.1f %%",
                            100.0 * t.marked / t.cases, t.hidden, 100.0 * t.markedTellable / (t.cases - t.hidden),
                            100.0 * t.wrong / t.cases);
            else if (ShouldBeFound(kind))
                std::printf("; never marked %5.1f %%  goal >= 99 %% (the listener's own readings: %.1f %%)",
                            100.0 - 100.0 * t.marked / t.cases, 100.0 - 100.0 * t.rawMarked / t.cases);
            std::printf("\n");
        }
    }
    std::printf("CPU of the analysis: %.2f %% of one core while listening\n", 100.0 * analysisCpu / analysedSeconds);
    return 0;
}
