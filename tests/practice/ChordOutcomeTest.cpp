// What happened to a chord, as a run makes it happen: the session's ticks and what the listener hears or the player
// grades, in, and the marks, the counts, the record and the schedule's quality out.

#include "practice/PracticeSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One step of a chord's guess time (5 s here), at a time since the chord change.
struct Step {
    enum Kind { Hear, Grade, Lost } kind;
    std::int64_t atMs = 0;
    std::int64_t audioMs = 0; // Hear: the sound listened to since the change
    bool found = false;
    std::array<int, 4> misplayed{};
    bool knew = false; // Grade
};

Step Heard(std::int64_t at, std::int64_t audio, bool found = false)
{
    return {Step::Hear, at, audio, found, {}};
}
Step Marked(std::int64_t at, std::int64_t audio, int position, int pitch)
{
    Step step{Step::Hear, at, audio, false, {}};
    step.misplayed[static_cast<std::size_t>(position)] = pitch;
    return step;
}
// The listener has nothing new to say: the input is gone (no sound since the last step).
Step NothingCame(std::int64_t at)
{
    return {Step::Lost, at};
}
Step Graded(std::int64_t at, bool knew)
{
    return {Step::Grade, at, 0, false, {}, knew};
}

class Outcome : public ::testing::Test {
protected:
    std::int64_t nowMs = 1'700'000'000'000;
    std::int64_t steadyMs = 0;
    RandomSource random;
    PracticeChoices choices;
    std::vector<ChordRecord> ended;
    PracticeSession session{[this] { return choices; }, random,
                            PracticeClock{[this] { return nowMs + steadyMs; }, [this] { return steadyMs; }}};

    void SetUp() override
    {
        choices.roots = {0};
        choices.flavors = {0};
        choices.strings = {1};
        choices.inversions = {0};
        choices.tones = {true, true, true, true};
        choices.chordSeconds = 5;
        choices.flatPercent = 0;
        session.SetChordEndHandler([this](const ChordRecord& record) { ended.push_back(record); });
    }

    // One step, at its time since the chord's change.
    void PlayStep(const Step& step)
    {
        steadyMs = chordBegan + step.atMs;
        if (step.kind == Step::Hear) {
            HeardNow now;
            now.heard = {true, true, step.found, step.found};
            now.found = step.found;
            now.misplayed = step.misplayed;
            now.audioMs = step.audioMs;
            session.Outcome().Hear(now);
        } else if (step.kind == Step::Grade) {
            session.Outcome().Grade(step.knew);
        }
        // The counts a window could show at this moment: never a find more than the chords listened to.
        EXPECT_LE(session.Outcome().ChordsFound(), session.Outcome().ChordsListened());
    }

    void StartRun()
    {
        chordBegan = steadyMs;
        session.Start();
    }

    // Plays the chord on show from its change to the next: the steps, then ticks through the guess time and hints.
    void PlayChord(const std::vector<Step>& steps)
    {
        for (const Step& step : steps)
            PlayStep(step);
        steadyMs = chordBegan + 5000;
        while (session.Tick().event != PracticeEvent::NewChord)
            steadyMs += 1000;
        chordBegan = steadyMs;
    }

    std::int64_t chordBegan = 0;
};

TEST_F(Outcome, EachWayAGuessTimeEnds)
{
    const struct {
        const char* name;
        bool listening;
        std::vector<Step> steps;
        ChordResult result;
        std::int64_t findMs;
        int found, listened;
        std::optional<int> quality;
    } cases[] = {
        {"listened and found early",
         true,
         {Heard(100, 100), Heard(1200, 1200, true)},
         ChordResult::Found,
         1200,
         1,
         1,
         5},
        {"listened and found late",
         true,
         {Heard(100, 100), Heard(4500, 4500, true)},
         ChordResult::Found,
         4500,
         1,
         1,
         3},
        {"listened, not found", true, {Heard(100, 100), Heard(4900, 4900)}, ChordResult::NotFound, -1, 0, 1, 1},
        {"the input lost for the whole guess time",
         true,
         {NothingCame(100), NothingCame(4900)},
         ChordResult::Ungraded,
         -1,
         0,
         0,
         std::nullopt},
        {"the input back in the middle, then found",
         true,
         {NothingCame(100), Heard(2500, 50), Heard(3000, 550, true)},
         ChordResult::Found,
         3000,
         1,
         1,
         4},
        // "Knew it" carries the moment it was pressed: early in the guess time as a quick find, after it as late.
        {"graded: knew it", false, {Graded(800, true)}, ChordResult::Knew, 800, 0, 0, 5},
        {"graded: knew it after the guess time", false, {Graded(6000, true)}, ChordResult::Knew, 6000, 0, 0, 3},
        {"graded: knew it twice", false, {Graded(800, true), Graded(2000, true)}, ChordResult::Knew, 800, 0, 0, 5},
        {"graded: missed it, after a first word",
         false,
         {Graded(800, true), Graded(900, false)},
         ChordResult::Missed,
         -1,
         0,
         0,
         1},
        {"not graded", false, {}, ChordResult::Ungraded, -1, 0, 0, std::nullopt},
        // The player overrules the ear: the grade is the result; the find time and the count of finds stay the
        // ear's.
        {"listened, not found, graded: knew it",
         true,
         {Heard(100, 100), Graded(4000, true), Heard(4900, 4900)},
         ChordResult::Knew,
         4000,
         0,
         1,
         3},
        {"found by ear, graded: missed it",
         true,
         {Heard(2500, 50), Heard(3000, 550, true), Graded(3500, false)},
         ChordResult::Missed,
         3000,
         1,
         1,
         1},
        {"graded before the ear found it",
         true,
         {Graded(800, false), Heard(3000, 550, true)},
         ChordResult::Missed,
         3000,
         1,
         1,
         1},
        {"listening with no sound, graded",
         true,
         {NothingCame(100), Graded(800, true)},
         ChordResult::Knew,
         800,
         0,
         0,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        session.Clear();
        session.Outcome().SetListening(c.listening);
        StartRun();
        PlayChord(c.steps);
        ASSERT_EQ(ended.size(), 1u);
        const ChordRecord& record = ended[0];
        EXPECT_EQ(record.result, c.result);
        EXPECT_EQ(record.findMs, c.findMs);
        EXPECT_EQ(record.root, "C");
        EXPECT_EQ(record.stringSet, 1);
        EXPECT_EQ(record.guessSeconds, 5);
        EXPECT_EQ(session.Outcome().ChordsFound(), c.found);
        EXPECT_EQ(session.Outcome().ChordsListened(), c.listened);
        EXPECT_EQ(ChordOutcome::ScheduleQuality(record), c.quality);
        session.Stop();
    }
}

// A chord moved on from (the pedal, the next chord) before anything was played is no chord not found; one played
// and moved on from is.
TEST_F(Outcome, AChordSkippedBeforeAnyStrumIsUngraded)
{
    session.Outcome().SetListening(true);
    StartRun();
    HeardNow quiet;
    quiet.audioMs = 800; // the room, heard through the input
    session.Outcome().Hear(quiet);
    EXPECT_EQ(session.Outcome().ChordsListened(), 1) << "the readout counts it while it is on show";
    session.NextChordNow();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].result, ChordResult::Ungraded);
    EXPECT_EQ(ChordOutcome::ScheduleQuality(ended[0]), std::nullopt) << "the schedule learns nothing of it";
    EXPECT_EQ(session.Outcome().ChordsListened(), 0);

    HeardNow played = quiet;
    played.heard = {true, false, false, false};
    session.Outcome().Hear(played);
    session.NextChordNow();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].result, ChordResult::NotFound);
    EXPECT_EQ(session.Outcome().ChordsListened(), 1);
    session.Stop();
}

// Dashed rings say "not heard" only where something was listened to.
TEST_F(Outcome, NotesMissingOnlyWhenTheGuessTimeWasListenedTo)
{
    session.Outcome().SetListening(true);
    session.Start();
    HeardNow now;
    now.heard = {true, false, true, false};
    now.audioMs = 300;
    session.Outcome().Hear(now);
    EXPECT_EQ(session.Outcome().Missing(), (std::array<bool, 4>{})) << "not before the guess time ends";
    for (int tick = 0; tick < 6; ++tick)
        session.Tick();
    EXPECT_EQ(session.Outcome().Missing(), (std::array<bool, 4>{false, true, false, true}));

    session.Stop();
    session.Start(); // the input lost: nothing came
    for (int tick = 0; tick < 6; ++tick)
        session.Tick();
    EXPECT_EQ(session.Outcome().Missing(), (std::array<bool, 4>{}));
    EXPECT_EQ(session.Outcome().Result(), ChordResult::Ungraded);
}

// A wrong pitch shows once it holds; one the find clears within the hold never shows at any moment.
TEST_F(Outcome, AMarkShowsOnlyOnceItHolds)
{
    session.Outcome().SetListening(true);
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::array<int, 4> shownAtTheEnd;
        bool everShownBeforeTheEnd;
    } cases[] = {
        {"a flash on a right strum",
         {Marked(400, 400, 1, 54), Marked(650, 650, 1, 54), Heard(800, 800, true)},
         {},
         false},
        {"a slip that holds",
         {Marked(400, 400, 1, 54), Marked(800, 800, 1, 54), Marked(1000, 1000, 1, 54)},
         {0, 54, 0, 0},
         true},
        {"a slip that held a quarter second at the end",
         {Marked(4600, 4600, 2, 61), Marked(4900, 4900, 2, 61)},
         {0, 0, 61, 0},
         false},
        {"a flicker at the very end", {Marked(4850, 4850, 2, 61)}, {}, false},
        {"a pitch that changes starts its hold again",
         {Marked(400, 400, 1, 54), Marked(700, 700, 1, 53), Marked(1000, 1000, 1, 53)},
         {0, 53, 0, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        bool shown = false;
        for (const Step& step : c.steps) {
            PlayStep(step);
            shown = shown || session.Outcome().Marks() != std::array<int, 4>{};
        }
        EXPECT_EQ(shown, c.everShownBeforeTheEnd);
        for (int tick = 0; tick < 6; ++tick)
            session.Tick();
        EXPECT_EQ(session.Outcome().Marks(), c.shownAtTheEnd);
        session.Stop();
    }
}

// A foot switch's press brings the next chord; held, it stops the run, and the chord it brought was never there.
TEST_F(Outcome, AHoldToStopLeavesNoExtraChord)
{
    session.Outcome().SetListening(true);
    session.Start();
    HeardNow now;
    now.audioMs = 200;
    now.heard = {true, false, false, false}; // played, and not found
    session.Outcome().Hear(now);
    session.NextChordNow(); // the press
    session.Outcome().Hear(now);
    session.Stop(true); // held
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].result, ChordResult::NotFound);
    EXPECT_EQ(session.Outcome().ChordsListened(), 1);
    EXPECT_EQ(session.ChordsPracticed(), 1);
}

} // namespace
