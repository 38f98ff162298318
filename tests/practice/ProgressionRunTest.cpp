// A progression as a run plays it, and a drawn shape placed in a region of the neck.

#include "practice/ProgressionRun.h"
#include "practice/PracticeSession.h"
#include "theory/ChordFlavor.h"
#include "theory/Progression.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Title(const PlacedChoice& choice)
{
    std::string text;
    ChordSymbol(choice.shape.root, choice.shape.flavor, choice.useFlats, text);
    return text;
}

std::string Frets(const ChordVoicer& voicer)
{
    std::string text;
    for (int p = 0; p < 4; ++p)
        text += (p ? " " : "") + std::to_string(voicer.NoteAt(p).fret);
    return text;
}

// Tonic 0 is C, the key the round starts from; the string set keeps its default, 1, the A string.
ProgressionChoices IiVIAllKeys()
{
    ProgressionChoices choices;
    choices.builtIn = 0; // ii-V-I
    choices.keys = ProgressionChoices::Keys::All;
    choices.tonic = 0;
    return choices;
}

TEST(ProgressionRun, PlaysEachKeyRoundTheCycleOfFourthsAndKnowsTheChordBefore)
{
    ProgressionRun run;
    std::string refused;
    ASSERT_TRUE(run.Prepare(IiVIAllKeys(), refused)) << refused;
    RandomSource random;
    std::vector<std::string> titles;
    EXPECT_FALSE(run.Before());
    // Twelve keys of three chords: chord i belongs to key i / 3 of the cycle C, F, Bb, Eb, Ab, Db,
    // Gb, B, E, A, D, G. So index 3 opens F, and index 23 closes the eighth key, B.
    for (int i = 0; i < 36; ++i) {
        const PlacedChoice chord = run.Next(random);
        EXPECT_EQ(chord.shape.stringSet, 1);
        titles.push_back(Title(chord));
        if (i == 1) {
            EXPECT_EQ(run.Where(), "ii-V-I in C, 2 of 3");
        }
        if (i == 3) {
            EXPECT_EQ(run.Where(), "ii-V-I in F, 1 of 3");
            ASSERT_TRUE(run.Before());
            EXPECT_EQ(run.Before()->chord, (ChordName{0, 0, false})) << "the key's first chord follows Cmaj7";
            EXPECT_EQ(chord.shape.inversion, 0) << "each key starts anew in the chosen inversion";
        }
    }
    const std::vector<std::string> firstSix{"Dmin7", "G7", "Cmaj7", "Gmin7", "C7", "Fmaj7"};
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6), firstSix);
    EXPECT_EQ(titles[6], "Cmin7") << "Bb: spelled with flats";
    EXPECT_EQ(titles[23], "Bmaj7");
    EXPECT_EQ(Title(run.Next(random)), "Dmin7") << "round again";
}

// A missed change, drilled: its chord before and itself again, then the progression goes on where it was.
TEST(ProgressionRun, AChangePlayedAgainComesBackBeforeTheProgressionGoesOn)
{
    ProgressionChoices choices = IiVIAllKeys();
    choices.keys = ProgressionChoices::Keys::One;
    ProgressionRun run;
    std::string refused;
    ASSERT_TRUE(run.Prepare(choices, refused)) << refused;
    RandomSource random;
    run.RepeatChange(); // nothing before the first chord: nothing to repeat
    std::vector<std::string> titles;
    std::vector<std::string> places;
    for (int i = 0; i < 5; ++i) {
        titles.push_back(Title(run.Next(random)));
        places.push_back(run.Where());
        // Called while G7 is the current chord, it puts the chord before and G7 itself next in
        // line: i = 2 and 3 are those two, and i = 4 takes up the progression at its third chord.
        if (i == 1)
            run.RepeatChange(); // Dmin7 to G7 missed
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Dmin7", "G7", "Dmin7", "G7", "Cmaj7"}));
    EXPECT_EQ(places[2], "ii-V-I in C, 1 of 3, again");
    EXPECT_EQ(places[3], "ii-V-I in C, 2 of 3, again");
    EXPECT_EQ(places[4], "ii-V-I in C, 3 of 3");
    ASSERT_TRUE(run.Before());
    EXPECT_EQ(run.Before()->chord, (ChordName{7, 1, false})) << "Cmaj7 follows the G7 played again";
}

TEST(ProgressionRun, RandomKeysComeOnceARoundAndNeverTwiceInARow)
{
    ProgressionChoices choices = IiVIAllKeys();
    choices.keys = ProgressionChoices::Keys::Random;
    ProgressionRun run;
    std::string refused;
    ASSERT_TRUE(run.Prepare(choices, refused)) << refused;
    RandomSource random;
    // A fixed seed, so that a failure comes back on the next run.
    random.Seed(5);
    int lastTonic = -1;
    for (int round = 0; round < 20; ++round) {
        std::set<int> tonics;
        for (int key = 0; key < 12; ++key) {
            run.Next(random);
            const PlacedChoice five = run.Next(random);
            // For the G7 of C: (7 + 5) % 12 = 0.
            const int tonic = (five.shape.root + 5) % 12; // the V's root a fifth above the tonic
            run.Next(random);
            // Within a round the count of twelve below already rules out a repeat. This guards the
            // seam, where the last key of one round meets the first of the next.
            EXPECT_NE(tonic, lastTonic) << "round " << round;
            tonics.insert(tonic);
            lastTonic = tonic;
        }
        EXPECT_EQ(tonics.size(), 12u) << "round " << round;
    }
}

TEST(ProgressionRun, LeavesOutTheKeysWithAChordThatHasNoPlaceAndRefusesWhenNoneIsLeft)
{
    ProgressionChoices choices = IiVIAllKeys();
    // One chord without a place drops its whole key: for E it is the V, B7, for A the ii, Bmin7.
    // LeftOut names that chord and lists the keys in the order of the cycle.
    choices.region = {5, 9};
    ProgressionRun run;
    std::string refused;
    ASSERT_TRUE(run.Prepare(choices, refused)) << refused;
    EXPECT_EQ(run.LeftOut(), "Within frets 5 to 9, ii-V-I has a place on the A string in 7 of the 12 keys. Left out: "
                             "Bb (Bbmaj7), Db (Dbmaj7), B (Bmaj7), E (B7), A (Bmin7).");
    RandomSource random;
    std::vector<std::string> tonics;
    // Seven keys of three chords; the third chord of each is its I, which names the key.
    for (int i = 0; i < 21; ++i) {
        const PlacedChoice chord = run.Next(random);
        if (i % 3 == 2)
            tonics.push_back(Title(chord));
    }
    EXPECT_EQ(tonics, (std::vector<std::string>{"Cmaj7", "Fmaj7", "Ebmaj7", "Abmaj7", "Gbmaj7", "Dmaj7", "Gmaj7"}))
        << "the cycle of fourths, the keys left out passed over";
    EXPECT_EQ(Title(run.Next(random)), "Dmin7") << "and round again";

    choices.keys = ProgressionChoices::Keys::One;
    choices.tonic = 10;
    EXPECT_FALSE(run.Prepare(choices, refused)) << "the one key chosen has no place";
    // This run was prepared and playing a moment ago: a refused Prepare does not leave the old
    // progression ready to go on.
    EXPECT_FALSE(run.Prepared());
    EXPECT_EQ(refused, "Bbmaj7 has no shape on the A string within frets 5 to 9 (in Bb): widen the frets or choose "
                       "another bass string.");
    choices.tonic = 0;
    EXPECT_TRUE(run.Prepare(choices, refused)) << "C alone has a place for each";
    // One key and nothing left out: the sentence about the seven keys does not linger.
    EXPECT_EQ(run.LeftOut(), "");

    choices.keys = ProgressionChoices::Keys::All;
    choices.region = {15, 17};
    EXPECT_FALSE(run.Prepare(choices, refused)) << "no key has a place";
    // Looks for a part of the message, which leaves open which chord of C it names; C is the first
    // key of the round.
    EXPECT_TRUE(refused.find("has no shape on the A string within frets 15 to 17 (in C)") != std::string::npos)
        << refused;

    // With -1 no built-in progression is chosen, and these choices hold no typed one either.
    choices.builtIn = -1;
    EXPECT_FALSE(run.Prepare(choices, refused));
    EXPECT_EQ(refused, "No chords to play: choose a progression or type one.");
}

TEST(ProgressionRun, TheSessionShowsEachChordWhereTheRunPlacesIt)
{
    ProgressionChoices chosen = IiVIAllKeys();
    chosen.keys = ProgressionChoices::Keys::One;
    // The region goes in twice: here for the run, which places the chords, and below in the
    // session's own choices.
    chosen.region = {12, 17};
    ProgressionRun run;
    std::string refused;
    ASSERT_TRUE(run.Prepare(chosen, refused)) << refused;
    PracticeChoices choices;
    choices.tones = {true, true, true, true};
    choices.region = chosen.region;
    RandomSource random;
    PracticeSession session([&] { return choices; }, random);
    // The session asks the run for each chord instead of drawing it, so the run's order is the
    // order shown.
    session.SetProgression([&] { return std::optional<PlacedChoice>(run.Next(random)); });
    std::vector<ChordRecord> records;
    session.SetChordEndHandler([&](const ChordRecord& record) { records.push_back(record); });
    session.Start();
    std::vector<std::string> shown;
    for (int chord = 0; chord < 4; ++chord) {
        shown.push_back(session.ChordTitle());
        for (int position = 0; position < 4; ++position) {
            const int fret = session.Voicer().NoteAt(position).fret;
            EXPECT_TRUE(fret >= 12 && fret <= 17) << session.ChordTitle() << ": " << Frets(session.Voicer());
        }
        // Ends the chord on the spot, which calls the record handler: four passes leave four
        // records, with a fifth chord showing.
        session.NextChordNow();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Dmin7", "G7", "Cmaj7", "Dmin7"}));
    // The record knows each change: the chord before, as spelled, with its flavor and inversion.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].previousRoot, "") << "the run's first chord is no change";
    EXPECT_EQ(std::tuple(records[1].previousRoot, records[1].previousFlavor, records[1].previousInversion),
              std::tuple(std::string("D"), 2, records[0].inversion));
    EXPECT_EQ(records[3].previousRoot, "C") << "Cmaj7 to the Dmin7 of the next time round";

    // Drawn chords are no changes.
    session.Stop();
    session.SetProgression(nullptr);
    records.clear();
    session.Start();
    // Three chords begin and two end, so there are two records. The second has a chord before it,
    // yet names none, because that one was drawn.
    session.NextChordNow();
    session.NextChordNow();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].previousRoot, "");
    EXPECT_EQ(records[1].previousFlavor, -1);
}

// The drill shows a drawn shape at its chart frets when the region holds them, else twelve frets away, and draws
// again while the shape has no place there.
TEST(ProgressionRun, TheDrillPlacesItsShapesInTheRegion)
{
    // One row in each list but the inversions, so of a chord's five draws, string, root, flavor,
    // flats and inversion, the last settles the shape.
    PracticeChoices choices;
    choices.strings = {1};
    choices.roots = {0};
    choices.flavors = {0};
    choices.inversions = {0, 2}; // Cmaj7 from the A string: 3 5 4 5, or 10 10 9 12
    choices.tones = {true, true, true, true};
    RandomSource random;
    PracticeSession session([&] { return choices; }, random);
    random.Script({0, 0, 0, 0, 0}); // root position
    session.Start();
    EXPECT_EQ(Frets(session.Voicer()), "3 5 4 5") << "the whole neck: the chart's frets";
    session.Stop();

    // The chart's 3 5 4 5 lies below fret 12; twelve frets up it is 15 17 16 17, inside the
    // region.
    choices.region = {12, 17};
    random.Script({0, 0, 0, 0, 0});
    session.Start();
    EXPECT_EQ(Frets(session.Voicer()), "15 17 16 17");
    session.Stop();

    // 3 5 4 5 begins below fret 6 and 15 17 16 17 lies beyond 12, so root position does not fit.
    // The whole chord is drawn again, with five new numbers and not just a new inversion: the
    // closing 1 picks index 1 of {0, 2}, the second inversion, which fits at 10 10 9 12.
    choices.region = {6, 12};
    random.Script({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); // root position has no place there: drawn again
    session.Start();
    EXPECT_EQ(session.Inversion(), 2);
    EXPECT_EQ(Frets(session.Voicer()), "10 10 9 12");
}

// The same shape twelve frets away: found there when the region holds it (and said so), a slip of the whole chord
// when it does not; off, as the drill always was, it is not listened for.
TEST(ProgressionRun, TheSameShapeTwelveFretsAwayIsTheSameShape)
{
    PracticeChoices choices;
    choices.strings = {1};
    choices.roots = {0};
    choices.flavors = {0};
    choices.inversions = {0}; // Cmaj7 at 3 5 4 5; twelve frets up at 15 17 16 17
    choices.tones = {true, true, true, true};
    RandomSource random;
    PracticeSession session([&] { return choices; }, random);
    session.Outcome().SetListening(true);
    session.Start();
    EXPECT_EQ(session.Outcome().TwelveAway(), 0) << "off";
    session.Stop();

    choices.twelveFretsAlike = true;
    session.Start();
    // The chord is shown at 3 5 4 5 and the whole neck also holds 15 17 16 17, so TwelveAway gives
    // the distance up to that other place.
    EXPECT_EQ(session.Outcome().TwelveAway(), 12);
    HeardNow there;
    there.audioMs = 600;
    there.foundTwelveAway = true;
    EXPECT_TRUE(session.Outcome().Hear(there));
    EXPECT_TRUE(session.Outcome().Found());
    EXPECT_EQ(session.Outcome().FoundTwelveAway(), 12);
    EXPECT_EQ(session.Outcome().Result(), ChordResult::Found);
    session.Stop();

    choices.region = {1, 12}; // the region holds only the chart's frets
    session.Start();
    // The same reading as the find above, with a misplayed entry added. Now that frets 15 to 17
    // are outside the region it is a slip, and the entry for a single note must not turn into a
    // mark.
    HeardNow slip = there;
    slip.misplayed = {60, 0, 0, 0};
    EXPECT_FALSE(session.Outcome().Hear(slip));
    EXPECT_FALSE(session.Outcome().Found());
    EXPECT_EQ(session.Outcome().PlayedTwelveAway(), 12);
    EXPECT_EQ(session.Outcome().Marks(), (std::array<int, 4>{})) << "the whole chord, not one wrong note";
    HeardNow right;
    // A later reading, 1200 after 600, with the chord at its shown frets: it finds the chord and
    // wipes the slip, so both distances are back at 0.
    right.audioMs = 1200;
    right.found = true;
    EXPECT_TRUE(session.Outcome().Hear(right)) << "then played where shown";
    EXPECT_EQ(session.Outcome().PlayedTwelveAway(), 0);
    EXPECT_EQ(session.Outcome().FoundTwelveAway(), 0);
}

} // namespace
