// The rules of a practice run, without a window: what each tick of the session says, chord by chord.

#include "practice/PracticeSession.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Every row of every list, hints every second after a one-second guess time.
PracticeChoices AllChoices()
{
    // The list lengths 3, 12, 18 and 4 are the divisors the scripted draws count on, and one
    // second each of guess and hint time gives the plain timeline ".RRRRP...N".
    PracticeChoices choices;
    choices.strings = {0, 1, 2};
    for (int root = 0; root < 12; ++root)
        choices.roots.push_back(root);
    for (int flavor = 0; flavor < 18; ++flavor)
        choices.flavors.push_back(flavor);
    choices.inversions = {0, 1, 2, 3};
    choices.tones = {true, true, true, true};
    choices.flatPercent = 50;
    choices.chordSeconds = 1;
    choices.hintSeconds = 1;
    return choices;
}

// Holds the session together with the choices it reads. A test steers a run by editing choices:
// the callback hands them over at Start and at a chord change, so an edit in between waits for the
// next read. Members are built in the order they stand, so random exists before session takes it.
class Session : public ::testing::Test {
protected:
    PracticeChoices choices = AllChoices();
    int reads = 0;
    RandomSource random;
    PracticeSession session{[this] {
                                ++reads;
                                return choices;
                            },
                            random};

    // The ticks until the next chord, each as a letter: . nothing, R reveal, P play, N new chord.
    std::string RunOneChord()
    {
        // The cap of 100 ticks ends the loop for a session that never changes its chord: the
        // string then has no N, and the comparison fails instead of the test hanging.
        std::string ticks;
        for (int i = 0; i < 100; ++i) {
            const PracticeTick tick = session.Tick();
            // Indexes the letters by the event's number, so they must stand in the enum's order:
            // None 0, NewChord 1, Reveal 2, Play 3.
            ticks += ".NRP"[static_cast<int>(tick.event)];
            if (tick.event == PracticeEvent::NewChord)
                break;
        }
        return ticks;
    }
};

// Scripts one number for each draw and reads the chord back, so a draw added, dropped or moved in
// Start shows as another chord or as a number left over.
TEST_F(Session, StartDrawsStringRootFlavorFlatsAndInversionInThatOrder)
{
    // 179 mod 100 is 79, the largest draw that still means flats at 80 percent.
    choices.flatPercent = 80;
    // string 2 of 3, root 3 of 12, flavor 5 of 18, flat draw 79 < 80, inversion 1 of 4
    random.Script({3 * 10 + 2, 12 * 4 + 3, 18 + 5, 179, 4 * 7 + 1});
    session.Start();
    EXPECT_EQ(random.ScriptedLeft(), 0u);
    EXPECT_EQ(session.ChordTitle(), "Ebmin7b5");
    EXPECT_EQ(session.StringSet(), 2);
    EXPECT_EQ(session.Voicer().NoteAt(0).tone, 1); // first inversion: the third in the bass
    EXPECT_EQ(session.FirstHintTone(), 1);
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.InGuessTime());
}

// A guess of a ticks and d hints b ticks apart put the play at tick a + b d + 1 and the new chord
// at a + b d + 5. With two seconds between four hints that is 1 + 8 + 1 = 10 and 14, the length of
// that row's string.
TEST_F(Session, EachChordRevealsEveryTickedNoteThenPlaysThenChanges)
{
    const struct {
        const char* name;
        int chordSeconds, hintSeconds;
        std::array<bool, 4> tones;
        const char* ticks;
    } cases[] = {
        {"one-second hints", 1, 1, {true, true, true, true}, ".RRRRP...N"},
        {"a longer guess time", 3, 1, {true, true, true, true}, "...RRRRP...N"},
        {"two seconds between hints", 1, 2, {true, true, true, true}, ".R.R.R.R.P...N"},
        {"two tones ticked", 1, 1, {false, true, false, true}, ".RRP...N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choices.chordSeconds = c.chordSeconds;
        choices.hintSeconds = c.hintSeconds;
        choices.tones = c.tones;
        session.Start();
        EXPECT_EQ(RunOneChord(), c.ticks);
        session.Stop();
    }
}

TEST_F(Session, HintsRevealOnlyTickedTonesUpwardOrFromTheTop)
{
    const struct {
        bool reverse;
        std::array<bool, 4> tones;
        std::vector<int> positions; // revealed, in order
    } cases[] = {
        {false, {true, true, true, true}, {0, 1, 2, 3}},
        {true, {true, true, true, true}, {3, 2, 1, 0}},
        {false, {false, true, true, true}, {}}, // filled below: every position but the root's
    };
    for (const auto& c : cases) {
        choices.reverseHints = c.reverse;
        choices.tones = c.tones;
        session.Start();
        std::vector<int> expected = c.positions;
        // The inversion is drawn, so which position holds the root is known once Start has run;
        // the empty list asks for the other three, from the bass up.
        if (expected.empty()) {
            for (int position = 0; position < 4; ++position) {
                if (session.Voicer().NoteAt(position).tone != 0)
                    expected.push_back(position);
            }
        }
        std::vector<int> revealed;
        // Ten ticks take in the hints at ticks 2 to 5 and end before the next chord can give one:
        // with four tones the change is tick 10; with three it is tick 9, and tick 10 falls in the
        // new chord's guess time.
        for (int i = 0; i < 10; ++i) {
            const PracticeTick tick = session.Tick();
            if (tick.event != PracticeEvent::Reveal)
                continue;
            ASSERT_EQ(tick.notes.count, 1);
            for (int position = 0; position < 4; ++position) {
                const VoicingNote& note = session.Voicer().NoteAt(position);
                // The tick gives a string and a fret, not a position, so the note is looked up in
                // the voicing.
                if (note.string == tick.notes.notes[0].string && note.fret == tick.notes.notes[0].fret) {
                    revealed.push_back(position);
                    EXPECT_FALSE(session.Hints()[static_cast<std::size_t>(position)].Empty());
                }
            }
            EXPECT_FALSE(session.InGuessTime());
        }
        EXPECT_EQ(revealed, expected) << (c.reverse ? "from the top" : "upward");
        session.Stop();
    }
}

// The inversion is left to the draw, so the order 0, 2, 3 asserted here is that of the tones,
// whatever position each has in the voicing.
TEST_F(Session, TheWholeChordSoundsItsTickedTonesInToneOrder)
{
    choices.tones = {true, false, true, true};
    session.Start();
    PracticeTick play;
    for (int i = 0; i < 10 && play.event != PracticeEvent::Play; ++i)
        play = session.Tick();
    ASSERT_EQ(play.event, PracticeEvent::Play);
    ASSERT_EQ(play.notes.count, 3);
    EXPECT_EQ(play.notes.notes[0].tone, 0);
    EXPECT_EQ(play.notes.notes[1].tone, 2);
    EXPECT_EQ(play.notes.notes[2].tone, 3);
}

TEST_F(Session, ChoicesAreReadAtStartAndAtEachChordChangeOnly)
{
    session.Start();
    EXPECT_EQ(reads, 1);
    // Edited in mid-chord: the chord now showing keeps the string set and the guess time it
    // started with.
    choices.strings = {1};
    choices.chordSeconds = 3;
    for (int i = 0; i < 9; ++i)
        session.Tick(); // the rest of the first chord, ".RRRRP...": its choices stay
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(session.Tick().event, PracticeEvent::NewChord);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(session.StringSet(), 1);
    EXPECT_EQ(session.ChordsPracticed(), 1);
    // The new guess time counts from here: 3 + 4 + 5 = 12 ticks up to the next change.
    EXPECT_EQ(RunOneChord(), "...RRRRP...N");
}

TEST_F(Session, EmptyListsCountAsTheirFirstRow)
{
    choices.strings.clear();
    choices.roots.clear();
    choices.flavors.clear();
    choices.inversions.clear();
    // No tone ticked counts as the root ticked, so the chord still has a hint to give and lasts 1
    // + 1 + 5 = 7 ticks.
    choices.tones = {};
    choices.flatPercent = 0;
    session.Start();
    EXPECT_EQ(session.ChordTitle(), "Cmaj7");
    EXPECT_EQ(session.StringSet(), 0);
    EXPECT_EQ(session.Voicer().NoteAt(0).tone, 0);
    EXPECT_TRUE(session.ToneTicked(0));
    EXPECT_EQ(RunOneChord(), ".RP...N") << "one ticked tone, one hint";
}

TEST_F(Session, StopKeepsTheChordAndClearZeroesTheCountAndTheStopwatch)
{
    session.Start();
    RunOneChord();
    session.Tick();
    const std::string title = session.ChordTitle();
    session.Stop();
    EXPECT_FALSE(session.Running());
    EXPECT_EQ(session.ChordTitle(), title);
    EXPECT_EQ(session.LegendFamily(), SeventhFamily);
    const int seconds = session.Watch().Seconds();
    EXPECT_EQ(seconds, 11);
    EXPECT_EQ(session.Tick().event, PracticeEvent::None);
    EXPECT_EQ(session.Watch().Seconds(), seconds) << "a stopped run's stopwatch stands";
    EXPECT_EQ(session.ChordsPracticed(), 1);
    session.Clear();
    EXPECT_EQ(session.ChordsPracticed(), 0);
    EXPECT_EQ(session.Watch().Seconds(), 0);
    EXPECT_EQ(session.ChordTitle(), title);
}

TEST_F(Session, TheLegendFollowsTheChordsFamily)
{
    const struct {
        int flavor;
        ChordFamily family;
    } cases[] = {{0, SeventhFamily}, {3, SixthFamily}, {10, NinthFamily}, {14, SusSecondFamily}, {17, SusFourthFamily}};
    for (const auto& c : cases) {
        choices.flavors = {c.flavor};
        session.Start();
        EXPECT_EQ(session.LegendFamily(), c.family) << "flavor " << c.flavor;
        session.Stop();
    }
}

// Again: the same chord from its start, its hints and its guess time anew, counted and recorded once.
TEST_F(Session, AgainBringsTheSameChordBackFromItsStartCountedOnce)
{
    std::vector<ChordRecord> ended;
    session.SetChordEndHandler([&ended](const ChordRecord& record) { ended.push_back(record); });
    // Two ticks of guess time make the third tick below the first hint, so Again has a hint and an
    // ended guess time to take back.
    choices.chordSeconds = 2;
    EXPECT_EQ(session.Again().event, PracticeEvent::None) << "no run, no chord";
    session.Start();
    const std::string title = session.ChordTitle();
    const int root = session.Root(), flavor = session.Flavor(), inversion = session.Inversion();
    const int set = session.StringSet();
    session.Outcome().Grade(false);
    session.Tick();
    session.Tick();
    session.Tick(); // the first hint
    ASSERT_FALSE(session.InGuessTime());
    const int readsBefore = reads;

    EXPECT_EQ(session.Again().event, PracticeEvent::NewChord);
    EXPECT_EQ(reads, readsBefore) << "the same choices: nothing drawn, nothing read";
    EXPECT_EQ(
        std::tuple(session.ChordTitle(), session.Root(), session.Flavor(), session.Inversion(), session.StringSet()),
        std::tuple(title, root, flavor, inversion, set));
    EXPECT_TRUE(session.InGuessTime());
    for (const HintSlot& slot : session.Hints())
        EXPECT_TRUE(slot.Empty()) << "the hints start over";
    EXPECT_EQ(session.Outcome().Result(), ChordResult::Ungraded) << "its first showing's grade went with it";
    // Again is no chord change: the count and the record wait until the chord gives way to
    // another, in RunOneChord below.
    EXPECT_EQ(session.ChordsPracticed(), 0);
    EXPECT_TRUE(ended.empty());
    const std::string again = RunOneChord();
    EXPECT_EQ(session.ChordsPracticed(), 1) << "counted once";
    ASSERT_EQ(ended.size(), 1u) << "recorded once";
    // Both strings should be "..RRRRP...N". Had Again kept the ticks already spent, the first
    // would come out shorter than that of the uninterrupted chord.
    EXPECT_EQ(again, RunOneChord()) << "its whole timeline again, as the next chord's";
}

TEST_F(Session, AFoundChordShowsItsTickedNotesAtOnceAndMovesOnAfterAMoment)
{
    // MoveOnAfter replaces what is left of the timeline: no R and no P follow, just as many ticks
    // as the moment says, the last of them the change. A moment of 3 gives "..N".
    const struct {
        int ticksBefore; // into the chord when it is found
        int moment;
        const char* after;
    } cases[] = {{0, 2, ".N"}, {0, 1, "N"}, {2, 3, "..N"}}; // the second case: found while the hints came
    for (const auto& c : cases) {
        choices.tones = {true, false, true, true};
        session.Start();
        for (int i = 0; i < c.ticksBefore; ++i)
            session.Tick();
        session.MoveOnAfter(c.moment);
        for (int position = 0; position < 4; ++position) {
            // Tone 1 is the one left unticked; its position depends on the drawn inversion, so the
            // note is asked for its tone.
            const bool ticked = session.Voicer().NoteAt(position).tone != 1;
            EXPECT_EQ(!session.Hints()[static_cast<std::size_t>(position)].Empty(), ticked) << position;
        }
        EXPECT_EQ(RunOneChord(), c.after) << "found after " << c.ticksBefore << " ticks";
        session.Stop();
    }
    session.MoveOnAfter(2);
    EXPECT_FALSE(session.Running()) << "a stopped run stays stopped";
}

} // namespace
