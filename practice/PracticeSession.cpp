#include "practice/PracticeSession.h"

#include "theory/ChordFlavor.h"
#include "theory/NoteName.h"

#include <algorithm>
#include <utility>

PracticeSession::PracticeSession(ChoicesReader reader, RandomSource& randomSource, PracticeClock clock)
    : readChoices(std::move(reader))
    , outcome(std::move(clock))
    , random(randomSource)
{
    ClearHintSlots(hintSlots);
}

bool SelectionsHaveAPlace(const PracticeChoices& choices)
{
    ChordVoicer voicer;
    for (const int stringSet : choices.strings.empty() ? std::vector<int>{0} : choices.strings)
        for (const int root : choices.roots.empty() ? std::vector<int>{0} : choices.roots)
            for (const int flavor : choices.flavors.empty() ? std::vector<int>{0} : choices.flavors)
                for (const int inversion : choices.inversions.empty() ? std::vector<int>{0} : choices.inversions) {
                    voicer.VoiceFlavor(root, flavor, stringSet, inversion, false);
                    if (ShiftInRegion(voicer.Notes(), choices.region))
                        return true;
                }
    return false;
}

bool PracticeSession::ToneTicked(int tone) const
{
    return tone >= 0 && tone < 4 && choices.tones[static_cast<std::size_t>(tone)];
}

// An empty list counts as its first row, which the window shows selected, so every draw has a row and every
// chord a tone to hint.
void PracticeSession::ReadChoices()
{
    choices = readChoices();
    for (std::vector<int>* rows : {&choices.strings, &choices.roots, &choices.flavors, &choices.inversions}) {
        if (rows->empty())
            rows->push_back(0);
    }
    if (std::none_of(choices.tones.begin(), choices.tones.end(), [](bool ticked) { return ticked; }))
        choices.tones[0] = true;
}

// What Start and every chord change share: the choices in force now, empty slots, the timeline armed for the
// ticked tones, and the next chord drawn.
void PracticeSession::BeginChord()
{
    ReadChoices();
    ArmChord();
    ChooseNextChord();
    BeginOutcome();
}

// The chord from its start: no hint on show, the timeline at its first tick.
void PracticeSession::ArmChord()
{
    ClearHintSlots(hintSlots);
    const auto toneCount = static_cast<int>(std::count(choices.tones.begin(), choices.tones.end(), true));
    const PracticeTimeline::Pace pace =
        PracticeTimeline::FitInBeats(choices.chordSeconds, choices.hintSeconds, toneCount, choices.beatsPerChord);
    timeline.Arm(pace.showTicks, pace.hintTicks, PracticeTimeline::kTailTicks, toneCount, pace.hintsPerStep);
    hintsPerStep = pace.hintsPerStep;
    timeline.FixLength(choices.beatsPerChord);
    timeline.Restart();
    hintCursor = choices.reverseHints ? 4 : -1;
}

void PracticeSession::BeginOutcome()
{
    ChordStart start;
    PitchClassName(root, useFlats, start.shape.root);
    start.shape.flavor = flavor;
    start.shape.stringSet = stringSet;
    start.shape.inversion = inversion;
    start.shape.previousRoot = previous.root.data();
    start.shape.previousFlavor = previous.root[0] ? previous.flavor : -1;
    start.shape.previousInversion = previous.root[0] ? previous.inversion : -1;
    start.shape.guessSeconds = choices.chordSeconds;
    start.shape.hintSeconds = choices.hintSeconds;
    for (int position = 0; position < 4; ++position)
        start.wanted[static_cast<std::size_t>(position)] = ToneTicked(voicer.NoteAt(position).tone);
    // The same shape twelve frets away: up when the neck has room, else down.
    for (const int away : {12, -12}) {
        if (choices.twelveFretsAlike && LiesIn(voicer.Notes(), away, FretRegion{})) {
            start.twelveAway = away;
            start.twelveAwayInRegion = LiesIn(voicer.Notes(), away, choices.region);
            break;
        }
    }
    outcome.Begin(start);
    PitchClassName(root, useFlats, lastBegun.root);
    lastBegun.flavor = flavor;
    lastBegun.inversion = inversion;
}

// The one place a chord ends: the record and the schedule hear of it before the next chord is drawn.
void PracticeSession::EndChord()
{
    if (const std::optional<ChordRecord> record = outcome.End(); record && onChordEnd)
        onChordEnd(*record);
}

void PracticeSession::Start()
{
    lastBegun = {};
    stopwatch.Start();
    BeginChord();
}

void PracticeSession::Stop(bool withdrawChord)
{
    if (withdrawChord)
        outcome.Withdraw();
    EndChord();
    timeline.Halt();
    stopwatch.Stop();
    legendFamily = SeventhFamily;
}

void PracticeSession::Clear()
{
    chordsPracticed = 0;
    outcome.ClearCounts();
    stopwatch.Reset();
}

// Five draws, in this order: the bass string, the root, the flavor, sharps or flats, the inversion; drawn again
// while the shape has no place in the region (the whole neck, unless chosen, has a place for every shape).
void PracticeSession::ChooseNextChord()
{
    const std::optional<PlacedChoice> led = nextInProgression ? nextInProgression() : std::nullopt;
    // A progression's chord is a change from the one before it in the run; a drawn one is no change.
    previous = led ? lastBegun : ShownChord{};
    const std::optional<ShapeChoice> picked = led ? led->shape : pickShape ? pickShape(choices) : std::nullopt;
    std::optional<int> shift;
    if (picked) {
        const ShapeChoice& shape = *picked;
        stringSet = shape.stringSet;
        root = shape.root;
        flavor = shape.flavor;
        useFlats = led ? led->useFlats : random.Next() % 100 < choices.flatPercent;
        inversion = shape.inversion;
        voicer.VoiceFlavor(root, flavor, stringSet, inversion, useFlats);
        shift = led ? led->shift : ShiftInRegion(voicer.Notes(), choices.region);
    } else {
        for (int draw = 0; draw < kRegionDraws && !shift; ++draw) {
            stringSet = PickRow(choices.strings, random);
            root = PickRow(choices.roots, random);
            flavor = PickRow(choices.flavors, random);
            useFlats = random.Next() % 100 < choices.flatPercent;
            inversion = PickRow(choices.inversions, random);
            voicer.VoiceFlavor(root, flavor, stringSet, inversion, useFlats);
            shift = ShiftInRegion(voicer.Notes(), choices.region);
        }
    }
    legendFamily = FamilyOfFlavor(flavor);
    // A shape with no place in the region (none of the selections has one) is shown at its chart frets.
    voicer.Shift(shift.value_or(0));
    ChordSymbol(root, flavor, useFlats, chordTitle);

    // The tone of the first hint: the lowest ticked note, or the highest with reverse hints.
    const int position = NextTickedPosition(choices.reverseHints ? 3 : 0);
    firstHintTone = position >= 0 ? voicer.NoteAt(position).tone : -1;
}

PracticeTick PracticeSession::Tick()
{
    TickWatch();
    return Step();
}

PracticeTick PracticeSession::Step()
{
    switch (timeline.Step()) {
    case PracticeTimeline::Reveal:
        outcome.EndGuessTime(); // the program's own notes start: nothing more is listened for
        return RevealHints(hintsPerStep);
    case PracticeTimeline::Play:
        return PlayWholeChord();
    case PracticeTimeline::NextChord:
        return ChangeChord();
    default:
        return {};
    }
}

PracticeTick PracticeSession::NextChordNow()
{
    if (!Running())
        return {};
    return ChangeChord();
}

// What the chord's first showing heard or was graded goes with it: the chord is one chord, counted and recorded
// once, as its last showing went.
PracticeTick PracticeSession::Again()
{
    if (!Running() || !outcome.OnShow())
        return {};
    outcome.Withdraw();
    ArmChord();
    BeginOutcome();
    return {PracticeEvent::NewChord, {}};
}

PracticeTick PracticeSession::ChangeChord()
{
    EndChord();
    chordTitle.clear();
    stringSet = -1;
    firstHintTone = -1;
    ++chordsPracticed;
    BeginChord();
    return {PracticeEvent::NewChord, {}};
}

void PracticeSession::MoveOnAfter(int ticks)
{
    if (!Running())
        return;
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = voicer.NoteAt(position);
        if (ToneTicked(note.tone))
            SetHintSlot(hintSlots, position, note.string, note.fret, note.tone, note.name);
    }
    outcome.EndGuessTime();
    timeline.EndChordAfter(ticks);
}

// From `from` on, in the hints' direction, the first voicing position whose tone is ticked; -1 past the last
// position.
int PracticeSession::NextTickedPosition(int from) const
{
    const int direction = choices.reverseHints ? -1 : 1;
    for (int position = from; position >= 0 && position <= 3; position += direction) {
        if (ToneTicked(voicer.NoteAt(position).tone))
            return position;
    }
    return -1;
}

PracticeTick PracticeSession::RevealHints(int count)
{
    PracticeTick tick{PracticeEvent::Reveal, {}};
    for (int hint = 0; hint < count; ++hint) {
        const int position = NextTickedPosition(hintCursor + (choices.reverseHints ? -1 : 1));
        if (position < 0)
            break;
        hintCursor = position;
        const VoicingNote& note = voicer.NoteAt(position);
        SetHintSlot(hintSlots, position, note.string, note.fret, note.tone, note.name);
        tick.notes.Add(note);
    }
    return tick;
}

// Every ticked tone, in tone order.
PracticeTick PracticeSession::PlayWholeChord() const
{
    PracticeTick tick{PracticeEvent::Play, {}};
    for (int tone = 0; tone < 4; ++tone) {
        const VoicingNote* note = ToneTicked(tone) ? voicer.FindTone(tone) : nullptr;
        if (note)
            tick.notes.Add(*note);
    }
    return tick;
}
