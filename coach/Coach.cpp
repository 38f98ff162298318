#include "coach/Coach.h"

#include "practice/FocusShapes.h"

#include <algorithm>
#include <tuple>

namespace {

// How long a found chord's dots stay on show before the next chord, in ticks.
constexpr int kFoundShownTicks = 2;

} // namespace

Coach::Coach(ListsReader lists, RandomSource& randomSource, RunVoice& runVoice, BeatSource& beatSource,
             ToRunThread onRunThread, PracticeClock practiceClock)
    : readLists(std::move(lists))
    , random(randomSource)
    , voice(runVoice)
    , beats(beatSource)
    , toRunThread(std::move(onRunThread))
    , clock(practiceClock)
    , session([this] { return ReadChoices(); }, randomSource, practiceClock)
{
    session.SetChordEndHandler([this](const ChordRecord& ended) { OnChordEnded(ended); });
}

Coach::~Coach()
{
    beats.Stop();
}

int Coach::BeatMs() const
{
    return 60000 / std::max(1, inTime.bpm);
}

// The lists' first selected rows lead a progression: one string set at a time, the first chord's inversion.
ProgressionChoices Coach::OnTheLists(const ProgressionChoices& choices) const
{
    const PracticeChoices lists = readLists();
    ProgressionChoices led = choices;
    led.stringSet = lists.strings.empty() ? 0 : lists.strings.front();
    led.firstInversion = lists.inversions.empty() ? 0 : lists.inversions.front();
    return led;
}

PracticeChoices Coach::ReadChoices() const
{
    PracticeChoices choices = readLists();
    choices.region = progression.region;
    choices.beatsPerChord = inTime.on ? inTime.beatsPerChord : 0;
    // Within a region or along a progression, a shape twelve frets away is the same shape.
    choices.twelveFretsAlike = follow || progression.region != FretRegion{};
    return choices;
}

void Coach::Tell(RunEvent event)
{
    for (const Listener& listener : listeners)
        listener(event);
}

// The drum kit loads once the click is chosen and the device opens, not on the count-in's first beat, which would
// come late.
void Coach::SetInTime(const InTimeChoice& choice)
{
    inTime = choice;
    VoiceOpened();
}

void Coach::VoiceOpened()
{
    if (inTime.on && inTime.click)
        voice.PrepareClick();
}

void Coach::SetProgression(bool followIt, const ProgressionChoices& choices)
{
    follow = followIt;
    progression = choices;
}

RunVerdict Coach::Judge(bool followIt, const ProgressionChoices& choices) const
{
    RunVerdict verdict;
    if (followIt) {
        ProgressionRun trial;
        std::string refused;
        if (trial.Prepare(OnTheLists(choices), refused))
            verdict.leftOut = trial.LeftOut();
        else
            verdict.refused = refused;
        return verdict;
    }
    PracticeChoices drawn = ReadChoices();
    drawn.region = choices.region;
    if (!SelectionsHaveAPlace(drawn)) {
        verdict.refused = "No shape of the selections lies within frets " + std::to_string(drawn.region.from) +
                          " to " + std::to_string(drawn.region.to) + ".";
    }
    return verdict;
}

bool Coach::PrepareProgression(std::string& refused)
{
    if (!follow) {
        session.SetProgression(nullptr);
        return true;
    }
    if (!progressionRun.Prepare(OnTheLists(progression), refused)) {
        session.SetProgression(nullptr);
        return false;
    }
    session.SetProgression([this] { return std::optional<PlacedChoice>(progressionRun.Next(random)); });
    return true;
}

void Coach::SetListening(bool on)
{
    session.Outcome().SetListening(on);
}

// The schedule starts from the record, read by the caller; until it is in, chords are drawn as without it.
void Coach::SetFocus(bool on)
{
    if (on)
        focus.TurnOn();
    else
        focus.TurnOff();
    session.SetShapePicker(nullptr);
    if (on) {
        session.SetShapePicker([this](const PracticeChoices& choices) -> std::optional<ShapeChoice> {
            if (!focus.Shapes())
                return std::nullopt;
            const double now = static_cast<double>(clock.wallMs()) / 1000;
            return focus.Shapes()->Next(choices, now, static_cast<double>(random.Next() % 1000000) / 1e6);
        });
    }
}

void Coach::FocusRead(std::unique_ptr<FocusShapes> shapes, std::vector<std::int64_t> recentlyShown)
{
    focus.Read(std::move(shapes), std::move(recentlyShown));
}

void Coach::OnChordEnded(const ChordRecord& ended)
{
    // Focusing in a progression, a change missed is played again at once, before the progression goes on.
    if (focus.On() && follow && FocusSchedule::DrillsAgain(ended))
        progressionRun.RepeatChange();
    focus.ChordEnded(ended);
    if (record)
        record(ended);
}

bool Coach::Start(std::string& refused)
{
    // The lists may have changed since the progression was chosen: led again on them, or refused before the run.
    if (!PrepareProgression(refused))
        return false;
    session.Start();
    if (inTime.on)
        StartBeats();
    Tell(RunEvent::Started);
    Tell(RunEvent::ChordShown);
    return true;
}

void Coach::Stop(bool withdrawChord)
{
    beats.Stop();
    beatGrid.Stop();
    session.Stop(withdrawChord);
    voice.SilenceAll();
    voice.EndClicks();
    Tell(RunEvent::Stopped);
}

// A bar of four counted in, then a step of the run on every beat. The click is sounded on the beats' own thread, so
// that a busy window never moves it; the step waits for the run's thread.
void Coach::StartBeats()
{
    beatGrid.Start(inTime.beatsPerChord);
    const bool click = inTime.click;
    const int loud = inTime.clickVolume;
    beats.Start(inTime.bpm, [this, click, loud](std::int64_t beat) {
        const bool accent = beatGrid.Click(beat);
        if (click)
            voice.Click(accent, accent ? loud : loud * 3 / 4);
        if (BeatGrid::StepsTheRun(beat))
            toRunThread([this, beat] { OnBeat(beat); });
    });
}

void Coach::OnBeat(std::int64_t beat)
{
    if (!beats.Running() || !session.Running())
        return;
    const BeatGrid::Beat does = beatGrid.OnBeat(beat);
    if (does.does == BeatGrid::Does::Step)
        Show(session.Step());
    else if (does.does == BeatGrid::Does::Again)
        BringAgain();
    else if (does.does == BeatGrid::Does::NextChord)
        BringNextChord(does.byPedal);
}

void Coach::Second()
{
    if (beats.Running())
        session.TickWatch();
    else
        Show(session.Tick());
}

void Coach::NextChord(bool byPedal)
{
    if (session.Running() && !beatGrid.Ask(BeatGrid::Does::NextChord, byPedal))
        BringNextChord(byPedal);
}

void Coach::Again()
{
    if (!session.Running() || !beatGrid.Ask(BeatGrid::Does::Again, false))
        BringAgain();
}

void Coach::BringAgain()
{
    Tell(RunEvent::ChordAgain);
    Show(session.Again());
}

void Coach::BringNextChord(bool byPedal)
{
    Show(session.NextChordNow());
    pressBroughtChord = byPedal;
}

void Coach::Grade(bool knew)
{
    if (!Grading())
        return;
    session.Outcome().Grade(knew);
    Tell(RunEvent::Changed);
}

bool Coach::Hear(const HeardNow& now)
{
    if (!Listening())
        return false;
    ChordOutcome& outcome = session.Outcome();
    const auto shown = [&outcome] {
        return std::tuple(outcome.Heard(), outcome.Marks(), outcome.ChordsListened(), outcome.PlayedTwelveAway());
    };
    const auto before = shown();
    if (outcome.Hear(now)) {
        // Hands-free: the player sees the shape confirmed, and the next chord comes without waiting out the hints.
        if (nextWhenFound)
            session.MoveOnAfter(kFoundShownTicks);
    } else if (before == shown()) {
        return false;
    }
    Tell(RunEvent::Changed);
    return true;
}

// What a step of the run says, on the screen and in sound.
void Coach::Show(const PracticeTick& tick)
{
    if (tick.event == PracticeEvent::NewChord)
        voice.SilenceAll();
    for (const VoicingNote& note : tick.notes)
        voice.PlayNote(note);
    if (tick.event == PracticeEvent::NewChord)
        Tell(RunEvent::ChordShown);
    else if (tick.event == PracticeEvent::Reveal)
        Tell(RunEvent::GuessOver);
}

bool Coach::Overruled() const
{
    return Listening() && session.Outcome().OnShow() && session.Outcome().Graded();
}

// Listening, the count of finds; keeping grades, the grade keys in its place unless the ear decides.
RunReadouts Coach::Readouts() const
{
    RunReadouts readouts;
    const ChordOutcome& outcome = session.Outcome();
    readouts.count = session.ChordsPracticed();
    readouts.showsGrade = Grading() && (!Listening() || Overruled());
    readouts.showsFound = Listening() && !readouts.showsGrade;
    readouts.found = FoundByEarWords(outcome.ChordsFound(), outcome.ChordsListened());
    const std::string graded = GradeWords(outcome.OnShow() ? outcome.Result() : ChordResult::Ungraded);
    readouts.grade = graded.empty() ? "F7: Knew It   F8: Missed It" : graded;
    return readouts;
}
