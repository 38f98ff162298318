// The grid of a run in time, beat by beat with no clock: the bar counted in, the accents, and a chord asked for
// between beats coming on the next one.

#include "coach/BeatGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Does = BeatGrid::Does;

// Plays beats 0..last: each beat's click (1 accented, 0 not) and what it did for the run (. nothing, S a step,
// N the next chord, A the same again); `between` asks for chords after the beat of that number.
struct Played {
    std::vector<int> clicks;
    std::string does;
};
Played Play(BeatGrid& grid, int last, const std::map<int, std::function<void()>>& between = {})
{
    Played played;
    for (int beat = 0; beat <= last; ++beat) {
        played.clicks.push_back(grid.Click(beat) ? 1 : 0);
        const Does does = BeatGrid::StepsTheRun(beat) ? grid.OnBeat(beat).does : Does::Nothing;
        played.does += ".SNA"[static_cast<int>(does)];
        if (const auto ask = between.find(beat); ask != between.end())
            ask->second();
    }
    return played;
}

TEST(BeatGrid, ABarIsCountedInThenEachChordsFirstBeatIsAccented)
{
    BeatGrid grid;
    grid.Start(2);
    EXPECT_TRUE(grid.CountingIn());
    const Played played = Play(grid, 9);
    EXPECT_EQ(played.clicks, (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(played.does, ".....SSSSS") << "the first chord is on show from the start: its first beat is no step";
    EXPECT_FALSE(grid.CountingIn());
}

TEST(BeatGrid, AChordAskedForBetweenBeatsComesOnTheNextAndTheAccentsCountFromIt)
{
    BeatGrid grid;
    grid.Start(4);
    bool waits = false, againWaits = false;
    const Played played = Play(grid, 11,
                               {{5, [&] { waits = grid.Ask(Does::NextChord, true); }},
                                {6, [&] { againWaits = grid.Ask(Does::Again, false); }}});
    EXPECT_TRUE(waits);
    EXPECT_TRUE(againWaits);
    EXPECT_EQ(played.clicks, (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1}))
        << "the count-in, the first chord on beat 4, the next on 6, the same again on 7, its four beats";
    EXPECT_EQ(played.does, ".....SNASSSS");
}

TEST(BeatGrid, APedalsNextChordSaysSoAndNothingWaitsBeforeTheGridBegins)
{
    BeatGrid grid;
    EXPECT_FALSE(grid.Ask(Does::NextChord, true)) << "not in time: at once";
    grid.Start(4);
    EXPECT_FALSE(grid.Ask(Does::NextChord, true)) << "in the bar counted in: at once";
    Play(grid, 5);
    EXPECT_TRUE(grid.Ask(Does::NextChord, true));
    grid.Click(6);
    const BeatGrid::Beat beat = grid.OnBeat(6);
    EXPECT_EQ(beat.does, Does::NextChord);
    EXPECT_TRUE(beat.byPedal);
    grid.Stop();
    EXPECT_EQ(grid.OnBeat(7).does, Does::Nothing) << "stopped, a beat still on its way does nothing";
}

} // namespace
