// Focus on Weak Shapes as the run meets it, without a window: results that end while the record is read, and the
// changes drilled again.

#include "coach/FocusSchedule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ChordRecord Missed(std::int64_t shownAt, const char* previousRoot = "")
{
    ChordRecord record;
    record.shownAt = shownAt;
    record.root = "C";
    record.stringSet = 1;
    record.result = ChordResult::Missed;
    record.guessSeconds = 5;
    record.previousRoot = previousRoot;
    if (*previousRoot) {
        record.previousFlavor = 2;
        record.previousInversion = 0;
    }
    return record;
}

// What the schedule does with a record can be read by its next draw (a draw moves the schedule on: one per schedule).
ShapeChoice NextShape(FocusShapes& shapes)
{
    PracticeChoices choices;
    choices.strings = {0, 1, 2};
    choices.roots = {0, 5};
    choices.flavors = {0};
    choices.inversions = {0};
    return shapes.Next(choices, 1765900100.0, 0.5);
}

TEST(FocusSchedule, ResultsThatEndWhileTheRecordIsReadWaitAndAreReplayedOnce)
{
    FocusSchedule focus;
    focus.TurnOn();
    EXPECT_EQ(focus.Shapes(), nullptr);
    focus.ChordEnded(Missed(1765900000000)); // ended while the record was read, and not in it
    focus.Read(std::make_unique<FocusShapes>(), {});
    ASSERT_NE(focus.Shapes(), nullptr);
    FocusShapes replayed, fresh;
    replayed.Replay(Missed(1765900000000));
    EXPECT_EQ(NextShape(*focus.Shapes()), NextShape(replayed)) << "the missed shape, replayed into the schedule read";
    EXPECT_NE(NextShape(fresh), NextShape(replayed)) << "the fixture must tell the two apart";

    // Met in the record already, it is not counted twice; unticked, nothing is kept.
    FocusSchedule again;
    again.TurnOn();
    again.ChordEnded(Missed(1765900000000));
    auto read = std::make_unique<FocusShapes>();
    read->Replay(Missed(1765900000000));
    FocusShapes once;
    once.Replay(Missed(1765900000000));
    again.Read(std::move(read), {1765900000000});
    EXPECT_EQ(NextShape(*again.Shapes()), NextShape(once)) << "replayed once, not twice";
    again.TurnOff();
    again.ChordEnded(Missed(1765900009000));
    again.Read(std::make_unique<FocusShapes>(), {});
    EXPECT_EQ(again.Shapes(), nullptr);
}

TEST(FocusSchedule, OnlyAChangeMissedIsDrilledAgain)
{
    EXPECT_TRUE(FocusSchedule::DrillsAgain(Missed(0, "D")));
    EXPECT_FALSE(FocusSchedule::DrillsAgain(Missed(0))) << "a drawn chord is no change";
    ChordRecord found = Missed(0, "D");
    found.result = ChordResult::Found;
    EXPECT_FALSE(FocusSchedule::DrillsAgain(found));
    found.result = ChordResult::Ungraded;
    EXPECT_FALSE(FocusSchedule::DrillsAgain(found)) << "nobody played it";
    found.result = ChordResult::NotFound;
    EXPECT_TRUE(FocusSchedule::DrillsAgain(found));
}

} // namespace
