// The run's rules where the session, the beats, the ear, the grades and the record meet, driven without a window or
// a real clock: the test brings each second and each beat, and reads what the voice was asked to sound.

#include "coach/Coach.h"

#include "practice/FocusShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FakeVoice : RunVoice {
    std::vector<VoicingNote> notes;
    std::vector<int> clicks; // 1 accented, 0 not
    std::vector<int> velocities;
    int silenced = 0;
    int clicksEnded = 0;
    int prepared = 0;
    void PlayNote(const VoicingNote& note) override { notes.push_back(note); }
    void SilenceAll() override { ++silenced; }
    void PrepareClick() override { ++prepared; }
    void Click(bool accent, int velocity) override
    {
        clicks.push_back(accent ? 1 : 0);
        velocities.push_back(velocity);
    }
    void EndClicks() override { ++clicksEnded; }
};

// Beats brought by the test, on its own thread; the run's thread is the test's too.
struct HandBeats : BeatSource {
    OnBeat onBeat;
    std::int64_t next = 0;
    bool running = false;
    int bpm = 0;
    void Start(int tempo, OnBeat beat) override
    {
        bpm = tempo;
        onBeat = std::move(beat);
        next = 0;
        running = true;
    }
    void Stop() override { running = false; }
    bool Running() const override { return running; }
    void Beat()
    {
        if (running)
            onBeat(next++);
    }
};

class CoachTest : public ::testing::Test {
protected:
    CoachTest()
    {
        lists.strings = {1}; // the A string
        lists.roots = {0};
        lists.flavors = {0};
        lists.inversions = {0};
        lists.tones = {true, true, true, true};
        lists.flatPercent = 0;
        lists.chordSeconds = 1;
        lists.hintSeconds = 1;
        random.Seed(7);
        coach.SetRecorder([this](const ChordRecord& record) { records.push_back(record); });
        coach.AddListener([this](RunEvent event) { events.push_back(event); });
    }

    void FollowIiVI()
    {
        ProgressionChoices choices;
        choices.builtIn = 0; // ii-V-I
        choices.tonic = 0;
        coach.SetProgression(true, choices);
    }
    void Start()
    {
        std::string refused;
        ASSERT_TRUE(coach.Start(refused)) << refused;
    }
    void Seconds(int count)
    {
        for (int i = 0; i < count; ++i) {
            steadyMs += 1000;
            coach.Second();
        }
    }
    void Beats(int count)
    {
        for (int i = 0; i < count; ++i)
            beats.Beat();
    }
    const std::string& Title() const { return coach.Session().ChordTitle(); }
    // Seconds until the next chord is on show (at most 30).
    void NextChord()
    {
        const int practised = coach.Session().ChordsPracticed();
        for (int i = 0; i < 30 && coach.Session().ChordsPracticed() == practised; ++i)
            Seconds(1);
    }
    static HeardNow Sound(std::int64_t ms, bool found = false)
    {
        HeardNow now;
        now.audioMs = ms;
        now.found = found;
        now.heard = {true, true, true, found};
        return now;
    }

    PracticeChoices lists;
    RandomSource random;
    FakeVoice voice;
    HandBeats beats;
    std::int64_t steadyMs = 1000;
    std::int64_t wallMs = 1'700'000'000'000;
    Coach coach{[this] { return lists; }, random, voice, beats, [](std::function<void()> call) { call(); },
                PracticeClock{[this] { return wallMs; }, [this] { return steadyMs; }}};
    std::vector<ChordRecord> records;
    std::vector<RunEvent> events;
};

// In time: a bar of four counted in, then the chords on their beats, each lasting its beats, the click accented on
// the count-in's first beat and each chord's first, at the chosen volume and three quarters of it.
TEST_F(CoachTest, InTimeTheBarIsCountedInAndEachChordLastsItsBeats)
{
    FollowIiVI();
    coach.SetInTime(InTimeChoice{true, 240, 2, true, 100});
    EXPECT_EQ(voice.prepared, 1) << "the click is made ready when chosen, before the count-in";
    Start();
    EXPECT_EQ(beats.bpm, 240);
    struct Step {
        int beat;
        const char* title;
        bool countingIn;
    };
    const std::vector<Step> steps{{0, "Dmin7", true}, {3, "Dmin7", true}, {4, "Dmin7", true},
                                  {5, "Dmin7", false}, {6, "G7", false},   {7, "G7", false},
                                  {8, "Cmaj7", false}, {9, "Cmaj7", false}, {10, "Dmin7", false}};
    std::int64_t brought = 0;
    for (const Step& step : steps) {
        for (; brought <= step.beat; ++brought)
            beats.Beat();
        EXPECT_EQ(Title(), step.title) << "beat " << step.beat;
        EXPECT_EQ(coach.CountingIn(), step.countingIn) << "beat " << step.beat;
    }
    EXPECT_EQ(voice.clicks, (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1}));
    for (std::size_t i = 0; i < voice.clicks.size(); ++i)
        EXPECT_EQ(voice.velocities[i], voice.clicks[i] ? 100 : 75);
    // The seconds only keep the stopwatch while the beats step the run.
    Seconds(5);
    EXPECT_EQ(Title(), "Dmin7");
    EXPECT_EQ(coach.Session().Watch().Text(), "00:00:05");
    coach.Stop();
    EXPECT_FALSE(beats.Running());
    EXPECT_EQ(voice.clicksEnded, 1);
    EXPECT_EQ(records.size(), 4u) << "Dmin7, G7, Cmaj7 and the Dmin7 the stop ended";
}

// In time at the window's defaults (a guess of 5, hints 1 apart, four beats a chord) every hint still comes and
// sounds within the chord's beats: the guess takes half of them, the hints share the rest.
TEST_F(CoachTest, InTimeAtTheDefaultsEveryHintComesWithinTheChordsBeats)
{
    lists.chordSeconds = 5;
    lists.hintSeconds = 1;
    coach.SetInTime(InTimeChoice{true, 240, 4, false, 100});
    Start();
    Beats(5); // the bar counted in and the chord's own first beat
    ASSERT_TRUE(voice.notes.empty());
    Beats(3);
    EXPECT_EQ(voice.notes.size(), 4u) << "all four hints by the chord's last beat";
    EXPECT_EQ(coach.Session().ChordsPracticed(), 0);
    Beats(1);
    EXPECT_EQ(coach.Session().ChordsPracticed(), 1) << "the next chord on the beat after its four";
    EXPECT_TRUE(voice.clicks.empty()) << "no click unless chosen";
    coach.Stop();
}

// A chord asked for between beats (the next one by the foot switch, the same again) comes on the next beat, and the
// accent moves with it; before the grid has begun (the bar counted in) it comes at once.
TEST_F(CoachTest, InTimeAChordAskedForBetweenBeatsComesOnTheNextBeat)
{
    FollowIiVI();
    coach.SetInTime(InTimeChoice{true, 120, 4, true, 100});
    Start();
    Beats(6); // the count-in, Dmin7's first beat and its second
    coach.PedalPressed();
    coach.NextChord(true);
    EXPECT_EQ(Title(), "Dmin7") << "not before the beat";
    EXPECT_FALSE(coach.ChordCameByPedal());
    Beats(1);
    EXPECT_EQ(Title(), "G7");
    EXPECT_TRUE(coach.ChordCameByPedal());
    coach.Again();
    Beats(1);
    EXPECT_EQ(Title(), "G7");
    Beats(4);
    EXPECT_EQ(Title(), "Cmaj7") << "G7 again lasted its four beats";
    EXPECT_EQ(voice.clicks, (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1}));
    coach.Stop();

    // Out of time, the next chord comes at once.
    coach.SetInTime(InTimeChoice{});
    Start();
    const int practised = coach.Session().ChordsPracticed();
    coach.NextChord();
    EXPECT_EQ(coach.Session().ChordsPracticed(), practised + 1) << "out of time, at once";
    EXPECT_FALSE(beats.Running());
}

// Next Chord When Found: a chord found by ear shows its dots two seconds, then the next comes; without it the hints
// run their course. What the ear hears outside the guess time, or while not listening, changes nothing.
TEST_F(CoachTest, NextWhenFoundMovesOnTwoSecondsAfterTheFind)
{
    for (const bool nextWhenFound : {true, false}) {
        SCOPED_TRACE(nextWhenFound);
        coach.SetListening(true);
        coach.SetNextWhenFound(nextWhenFound);
        Start();
        EXPECT_TRUE(coach.Hear(Sound(200)));
        EXPECT_TRUE(coach.Hear(Sound(700, true)));
        EXPECT_TRUE(coach.Outcome().Found());
        EXPECT_FALSE(coach.Hear(Sound(900, true))) << "found once";
        const int practised = coach.Session().ChordsPracticed();
        Seconds(2);
        EXPECT_EQ(coach.Session().ChordsPracticed(), nextWhenFound ? practised + 1 : practised);
        coach.Stop();
    }
    coach.SetListening(false);
    Start();
    EXPECT_FALSE(coach.Hear(Sound(700, true)));
    coach.Stop();
}

// The readouts beside the Stop button and the record, by what is kept and heard: the count of finds while listening,
// the grade keys (then the grade) while grades are kept and no ear decides, the grade in the count's place once the
// player overrules the ear; the record's result as the outcome ends.
TEST_F(CoachTest, TheReadoutsAndTheRecordFollowTheEarAndTheGrades)
{
    struct Case {
        const char* name;
        bool listening;
        bool keepRecord;
        std::vector<HeardNow> heard;
        int grade; // -1 none, 0 missed, 1 knew
        bool showsFound;
        bool showsGrade;
        const char* readout; // the grade's or the finds'
        ChordResult result;
    };
    const std::vector<Case> cases{
        {"keys, not graded", false, true, {}, -1, false, true, "F7: Knew It   F8: Missed It", ChordResult::Ungraded},
        {"knew it", false, true, {}, 1, false, true, "Graded: knew it", ChordResult::Knew},
        {"no record: no grade", false, false, {}, 1, false, false, "", ChordResult::Ungraded},
        {"found by ear", true, true, {Sound(200), Sound(700, true)}, -1, true, false, "Found by ear: 1 of 1",
         ChordResult::Found},
        {"overruled", true, true, {Sound(700, true)}, 0, false, true, "Graded: missed it", ChordResult::Missed},
        {"no sound: ungraded", true, true, {}, -1, true, false, "Found by ear: 0 of 0", ChordResult::Ungraded},
        {"sound, not found", true, true, {Sound(300)}, -1, true, false, "Found by ear: 0 of 1", ChordResult::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        coach.Clear();
        coach.SetListening(c.listening);
        coach.SetKeepingRecord(c.keepRecord);
        Start();
        for (const HeardNow& now : c.heard)
            coach.Hear(now);
        if (c.grade >= 0)
            coach.Grade(c.grade == 1);
        const RunReadouts readouts = coach.Readouts();
        EXPECT_EQ(readouts.showsFound, c.showsFound);
        EXPECT_EQ(readouts.showsGrade, c.showsGrade);
        if (c.showsGrade) {
            EXPECT_EQ(readouts.grade, c.readout);
        }
        if (c.showsFound) {
            EXPECT_EQ(readouts.found, c.readout);
        }
        NextChord(); // past the guess time, to the next chord: the chord's result is recorded
        coach.Stop(true); // the next one leaves no trace
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].result, c.result);
    }
}

// Focusing in a progression, a change missed is played again at once (its chord before, then itself), and the place
// words say so; a change known goes on.
TEST_F(CoachTest, FocusDrillsAMissedChangeAgainInAProgression)
{
    FollowIiVI();
    coach.SetFocus(true);
    coach.FocusRead(std::make_unique<FocusShapes>(), {});
    Start();
    ASSERT_EQ(Title(), "Dmin7");
    NextChord();
    ASSERT_EQ(Title(), "G7");
    coach.Grade(false);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        NextChord();
        titles.push_back(Title());
        if (i == 1) {
            EXPECT_NE(coach.PlaceWords().find("again"), std::string::npos) << coach.PlaceWords();
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Dmin7", "G7", "Cmaj7"}));
    coach.Stop();
    EXPECT_TRUE(coach.Focus().Shapes() != nullptr);
}

// The events a run tells: the start and its first chord, the first hint ending the guess time, the chord again
// (said anew), the stop; the voice sounds each hint and silences the chord before.
TEST_F(CoachTest, TheRunTellsItsEventsAndSoundsItsHints)
{
    Start();
    EXPECT_EQ(events, (std::vector<RunEvent>{RunEvent::Started, RunEvent::ChordShown}));
    events.clear();
    Seconds(1);
    EXPECT_TRUE(events.empty()) << "the guess time's second";
    Seconds(2);
    EXPECT_EQ(events, (std::vector<RunEvent>{RunEvent::GuessOver, RunEvent::GuessOver}));
    EXPECT_EQ(voice.notes.size(), 2u) << "a hint a second";
    events.clear();
    coach.Again();
    EXPECT_EQ(events, (std::vector<RunEvent>{RunEvent::ChordAgain, RunEvent::ChordShown}));
    EXPECT_TRUE(coach.Session().InGuessTime());
    events.clear();
    coach.Stop();
    EXPECT_EQ(events, (std::vector<RunEvent>{RunEvent::Stopped}));
    EXPECT_EQ(records.size(), 1u) << "the chord again is one chord";
}

// A progression with no place in the region refuses the start and says why; the draws refuse a region none of the
// selections has a place in, and keys left out are named for the player to agree to.
TEST_F(CoachTest, AChoiceWithNoPlaceIsRefusedOrItsKeysLeftOutNamed)
{
    ProgressionChoices allKeys;
    allKeys.builtIn = 0;
    allKeys.keys = ProgressionChoices::Keys::All;
    allKeys.region = FretRegion{5, 9};
    const RunVerdict leftOut = coach.Judge(true, allKeys);
    EXPECT_EQ(leftOut.refused, "");
    EXPECT_EQ(leftOut.leftOut.rfind("Within frets 5 to 9, ii-V-I has a place on the A string in 7 of the 12 keys.", 0),
              0u)
        << leftOut.leftOut;
    ProgressionChoices bb = allKeys;
    bb.keys = ProgressionChoices::Keys::One;
    bb.tonic = 10;
    coach.SetProgression(true, bb);
    std::string refused;
    EXPECT_FALSE(coach.Start(refused));
    EXPECT_NE(refused.find("Bbmaj7 has no shape on the A string within frets 5 to 9"), std::string::npos) << refused;
    EXPECT_FALSE(coach.Running());
    ProgressionChoices top;
    top.region = FretRegion{17, 17};
    EXPECT_EQ(coach.Judge(false, top).refused,
              "No shape of the selections lies within frets 17 to 17.");
}

} // namespace
