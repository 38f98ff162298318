/*
 * Tests the pieces a practice run is built from, each by itself: the timeline of a chord, the
 * stopwatch, the hint slots, the draw of a row and the beat clock. Most timeline tests go through
 * RunChord, which arms a timeline, restarts it, steps it to its change and hands back the tick of
 * each action, so a case is a few numbers to compare. Time there is a count of calls, and nothing
 * waits. The beat clock runs on a thread of its own, so its test shares data with the callback
 * under a mutex.
 */
#include "practice/PracticeTimeline.h"
#include "practice/HintSlot.h"
#include "practice/RandomSource.h"
#include "practice/Stopwatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using T = PracticeTimeline;

// Runs one chord from Restart to its change and records the ticks (1-based) of each action.
struct ChordRun {
    std::vector<int> reveals;
    int play = 0;
    int change = 0;
    std::vector<int> states;
};

// Arm sets the pace but leaves the state alone, so Restart must follow before Step gets anywhere.
// A fixedLength of 0 lets the change follow from the hints, and a foundAt of 0 matches no tick.
// The cap of 200 lies well beyond the slowest case, 65; a timeline that never changes leaves
// change at 0.
ChordRun RunChord(int showTicks, int hintTicks, int toneCount, int fixedLength = 0, int foundAt = 0,
                  int hintsPerStep = 1)
{
    T timeline;
    timeline.Arm(showTicks, hintTicks, 4, toneCount, hintsPerStep);
    timeline.FixLength(fixedLength);
    timeline.Restart();
    ChordRun run;
    for (int tick = 1; tick <= 200 && run.change == 0; ++tick) {
        const int state = timeline.Step();
        run.states.push_back(state);
        if (state == T::Reveal)
            run.reveals.push_back(tick);
        if (state == T::Play)
            run.play = tick;
        if (state == T::NextChord)
            run.change = tick;
        // Comes after the step of its own tick: found at 1, the chord changes at 1 + 2 = 3.
        if (tick == foundAt)
            timeline.EndChordAfter(2);
    }
    return run;
}

// a is the ticks before the first hint, b the ticks from one hint to the next, d the number of
// ticked tones.
struct TimelineCase {
    const char* name;
    int a, b, d;
    std::vector<int> reveals;
    int play, change;
};

class Timeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(Timeline, RevealsPlaysAndChangesOnItsTicks)
{
    const TimelineCase& c = GetParam();
    const ChordRun run = RunChord(c.a, c.b, c.d);
    EXPECT_EQ(run.reveals, c.reveals);
    EXPECT_EQ(run.play, c.play);
    EXPECT_EQ(run.change, c.change);
    // The rule behind every case: hint k at a + 1 + (k - 1) b, play b after the last, change four after that.
    for (int k = 1; k <= c.d; ++k)
        EXPECT_EQ(run.reveals[static_cast<std::size_t>(k - 1)], c.a + 1 + (k - 1) * c.b);
    EXPECT_EQ(run.play, c.a + c.b * c.d + 1);
    EXPECT_EQ(run.change, c.a + c.b * c.d + 5);
}

// The lambda puts each row's name into its test's name, so the names must differ and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, Timeline,
                         ::testing::Values(TimelineCase{"Defaults_5s_1s_FourTones", 5, 1, 4, {6, 7, 8, 9}, 10, 14},
                                           TimelineCase{"Chord3s_Hint2s_ThreeTones", 3, 2, 3, {4, 6, 8}, 10, 14},
                                           TimelineCase{"Fastest_OneTone", 1, 1, 1, {2}, 3, 7},
                                           TimelineCase{
                                               "Slowest_20s_10s_FourTones", 20, 10, 4, {21, 31, 41, 51}, 61, 65},
                                           TimelineCase{"RootAnd7thOnly", 5, 2, 2, {6, 8}, 10, 14}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// In time, a chord lasts its beats exactly: hints that do not fit never come, a short chord waits for its change,
// and a find does not bring the change before the bar is out.
TEST(TimelineInTime, TheChordChangesOnItsBeatWhateverItsHints)
{
    // Out of time the hints would come at 3, 4, 5 and 6. Here the change takes tick 4, so one hint
    // is left and the play, due at 7, never comes.
    const ChordRun four = RunChord(2, 1, 4, 4);
    EXPECT_EQ(four.reveals, (std::vector<int>{3}));
    EXPECT_EQ(four.play, 0);
    EXPECT_EQ(four.change, 4);
    const ChordRun sixteen = RunChord(2, 1, 4, 16);
    EXPECT_EQ(sixteen.reveals, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(sixteen.play, 7);
    EXPECT_EQ(sixteen.change, 16);
    EXPECT_EQ(RunChord(2, 1, 4, 16, 1).change, 16) << "found on the first beat";
    EXPECT_EQ(RunChord(2, 1, 4, 0, 1).change, 3) << "out of time, a find brings the change two ticks on";
}

// The sliders count beats in time, but the chord's beats bound them: whatever they say, every hint comes before the
// change, after a guess of at most half the chord.
TEST(TimelineInTime, TheSlidersAreFittedIntoTheChordsBeats)
{
    struct Case {
        const char* name;
        int show, hint, tones, beats;
        T::Pace pace;
    };
    // A pace is the guess ticks, the ticks between hints and the hints per step. Four beats leave
    // three ticks before the change: one to guess, then two hints each at 2 and 3. Sixteen beats
    // with a hint slider of 10 give hints at 3, 7, 11 and 15; 5 apart, the last would fall at 18.
    const Case cases[] = {
        {"the defaults: 5 and 1, four tones, four beats", 5, 1, 4, 4, {1, 1, 2}},
        {"eight beats: a hint a beat", 5, 1, 4, 8, {3, 1, 1}},
        {"sixteen beats leave the sliders as they are", 5, 2, 4, 16, {5, 2, 1}},
        {"hints spread no wider than the beats left", 2, 10, 4, 16, {2, 4, 1}},
        {"two beats: no guess, all four on the one beat", 5, 1, 4, 2, {0, 1, 4}},
        {"three tones in three beats", 5, 1, 3, 3, {0, 1, 2}},
        {"one tone", 20, 10, 1, 4, {1, 10, 1}},
        {"one beat leaves nothing to show", 5, 1, 4, 1, {0, 1, 1}},
        {"out of time the sliders hold", 5, 1, 4, 0, {5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T::Pace pace = T::FitInBeats(c.show, c.hint, c.tones, c.beats);
        EXPECT_EQ(pace, c.pace);
        // One beat has no tick before its change to put a hint on, and with 0 the chord has no
        // fixed length to compare the change with.
        if (c.beats < 2)
            continue;
        const ChordRun run = RunChord(pace.showTicks, pace.hintTicks, c.tones, c.beats, 0, pace.hintsPerStep);
        ASSERT_FALSE(run.reveals.empty());
        // Three tones in three beats take two steps of two, and 4 >= 3: the last step need not be
        // full.
        EXPECT_EQ(static_cast<int>(run.reveals.size()) * pace.hintsPerStep >= c.tones, true) << "every hint comes";
        EXPECT_LT(run.reveals.back(), run.change);
        EXPECT_EQ(run.change, c.beats);
    }
}

TEST(TimelineStates, TheDocumentedSequenceForThreeHintsTwoApart)
{
    const std::vector<int> expected{T::Showing,   T::Showing,      T::Showing,   T::Reveal,       T::BetweenHints,
                                    T::Reveal,    T::BetweenHints, T::Reveal,    T::BetweenHints, T::Play,
                                    T::AfterPlay, T::AfterPlay,    T::AfterPlay, T::NextChord};
    EXPECT_EQ(RunChord(3, 2, 3).states, expected);
}

TEST(TimelineStates, IdleAndNextChordWaitAndHaltTouchesOnlyTheState)
{
    T timeline;
    EXPECT_EQ(timeline.GetState(), T::Idle);
    EXPECT_EQ(timeline.Step(), T::Idle);
    timeline.Arm(1, 1, 4, 1);
    EXPECT_EQ(timeline.GetState(), T::Idle) << "Arm must leave the state";
    timeline.Restart();
    for (int i = 0; i < 7; ++i)
        timeline.Step();
    EXPECT_EQ(timeline.GetState(), T::NextChord);
    EXPECT_EQ(timeline.Step(), T::NextChord);
    timeline.Halt();
    EXPECT_EQ(timeline.Step(), T::Idle);
}

TEST(TimelineStates, NoTickedToneStillRevealsOnceThenPlays)
{
    // With no tones the usual sums put the first hint and the play both on tick 2 + 0 + 1 = 3. The
    // hint takes it and the play moves to 4, while the change stays at 2 + 0 + 5 = 7, three ticks
    // after the play instead of four.
    const ChordRun run = RunChord(2, 1, 0);
    EXPECT_EQ(run.reveals, std::vector<int>{3});
    EXPECT_EQ(run.play, 4);
    EXPECT_EQ(run.change, 7);
}

TEST(Stopwatch, CountsOnlyWhileRunningAndShowsHoursMinutesSeconds)
{
    Stopwatch watch;
    watch.Tick();
    EXPECT_EQ(watch.Text(), "00:00:00");
    watch.Start();
    for (int i = 0; i < 3661; ++i)
        watch.Tick();
    EXPECT_EQ(watch.Text(), "01:01:01");
    watch.Stop();
    watch.Tick();
    EXPECT_EQ(watch.Seconds(), 3661);
    watch.Start();
    watch.Reset();
    EXPECT_TRUE(watch.Running()) << "Reset must not stop a running watch";
    watch.Tick();
    EXPECT_EQ(watch.Text(), "00:00:01");
    // One second is already on the watch, so this makes 360000; the hours grow a third digit and
    // do not wrap.
    for (int i = 0; i < 100 * 3600 - 1; ++i)
        watch.Tick();
    EXPECT_EQ(watch.Text(), "100:00:00");
}

TEST(HintSlots, ClearEmptiesEverySlotAndSetFillsOne)
{
    HintSlots slots{};
    NoteName name{};
    PitchClassName(10, true, name);
    SetHintSlot(slots, 2, 4, 11, 3, name);
    EXPECT_FALSE(slots[2].Empty());
    EXPECT_EQ(slots[2].string, 4);
    EXPECT_STREQ(slots[2].name.data(), "Bb");
    EXPECT_TRUE(slots[0].Empty());
    SetHintSlot(slots, 4, 0, 1, 0, name); // no such position: nothing happens
    ClearHintSlots(slots);
    for (const HintSlot& slot : slots)
        EXPECT_TRUE(slot.Empty());
    // An emptied slot still holds its old string, so a reader has to ask Empty() before using the
    // fields.
    EXPECT_EQ(slots[2].string, 4) << "clearing leaves the other fields";
}

TEST(PickRow, TakesOneDrawModuloTheSelectedRowsAndNoneWithoutRows)
{
    RandomSource random;
    random.Script({7, 7, 5});
    EXPECT_EQ(PickRow({}, random), -1);
    EXPECT_EQ(random.ScriptedLeft(), 3u) << "no row, no draw";
    // 7 mod 1 = 0, and the result is the row's value, 4, not its index.
    EXPECT_EQ(PickRow({4}, random), 4);
    EXPECT_EQ(random.ScriptedLeft(), 2u) << "a single row still takes its draw";
    EXPECT_EQ(PickRow({0, 2, 9}, random), 2); // 7 mod 3 = 1
    EXPECT_EQ(PickRow({0, 2, 9}, random), 9); // 5 mod 3 = 2
    for (int i = 0; i < 1000; ++i)
        EXPECT_GE(random.Next(), 0);
}

} // namespace

#include "practice/BeatClock.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The beats come one after another from 0, on the clock's thread, and none after Stop.
TEST(BeatClock, BeatsComeInOrderUntilStopped)
{
    BeatClock clock;
    std::mutex mutex;
    std::vector<std::int64_t> beats;
    std::thread::id on;
    // 6000 beats a minute make 60000 / 6000 = 10 ms. The callback runs on the clock's thread, so
    // what it writes is guarded by the mutex.
    clock.Start(6000, [&](std::int64_t beat) { // every 10 ms
        const std::lock_guard lock(mutex);
        beats.push_back(beat);
        on = std::this_thread::get_id();
    });
    EXPECT_EQ(clock.Period(), std::chrono::milliseconds(10));
    // Polls for a second or so instead of sleeping a fixed time, since a busy machine may run the
    // beats late. The lock is dropped after each pass, so the callback can get in.
    for (int wait = 0; wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::lock_guard lock(mutex);
        if (beats.size() >= 5)
            break;
    }
    clock.Stop();
    EXPECT_FALSE(clock.Running());
    std::size_t count = 0;
    {
        // The block gives the lock back before the sleep below; held on, it would keep a late beat
        // waiting and hide it from the last check.
        const std::lock_guard lock(mutex);
        count = beats.size();
        ASSERT_GE(count, 5u);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(beats[i], static_cast<std::int64_t>(i));
        EXPECT_NE(on, std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(beats.size(), count) << "a beat after Stop";
}

} // namespace
