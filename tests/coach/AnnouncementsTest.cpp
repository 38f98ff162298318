// What the screen reader is told, snapshot after snapshot: each new chord with its count, each mark, the find, the
// notes not heard and a grade, each once.

#include "coach/Announcements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

RunSnapshot Cmaj7(int chord)
{
    RunSnapshot now;
    now.chord = chord;
    now.title = "Cmaj7";
    now.shapeWords = "5th String (A), Root in Bass";
    now.listening = true;
    now.foundWords = FoundByEarWords(0, 1);
    return now;
}

TEST(Announcements, EachThingIsSaidOnceAsItHappens)
{
    Announcements said;
    RunSnapshot now = Cmaj7(1);
    EXPECT_EQ(said.Next(now), (Lines{"Cmaj7, 5th String (A), Root in Bass", "Chords practiced: 1"}));
    EXPECT_EQ(said.Next(now), Lines{}) << "repainted, nothing new";

    now.marks[2] = 54;
    now.markWords[2] = "4th String (D): F# (#11) heard, G wanted";
    EXPECT_EQ(said.Next(now), Lines{"4th String (D): F# (#11) heard, G wanted"});
    EXPECT_EQ(said.Next(now), Lines{});

    now.marks = {};
    now.found = true;
    now.foundWords = FoundByEarWords(1, 1);
    EXPECT_EQ(said.Next(now), Lines{"Found by ear: 1 of 1"}) << "the mark's going is not said";

    now.grade = ChordResult::Missed;
    now.gradeWords = GradeWords(now.grade);
    EXPECT_EQ(said.Next(now), Lines{"Graded: missed it"});

    // The next chord: all anew, said with its count.
    RunSnapshot next = Cmaj7(2);
    next.title = "G7";
    next.missingWords = "Not heard: B, F";
    EXPECT_EQ(said.Next(next), (Lines{"G7, 5th String (A), Root in Bass", "Chords practiced: 2", "Not heard: B, F"}));
    said.Forget(); // the same chord again
    EXPECT_EQ(said.Next(next).size(), 3u);
}

TEST(Announcements, NotListeningOnlyTheChordAndTheGradeAreSaid)
{
    Announcements said;
    RunSnapshot now = Cmaj7(0);
    now.listening = false;
    now.marks[0] = 47;
    now.markWords[0] = "a mark nobody listened for";
    now.found = true;
    EXPECT_EQ(said.Next(now).size(), 2u);
    now.grade = ChordResult::Knew;
    now.gradeWords = GradeWords(now.grade);
    EXPECT_EQ(said.Next(now), Lines{"Graded: knew it"});
    now.title.clear(); // between chords
    EXPECT_EQ(said.Next(now), Lines{});
}

} // namespace
