// The words the program adds beside the chord box: a shape named as the chord box names it, and a wrong note named
// as the chord on show spells, with the way an octave went.

#include "display/ShapeWords.h"
#include "display/ToneWords.h"
#include "theory/ChordVoicer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShapeWords, AShapeReadsLikeTheChordBox)
{
    EXPECT_EQ(ShapeWords(0, 1, 1), "maj7, 5th String (A), 3rd in Bass");
    EXPECT_EQ(ShapeWords(1, 0, 3), "Dom7, 6th String (E), 7th in Bass") << "the 7th in the bass, not a 3rd";
    EXPECT_EQ(ShapeWords(3, 2, 3), "6, 4th String (D), 6th in Bass");
    EXPECT_EQ(BassToneShortWord(2), "5th");
    EXPECT_STREQ(StringWord(0), "6th String (E)");
    EXPECT_STREQ(StringWord(4), "2nd String (B)");
    EXPECT_STREQ(FlavorWord(99), "?");
}

// Beyond the original three sets, every name of a shape says its voicing with its bass string (the record's CSV,
// ostrel-history, Progress and the screen reader all name shapes so); the chord box's own line keeps the string.
TEST(ShapeWords, ASetBeyondTheThreeSaysItsVoicing)
{
    EXPECT_EQ(ShapeWords(0, 4, 0), "maj7, 5th String (A) Drop-3, Root in Bass");
    EXPECT_EQ(ShapeWords(2, 6, 1), "min7, 5th String (A) Drop-2&4, 3rd in Bass");
    EXPECT_STREQ(BassStringShortWord(3), "6th (E) drop-2");
    EXPECT_STREQ(BassStringShortWord(5), "6th (E) drop-2&4");
    EXPECT_STREQ(BassStringShortWord(7), "??");
    EXPECT_EQ(ChangeWords("D", 2, 0, "G", 1, 2, 4), "Dmin7 to G7 on the A string (drop-3), root to 2nd");
    EXPECT_EQ(ChangeWords("D", 2, 0, "G", 1, 2, 1), "Dmin7 to G7 on the A string, root to 2nd");
    EXPECT_STREQ(StringSetText(4), "5th String (A)");
    EXPECT_STREQ(StringSetVoicingText(4), "Drop-3");
    EXPECT_STREQ(StringSetVoicingText(1), "");
}

// A wrong pitch takes the accidentals of the chord on show, whatever the key's draw said.
// A wrong pitch is named by its interval from the chord's root, and spelled from the root's letter.
TEST(ShapeWords, AWrongPitchIsNamedByItsIntervalFromTheRoot)
{
    const struct {
        const char* chord;
        int root, flavor;
        bool flats;
        int heardPitch;
        const char* interval;
        const char* name;
    } cases[] = {
        {"Cmaj7: Bb", 0, 0, false, 58, "b7", "Bb"},
        {"Cmaj7: G#", 0, 0, false, 56, "#5", "G#"},
        {"Cmaj7: Db", 0, 0, false, 61, "b9", "Db"},
        {"Cmaj7: D#", 0, 0, false, 63, "#9", "D#"},
        {"Cmaj7: F#", 0, 0, false, 66, "#11", "F#"},
        {"Cmin7b5: Ab, no fifth beside it", 0, 5, true, 56, "b13", "Ab"},
        {"Cmin7: its own Eb", 0, 2, true, 63, "b3", "Eb"},
        {"Ebmaj7: F#, not Gb", 3, 0, true, 66, "#9", "F#"},
        {"F#7: E", 6, 1, false, 64, "b7", "E"},
        {"Dbmaj7: G", 1, 0, true, 67, "#11", "G"},
        {"Emaj7: D#, its own 7th", 4, 0, false, 63, "7", "D#"},
        {"Bmaj7: the #9 would be C##", 11, 0, false, 62, "#9", "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord);
        ChordVoicer voicer;
        voicer.VoiceFlavor(c.root, c.flavor, 1, 0, c.flats);
        SpelledChord chord;
        PitchClassName(c.root, c.flats, chord.root);
        for (int i = 0; i < 4; ++i)
            chord.notes[static_cast<std::size_t>(i)] = voicer.NoteAt(i).name;
        const IntervalName named = NameFromRoot(c.heardPitch % 12, chord);
        EXPECT_EQ(named.interval, c.interval);
        EXPECT_STREQ(named.name.data(), c.name);
    }
}

TEST(ShapeWords, AnOctaveSlipSaysWhichWay)
{
    SpelledChord c7;
    c7.root = {'C'};
    c7.notes = {NoteName{'C'}, NoteName{'E'}, NoteName{'G'}, NoteName{'B', 'b'}};
    EXPECT_STREQ(SlipName(55, 67, c7).data(), "G\xE2\x86\x93");
    EXPECT_STREQ(SlipName(79, 67, c7).data(), "G\xE2\x86\x91");
    EXPECT_STREQ(SlipName(66, 67, c7).data(), "F#") << "no arrow for a semitone";
    EXPECT_EQ(SlipText(4, 55, 67, c7), "2nd String (B): G, an octave low");
    EXPECT_EQ(SlipText(4, 79, 67, c7), "2nd String (B): G, an octave high");
    EXPECT_EQ(SlipText(2, 54, 55, c7), "4th String (D): F# (#11) heard, G wanted");
    EXPECT_EQ(SlipText(3, 59, 58, c7), "3rd String (G): B (7) heard, Bb wanted");
}

} // namespace
