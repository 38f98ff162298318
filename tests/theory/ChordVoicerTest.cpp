#include "VoicingTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct WorkedExample {
    const char* chord;
    int root;
    int flavor;
    int stringSet;
    int inversion;
    const char* notes[4];
};

void PrintTo(const WorkedExample& testCase, std::ostream* os)
{
    *os << testCase.chord;
}

class VoiceChordWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(VoiceChordWorkedExample, PlacesEveryNoteAsTheChartSays)
{
    const WorkedExample& c = GetParam();
    for (bool useFlats : {false, true}) {
        ChordVoicer voicer;
        voicer.VoiceFlavor(c.root, c.flavor, c.stringSet, c.inversion, useFlats);
        for (int position = 0; position < 4; ++position)
            EXPECT_EQ(Describe(voicer.NoteAt(position)), c.notes[position])
                << "position " << position << (useFlats ? " with flats" : " with sharps");
    }
}

// Natural roots only, so both flat choices spell alike.
INSTANTIATE_TEST_SUITE_P(
    Chart, VoiceChordWorkedExample,
    ::testing::Values(
        WorkedExample{"Cmaj7_AString_Root", 0, 0, 1, 0, {"1/3/0/C", "2/5/2/G", "3/4/3/B", "4/5/1/E"}},
        WorkedExample{"Cmaj7_LowEString_Root", 0, 0, 0, 0, {"0/8/0/C", "2/9/3/B", "3/9/1/E", "4/8/2/G"}},
        WorkedExample{"Cmaj7_DString_Second", 0, 0, 2, 2, {"2/5/2/G", "3/5/0/C", "4/5/1/E", "5/7/3/B"}},
        WorkedExample{"E7_LowEString_OpenBassMovesTo12", 4, 1, 0, 0, {"0/12/0/E", "2/12/3/D", "3/13/1/G#", "4/12/2/B"}},
        WorkedExample{"G7_LowEString_Third_OctaveRetry", 7, 1, 0, 3, {"0/13/3/F", "2/12/2/D", "3/12/0/G", "4/12/1/B"}},
        // The four sets beyond the original three, worked from a chord chart: 8 10 9 9 x x, x 3 x 4 5 3, ...
        WorkedExample{"Cmaj7_LowEDropTwo_Root", 0, 0, 3, 0, {"0/8/0/C", "1/10/2/G", "2/9/3/B", "3/9/1/E"}},
        WorkedExample{"G7_LowEDropTwo_Second", 7, 1, 3, 2, {"0/10/2/D", "1/10/0/G", "2/9/1/B", "3/10/3/F"}},
        WorkedExample{"Cmaj7_ADropThree_Root", 0, 0, 4, 0, {"1/3/0/C", "3/4/3/B", "4/5/1/E", "5/3/2/G"}},
        WorkedExample{"Cmaj7_ADropThree_First", 0, 0, 4, 1, {"1/7/1/E", "3/5/0/C", "4/8/2/G", "5/7/3/B"}},
        WorkedExample{"Cmaj7_LowEDropTwoFour_Root", 0, 0, 5, 0, {"0/8/0/C", "1/10/2/G", "3/9/1/E", "4/12/3/B"}},
        WorkedExample{"Dmin7_LowEDropTwoFour_Third", 2, 2, 5, 3, {"0/8/3/C", "1/8/1/F", "3/7/0/D", "4/10/2/A"}},
        WorkedExample{"Cmaj7_ADropTwoFour_Root", 0, 0, 6, 0, {"1/3/0/C", "2/5/2/G", "4/5/1/E", "5/7/3/B"}},
        WorkedExample{"Amin7_ADropTwoFour_First", 9, 2, 6, 1, {"1/3/1/C", "2/5/3/G", "4/5/2/E", "5/5/0/A"}}),
    [](const auto& testCase) { return std::string(testCase.param.chord); });

TEST(FindBassFret, LowestFretFromTheOpenString)
{
    EXPECT_EQ(ChordVoicer::FindBassFret(4, 0), 0);   // E on the low E string: open
    EXPECT_EQ(ChordVoicer::FindBassFret(3, 0), 11);  // D# just below the octave
    EXPECT_EQ(ChordVoicer::FindBassFret(0, 1), 3);   // C on the A string
    EXPECT_EQ(ChordVoicer::FindBassFret(12, 1), -1); // not a pitch class
    EXPECT_EQ(ChordVoicer::FindBassFret(0, 6), -1);  // no such string
}

TEST(FindFretNear, SearchesUpwardThenDownwardWithinFiveFretsOnTheNeck)
{
    struct Case {
        int pitchClass, string, centre, fret;
    } cases[] = {
        {7, 2, 3, 5},   // G on the D string above a bass at 3
        {2, 2, 13, 12}, // D on the D string found downward
        {2, 2, 1, -1},  // would need the open string or fret 12: outside 1..6
        {2, 2, 17, 12}, // the window's lowest fret
        {4, 5, 17, 12}, // E on the high E string: 17 would be A, 12 is five below
        {9, 5, 17, 17}, // the last fret itself
        {9, 5, 11, -1}, // six frets away in either direction is never found
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChordVoicer::FindFretNear(c.pitchClass, c.string, c.centre), c.fret)
            << "pitch class " << c.pitchClass << " string " << c.string << " centre " << c.centre;
}

TEST(FindTone, FindsEachToneOnceAndNothingElse)
{
    ChordVoicer voicer;
    voicer.VoiceFlavor(0, 0, 1, 0, false); // C maj7 drop-2 from the A string: tones 0 2 3 1
    const int expectedPosition[4] = {0, 3, 1, 2};
    for (int tone = 0; tone < 4; ++tone) {
        ASSERT_NE(voicer.FindTone(tone), nullptr);
        EXPECT_EQ(voicer.FindTone(tone), &voicer.NoteAt(expectedPosition[tone])) << "tone " << tone;
    }
    EXPECT_EQ(voicer.FindTone(4), nullptr);
    EXPECT_EQ(voicer.FindTone(-1), nullptr);
    EXPECT_STREQ(voicer.NoteAt(3).name.data(), "E");
}

TEST(VoiceChord, RevoicingOverwritesEveryEntry)
{
    ChordVoicer voicer;
    voicer.VoiceFlavor(7, 1, 0, 3, false); // needs the octave retry
    voicer.VoiceFlavor(0, 0, 2, 2, true);
    EXPECT_EQ(Describe(voicer.NoteAt(0)), "2/5/2/G");
    EXPECT_EQ(Describe(voicer.NoteAt(3)), "5/7/3/B");
}

// Four pitch classes that no flavor produces can miss a note on both attempts; the voicing must
// still be playable: every note on the neck, sounding its pitch class, on rising strings.
TEST(VoiceChordBeyondTheTables, ANoteMissedTwiceStillLandsOnTheNeck)
{
    ChordVoicer voicer;
    int missedTwice = 0;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            for (int c = 0; c < 12; ++c) {
                for (int d = 0; d < 12; ++d) {
                    for (int stringSet = 0; stringSet < 3; ++stringSet) {
                        const ChordVoicer::PitchClasses pcs{a, b, c, d};
                        voicer.VoiceChord(pcs, stringSet, 0, stringSet == 0, SeventhFamily, false);
                        std::set<int> strings;
                        bool farNote = false;
                        for (int p = 0; p < 4; ++p) {
                            const VoicingNote& note = voicer.NoteAt(p);
                            ASSERT_GE(note.fret, 1);
                            ASSERT_LE(note.fret, kLastFret);
                            ASSERT_EQ(SoundingPitchClass(note), pcs[note.tone]);
                            strings.insert(note.string);
                            farNote = farNote || std::abs(note.fret - voicer.NoteAt(0).fret) > 5;
                        }
                        ASSERT_EQ(strings.size(), 4u);
                        missedTwice += farNote;
                    }
                }
            }
        }
    }
    EXPECT_GT(missedTwice, 0) << "no input reached the bound, so this test shows nothing";
}

TEST(VoiceChordBeyondTheTables, OutOfRangeArgumentsGiveAValidShape)
{
    ChordVoicer voicer;
    voicer.VoiceChord({12, 16, 19, 23}, 7, -1, true, static_cast<ChordFamily>(9), false);
    std::set<int> tones;
    for (int p = 0; p < 4; ++p) {
        const VoicingNote& note = voicer.NoteAt(p);
        EXPECT_GE(note.string, 0);
        EXPECT_LT(note.string, kStringCount);
        EXPECT_GE(note.fret, 1);
        EXPECT_LE(note.fret, kLastFret);
        tones.insert(note.tone);
    }
    EXPECT_EQ(tones.size(), 4u);
    EXPECT_EQ(&voicer.NoteAt(-3), &voicer.NoteAt(0));
    EXPECT_EQ(&voicer.NoteAt(9), &voicer.NoteAt(3));
}

} // namespace
