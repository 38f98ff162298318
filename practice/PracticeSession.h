#pragma once

#include "practice/ChordOutcome.h"
#include "practice/HintSlot.h"
#include "practice/PracticeTimeline.h"
#include "practice/RandomSource.h"
#include "practice/Stopwatch.h"
#include "theory/ChordFamily.h"
#include "theory/ChordVoicer.h"
#include "theory/NearestShape.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the player has chosen in the window, read afresh for every chord so that a change applies to the next one.
struct PracticeChoices {
    // Selected rows, ascending. An empty list counts as its first row, as the window shows it.
    std::vector<int> strings;    // string sets 0..6 (kStringSets)
    std::vector<int> roots;      // pitch classes 0..11
    std::vector<int> flavors;    // rows of the flavor table
    std::vector<int> inversions; // 0..3
    std::array<bool, 4> tones{}; // ticked chord tones by tone index; none ticked counts as the first
    int flatPercent = 80;        // the chance, in percent, that a root is spelled with flats
    bool reverseHints = false;   // reveal from the top string down
    int chordSeconds = 1;        // ticks before the first hint
    int hintSeconds = 1;         // ticks between hints
    FretRegion region;           // where on the neck each shape is shown
    // In time: a tick is a beat, and each chord lasts this many of them; 0 for the one-second timeline.
    int beatsPerChord = 0;
    // The same shape twelve frets away is the same shape: listened for too, found there when the region holds it,
    // a slip of the whole chord when it does not. Off, as the drill always was, it is a wrong shape.
    bool twelveFretsAlike = false;
};

// Whether any shape the selections make has a place in their region.
bool SelectionsHaveAPlace(const PracticeChoices& choices);

// What a tick asks of the window.
enum class PracticeEvent {
    None,
    NewChord, // a new chord is on show: repaint, silence what sounds
    Reveal,   // a hint is revealed (when notes holds it): repaint, sound it
    Play,     // the whole chord sounds
};

// The notes to sound on a tick, in the order they sound.
struct NotesToPlay {
    std::array<VoicingNote, 4> notes{};
    int count = 0;

    const VoicingNote* begin() const { return notes.data(); }
    const VoicingNote* end() const { return notes.data() + count; }
    void Add(const VoicingNote& note) { notes[static_cast<std::size_t>(count++)] = note; }
};

// One shape to practise: its bass string, root's pitch class, flavor row and inversion.
struct ShapeChoice {
    int stringSet = 0;
    int root = 0;
    int flavor = 0;
    int inversion = 0;
    bool operator==(const ShapeChoice&) const = default;
};

// A chord where a progression puts it: the shape, spelled as its key spells it, so many frets from the chart's.
struct PlacedChoice {
    ShapeChoice shape;
    bool useFlats = false;
    int shift = 0;
};

struct PracticeTick {
    PracticeEvent event = PracticeEvent::None;
    NotesToPlay notes;
};

// One practice run: draws each chord from the player's choices, voices it, and steps the one-second timeline that
// reveals its hints, plays it whole and moves on. Keeps the count of chords practised and the stopwatch. Knows
// nothing of windows or sound; the caller maps what each tick says to its display and its player.
class PracticeSession {
public:
    using ChoicesReader = std::function<PracticeChoices()>;
    // Picks each chord's shape instead of the four draws of the session's own (which it may leave to them by
    // returning nothing); sharps or flats are still drawn.
    using ShapePicker = std::function<std::optional<ShapeChoice>(const PracticeChoices&)>;
    // The next chord of a progression, in place of any draw; nothing ends the progression's turn.
    using ProgressionSource = std::function<std::optional<PlacedChoice>()>;
    // Told of every chord that ended, once, before the next is drawn: what the record keeps.
    using ChordEndHandler = std::function<void(const ChordRecord&)>;

    // The reader is asked for the choices at Start and at every chord change; draws come from random.
    PracticeSession(ChoicesReader readChoices, RandomSource& random, PracticeClock clock = PracticeClock::System());

    // Starts a run with a new chord; the stopwatch runs.
    void Start();
    // Halts the run and the stopwatch; the chord stays on show and the legend goes back to sevenths. The chord
    // on show ends with the run, or, withdrawn, leaves no trace (a press that brought it became a hold to stop).
    void Stop(bool withdrawChord = false);
    // Zeroes the counts and the stopwatch.
    void Clear();
    // From the next chord on; an empty picker restores the session's own draws.
    void SetShapePicker(ShapePicker picker) { pickShape = std::move(picker); }
    // From the next chord on, the progression's chords before the picker's and the draws; empty: the draws again.
    void SetProgression(ProgressionSource source) { nextInProgression = std::move(source); }
    void SetChordEndHandler(ChordEndHandler handler) { onChordEnd = std::move(handler); }
    // One second of the run; also when no run is going (then nothing happens but the stopwatch's rule).
    PracticeTick Tick();
    // In time, the two apart: a beat steps the run, a second the stopwatch.
    PracticeTick Step();
    void TickWatch() { stopwatch.Tick(); }
    // The player found the chord (heard by ear): every ticked note is revealed at once, and the ticks-th tick
    // from now brings the next chord.
    void MoveOnAfter(int ticks);
    // The player asks for the next chord: it comes now, and the one on show counts as practised.
    PracticeTick NextChordNow();
    // The player asks for the chord on show again: the same shape, spelled the same, from its start, hints and
    // all; counted once, and recorded once, when it ends.
    PracticeTick Again();

    bool Running() const { return timeline.GetState() != PracticeTimeline::Idle; }
    // The chord is on show and no hint has come yet: the time to find it unaided.
    bool InGuessTime() const { return timeline.GetState() == PracticeTimeline::Showing; }
    // In the guess time: the ticks until the first hint ends it.
    int TicksLeftToGuess() const { return InGuessTime() ? timeline.StepsToFirstHint() : 0; }

    // The chord on show. Texts are empty between chords; the string set is -1 then.
    const std::string& ChordTitle() const { return chordTitle; }
    int StringSet() const { return stringSet; }
    // The shape on show: its root's pitch class, flavor row and inversion.
    int Root() const { return root; }
    int Flavor() const { return flavor; }
    int Inversion() const { return inversion; }
    // The tone the first hint reveals, -1 when none.
    int FirstHintTone() const { return firstHintTone; }
    bool ReverseHints() const { return choices.reverseHints; }
    ChordFamily LegendFamily() const { return legendFamily; }
    const ChordVoicer& Voicer() const { return voicer; }
    // The chord on show is spelled with flats.
    bool UsesFlats() const { return useFlats; }
    bool ToneTicked(int tone) const;
    const HintSlots& Hints() const { return hintSlots; }

    int ChordsPracticed() const { return chordsPracticed; }
    const Stopwatch& Watch() const { return stopwatch; }
    const PracticeTimeline& Timeline() const { return timeline; }
    // What is happening to the chord on show, and the run's finds; the window feeds it what it hears and grades.
    ChordOutcome& Outcome() { return outcome; }
    const ChordOutcome& Outcome() const { return outcome; }

private:
    // Draws of a shape before giving up on the region: enough to find one in a few among all the selections make.
    static constexpr int kRegionDraws = 200;
    void EndChord();
    void ReadChoices();
    void BeginChord();
    void ArmChord();
    void BeginOutcome();
    void ChooseNextChord();
    PracticeTick ChangeChord();
    int NextTickedPosition(int from) const;
    PracticeTick RevealHints(int count);
    PracticeTick PlayWholeChord() const;

    ChoicesReader readChoices;
    // A chord begun in this run, by its spelled root (empty for none), flavor and inversion.
    struct ShownChord {
        NoteName root{};
        int flavor = 0;
        int inversion = 0;
    };
    ShownChord lastBegun; // the chord on show, or the last
    ShownChord previous;  // the change's chord before the one on show
    ShapePicker pickShape;
    ProgressionSource nextInProgression;
    ChordEndHandler onChordEnd;
    ChordOutcome outcome;
    RandomSource& random;
    PracticeChoices choices;
    PracticeTimeline timeline;
    Stopwatch stopwatch;
    ChordVoicer voicer;
    HintSlots hintSlots{};
    std::string chordTitle;
    int stringSet = -1;
    int firstHintTone = -1;
    bool useFlats = false;
    int root = 0;
    int flavor = 0;
    int inversion = 0;
    ChordFamily legendFamily = SeventhFamily;
    int hintCursor = -1;
    int hintsPerStep = 1; // in time, with more hints than beats to reveal them on
    int chordsPracticed = 0;
};
