#include "practice/FocusDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(FocusDraw, QualityFollowsHowTheGuessTimeWent)
{
    const struct {
        bool known;
        std::int64_t findMs;
        int quality;
    } cases[] = {
        {false, -1, 1}, {true, 1000, 5}, {true, 3000, 4}, {true, 4900, 3}, {true, -1, 4}, // graded "knew it"
    };
    for (const auto& c : cases)
        EXPECT_EQ(FocusDraw::Quality(c.known, c.findMs, 5), c.quality) << c.findMs;
}

// Ten shapes, one always missed, the rest found at once, a chord every 14 s: the missed one comes back far more
// often than the others, and none waits longer than the stated limit in draws.
TEST(FocusDraw, AMissedShapeComesBackSoonerAndNoneIsLeftOut)
{
    constexpr int kShapes = 10;
    FocusDraw draw(kShapes);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> drawn(kShapes, 0), last(kShapes, 0);
    int longestGap = 0;
    for (int chord = 0; chord < 400; ++chord) {
        const double now = chord * 14.0;
        const int shape = draw.Next(now, unit(random));
        ASSERT_GE(shape, 0);
        ASSERT_LT(shape, kShapes);
        ++drawn[static_cast<std::size_t>(shape)];
        longestGap = std::max(longestGap, chord - last[static_cast<std::size_t>(shape)]);
        last[static_cast<std::size_t>(shape)] = chord;
        draw.Record(shape, now, shape == 3 ? FocusDraw::Quality(false, -1, 5) : FocusDraw::Quality(true, 800, 5));
    }
    for (int shape = 0; shape < kShapes; ++shape) {
        EXPECT_GT(drawn[static_cast<std::size_t>(shape)], 0) << shape;
        if (shape != 3) {
            EXPECT_GT(drawn[3], 2 * drawn[static_cast<std::size_t>(shape)]) << shape;
        }
    }
    EXPECT_LE(longestGap, static_cast<int>(FocusDraw::kMaxGapShare * kShapes) + 1);
}

// Four inversions, root position always missed, a chord every 10 s: it never comes twice in a row, nor again before
// two others have (its answer has left the screen), yet still more often than any other.
TEST(FocusDraw, AMissedShapeRestsBeforeItComesBack)
{
    FocusDraw draw(4);
    std::vector<int> drawn;
    for (int chord = 0; chord < 30; ++chord) {
        const double now = 10.0 * chord;
        const int shape = draw.Next(now, 0.5);
        drawn.push_back(shape);
        draw.Record(shape, now + 5, shape == 0 ? 1 : 5);
    }
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i], drawn[i - 1]) << "draw " << i;
        if (i >= 2) {
            EXPECT_NE(drawn[i], drawn[i - 2]) << "draw " << i;
        }
    }
    const auto rootPosition = std::count(drawn.begin(), drawn.end(), 0);
    for (int shape = 1; shape < 4; ++shape)
        EXPECT_GT(rootPosition, std::count(drawn.begin(), drawn.end(), shape)) << shape;

    FocusDraw two(2); // two shapes: they take turns, one missed or not
    int last = -1;
    for (int chord = 0; chord < 10; ++chord) {
        const int shape = two.Next(10.0 * chord, 0.5);
        EXPECT_NE(shape, last);
        two.Record(shape, 10.0 * chord + 5, 1);
        last = shape;
    }
}

// Of the shapes due, the one least likely to be found comes first, wherever the tie-break starts: a day after three
// misses before a day after three finds; with none due, the one due soonest.
TEST(FocusDraw, TheDueShapeLeastLikelyToBeFoundComesFirst)
{
    for (const double random : {0.0, 0.3, 0.6, 0.99}) {
        FocusDraw draw(4);
        for (int i = 0; i < 3; ++i) {
            draw.Record(1, 10.0 * i, FocusDraw::Quality(true, 800, 5));
            draw.Record(2, 10.0 * i, FocusDraw::Quality(false, -1, 5));
        }
        EXPECT_EQ(draw.Next(86400, random, {1, 2}), 2) << random;
    }
    // None due yet, every chance still 1 (practised that very moment): the one that falls due first.
    for (const double random : {0.0, 0.3, 0.6, 0.99}) {
        FocusDraw draw(4);
        for (int shape = 0; shape < 4; ++shape)
            draw.Record(shape, 50, shape == 2 ? 1 : 4);
        EXPECT_EQ(draw.Next(50, random), 2) << random;
    }
}

// Forty shapes, five of them missed each time and so always due, the rest found at once: the never-drawn shapes
// are not left until the limit and then all at once; no shape, drawn or not, waits past the limit.
TEST(FocusDraw, NoShapeWaitsPastTheLimitWhileOthersAreAlwaysDue)
{
    constexpr int kShapes = 40;
    FocusDraw draw(kShapes);
    std::vector<std::int64_t> last(kShapes, 0);
    std::int64_t longest = 0;
    for (int chord = 1; chord <= 600; ++chord) {
        const double now = 14.0 * chord;
        const int shape = draw.Next(now, (chord * 37 % 100) / 100.0);
        longest = std::max<std::int64_t>(longest, chord - last[static_cast<std::size_t>(shape)]);
        last[static_cast<std::size_t>(shape)] = chord;
        draw.Record(shape, now + 5, shape < 5 ? 1 : 5);
    }
    for (int shape = 0; shape < kShapes; ++shape)
        longest = std::max<std::int64_t>(longest, 601 - last[static_cast<std::size_t>(shape)]);
    EXPECT_LE(longest, static_cast<std::int64_t>(FocusDraw::kMaxGapShare * kShapes));
}

// Found at once the first time it is seen, a shape is known: it leaps the minute steps, and the draws go to those
// found slowly, missed or never tried.
TEST(FocusDraw, AShapeKnownAtFirstSightLeapsAhead)
{
    FocusDraw draw(6);
    draw.Record(0, 0, 5); // quick, first sight
    draw.Record(1, 0, 4); // slow
    draw.Record(2, 0, 1); // missed; 3, 4 and 5 never tried
    for (int chord = 0; chord < 8; ++chord) {
        const double now = 100 + 14.0 * chord;
        const int shape = draw.Next(now, 0.5);
        EXPECT_NE(shape, 0) << "chord " << chord;
        draw.Record(shape, now + 5, shape == 1 ? 4 : 1);
    }
}

// The memory model is fitted to the player: one who misses a shape ten minutes after finding it is modelled as
// forgetting fast, one who finds it after an hour as keeping it, and each is told apart from the same schedule.
TEST(FocusDraw, TheModelIsFittedToHowThePlayerForgets)
{
    FocusDraw fast(8), slow(8);
    const auto practise = [](FocusDraw& draw, bool keepsIt) {
        for (int shape = 0; shape < 8; ++shape) {
            double at = 1000.0 * shape;
            draw.Record(shape, at, 4);
            for (const double gap : {20.0, 600.0, 20.0, 1800.0, 20.0, 3600.0}) {
                at += gap;
                draw.Record(shape, at, keepsIt || gap < 60 ? 4 : 1);
            }
        }
    };
    practise(fast, false);
    practise(slow, true);
    EXPECT_LT(fast.TimeScale(), slow.TimeScale());
    const double later = 1000.0 * 7 + 6060 + 600; // ten minutes after the last shape was last practised
    EXPECT_LT(fast.Recall(7, later), 0.5);
    EXPECT_GT(slow.Recall(7, later), 0.85);
}

TEST(FocusDraw, NothingToDrawFromGivesNoShape)
{
    FocusDraw draw(0);
    EXPECT_EQ(draw.Next(0, 0.5), -1);
}

} // namespace

#include "practice/FocusShapes.h"

namespace {

// The focus draw picks only among the player's selections, and every selected shape comes up.
TEST(FocusShapes, DrawsWithinTheSelectionsOnly)
{
    PracticeChoices choices;
    choices.strings = {1};
    choices.roots = {0, 5};
    choices.flavors = {2};
    choices.inversions = {0, 3};
    FocusShapes focus;
    std::vector<ShapeChoice> seen;
    for (int chord = 0; chord < 60; ++chord) {
        const ShapeChoice shape = focus.Next(choices, chord * 14.0, (chord * 37 % 100) / 100.0);
        EXPECT_EQ(shape.stringSet, 1);
        EXPECT_TRUE(shape.root == 0 || shape.root == 5) << shape.root;
        EXPECT_EQ(shape.flavor, 2);
        EXPECT_TRUE(shape.inversion == 0 || shape.inversion == 3) << shape.inversion;
        if (std::find(seen.begin(), seen.end(), shape) == seen.end())
            seen.push_back(shape);
        focus.Record(shape, chord * 14.0, chord % 3 == 0 ? 1 : 5);
    }
    EXPECT_EQ(seen.size(), 4u);
}

// With a picker the session takes its shape and draws only sharps or flats itself; without, its own five draws.
TEST(FocusShapes, ThePickerReplacesTheSessionsShapeDrawsOnly)
{
    PracticeChoices choices;
    choices.strings = {0, 1, 2};
    choices.roots = {0, 1, 2, 3};
    choices.flavors = {0, 1};
    choices.inversions = {0, 1, 2, 3};
    choices.tones = {true, true, true, true};
    choices.flatPercent = 50;
    RandomSource random;
    PracticeSession session([&choices] { return choices; }, random);
    session.SetShapePicker([](const PracticeChoices&) { return ShapeChoice{2, 3, 1, 2}; });
    random.Script({99});
    session.Start();
    EXPECT_EQ(random.ScriptedLeft(), 0u) << "one draw, for sharps or flats";
    EXPECT_EQ((ShapeChoice{session.StringSet(), session.Root(), session.Flavor(), session.Inversion()}),
              (ShapeChoice{2, 3, 1, 2}));
    EXPECT_FALSE(session.UsesFlats());

    session.SetShapePicker(nullptr);
    random.Script({1, 2, 1, 0, 3});
    session.Stop();
    session.Start();
    EXPECT_EQ(random.ScriptedLeft(), 0u) << "the session's own five draws";
}

} // namespace

namespace {

// The schedule is the same after a restart as before it: the record's chords replayed in order give the draws that
// would have come next without the restart, waits and all.
TEST(FocusShapes, TheRecordReplayedGivesTheSameScheduleAsBeforeARestart)
{
    PracticeChoices choices;
    choices.strings = {0, 1};
    choices.roots = {0, 7};
    choices.flavors = {0, 1, 2};
    choices.inversions = {0, 1, 2, 3};
    FocusShapes running;
    std::vector<ChordRecord> record;
    for (int chord = 0; chord < 150; ++chord) {
        const ShapeChoice shape = running.Next(choices, chord * 14.0, (chord * 37 % 100) / 100.0);
        ChordRecord r;
        r.shownAt = chord * 14000;
        r.root = shape.root == 0 ? "C" : "G";
        r.flavor = shape.flavor;
        r.stringSet = shape.stringSet;
        r.inversion = shape.inversion;
        r.guessSeconds = 5;
        r.result = chord % 7 == 3                       ? ChordResult::Ungraded
                   : (shape.inversion + chord) % 3 == 0 ? ChordResult::Missed
                                                        : ChordResult::Found;
        r.findMs = r.result == ChordResult::Found ? 1000 + 300 * (chord % 9) : -1;
        running.Record(r);
        record.push_back(r);
    }
    FocusShapes restarted;
    for (const ChordRecord& r : record)
        restarted.Replay(r);
    for (int chord = 150; chord < 250; ++chord) {
        const double now = 86400 + chord * 14.0;
        const double random = (chord * 37 % 100) / 100.0;
        const ShapeChoice before = running.Next(choices, now, random);
        ASSERT_EQ(restarted.Next(choices, now, random), before) << "draw " << chord;
        running.Record(before, now + 5, 4);
        restarted.Record(before, now + 5, 4);
    }
}

} // namespace
