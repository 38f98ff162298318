// The words the program adds beside the chord box: a shape named as the chord box names it, and a wrong note named
// as the chord on show spells, with the way an octave went.

#include "display/ShapeWords.h"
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

// A wrong pitch takes the accidentals of the chord on show, whatever the key's draw said.
TEST(ShapeWords, ASlipIsSpelledAsTheChordSpellsItsNotes)
{
    const struct {
        const char* chord;
        int root, flavor;
        bool drawnFlats;
        int heardPitch, wantedPitch;
        const char* name;
    } cases[] = {
        {"Emaj7 (D# on the board)", 4, 0, true, 63, 64, "D#"},
        {"E7 (G# on the board)", 4, 1, true, 61, 62, "C#"},
        {"Bmin7 (F# on the board)", 11, 2, true, 70, 69, "A#"},
        {"Ebmaj7 (flats on the board)", 3, 0, false, 66, 67, "Gb"},
        {"Cmaj7 (all naturals): the key's draw", 0, 0, true, 61, 60, "Db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord);
        ChordVoicer voicer;
        voicer.VoiceFlavor(c.root, c.flavor, 1, 0, c.root == 3 || c.drawnFlats);
        std::array<NoteName, 4> names{};
        for (int i = 0; i < 4; ++i)
            names[static_cast<std::size_t>(i)] = voicer.NoteAt(i).name;
        const bool flats = SpellsWithFlats(names, c.drawnFlats);
        EXPECT_STREQ(SlipName(c.heardPitch, c.wantedPitch, flats).data(), c.name);
    }
}

TEST(ShapeWords, AnOctaveSlipSaysWhichWay)
{
    EXPECT_STREQ(SlipName(55, 67, false).data(), "G\xE2\x86\x93");
    EXPECT_STREQ(SlipName(79, 67, false).data(), "G\xE2\x86\x91");
    EXPECT_STREQ(SlipName(66, 67, true).data(), "Gb") << "no arrow for a semitone";
    EXPECT_EQ(SlipText(4, 55, 67, false), "2nd String (B): G, an octave low");
    EXPECT_EQ(SlipText(4, 79, 67, false), "2nd String (B): G, an octave high");
    EXPECT_EQ(SlipText(2, 54, 55, false), "4th String (D): F# heard, G wanted");
}

} // namespace
