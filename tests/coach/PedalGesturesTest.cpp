// The foot switch's gestures as the player chose them, without a window or a pedal.

#include "coach/PedalGestures.h"

#include <gtest/gtest.h>

namespace {

TEST(PedalGestures, EachGestureDoesWhatWasChosenOrWhatItAlwaysDid)
{
    PedalGestures gestures;
    EXPECT_EQ(gestures.Pressed(false), PedalAction::Next) << "a press brings the next chord, or starts a run";
    EXPECT_EQ(gestures.ActionOf(PedalGesture::Hold), PedalAction::StartStop) << "a hold stops";
    EXPECT_EQ(gestures.Pressed(true), PedalAction::Next) << "as does a key";

    gestures.Choose(PedalGesture::Press, "again");
    gestures.Choose(PedalGesture::Key, "knewIt");
    gestures.Choose(PedalGesture::Hold, "no such action");
    EXPECT_EQ(gestures.Pressed(false), PedalAction::Again);
    EXPECT_EQ(gestures.Pressed(true), PedalAction::KnewIt);
    EXPECT_EQ(gestures.ActionOf(PedalGesture::Hold), PedalAction::StartStop) << "an unknown name is the default";
    EXPECT_EQ(gestures.ChosenName(PedalGesture::Hold), "") << "and is not kept";
    EXPECT_EQ(gestures.ChosenName(PedalGesture::Press), "again");
}

// Only a press during a run that goes on is a hold, and it counts only with the port there and no press since.
TEST(PedalGestures, AHoldIsAPressHeldWithThePortStillThere)
{
    EXPECT_TRUE(PedalGestures::TimesHold(true, true));
    EXPECT_FALSE(PedalGestures::TimesHold(false, true)) << "the press started the run";
    EXPECT_FALSE(PedalGestures::TimesHold(true, false)) << "the press stopped it";

    PedalGestures gestures;
    gestures.Pressed(false);
    const int held = gestures.Press();
    EXPECT_TRUE(gestures.HoldCounts(held, true));
    EXPECT_FALSE(gestures.HoldCounts(held, false)) << "pulled out while held: no release came, and no hold either";
    gestures.Pressed(false);
    EXPECT_FALSE(gestures.HoldCounts(held, true)) << "an answer about a press before this one";
}

} // namespace
