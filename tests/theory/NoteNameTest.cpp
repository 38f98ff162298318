/*
 * Checks note names in three directions: from a pitch class alone, from a whole chord, and from a
 * name back to its pitch class. A lone pitch class gets a sharp or flat name from a fixed list,
 * whereas SpellChord gives each tone the letter that its family calls for, so one pitch can have
 * different names in different chords. Input that cannot be named must give "?", and an unreadable
 * name -1.
 */
#include "theory/NoteName.h"
#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PitchClassName, BothFormsNameEveryPitchClassWithSharpsOrFlats)
{
    const char* sharps[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const char* flats[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // Runs one step past both ends of 0..11; the condition below yields "?" there before either
    // array is indexed.
    for (int pc = -1; pc <= 12; ++pc) {
        for (bool useFlats : {false, true}) {
            const std::string expected = (pc < 0 || pc > 11) ? "?" : (useFlats ? flats : sharps)[pc];
            NoteName name;
            // Filled with a visible character so that bytes left unwritten show up: the name must
            // be followed by zeros to the end of the buffer, not just by one terminator.
            name.fill('x');
            PitchClassName(pc, useFlats, name);
            EXPECT_EQ(std::string(name.data()), expected) << pc << (useFlats ? " flats" : " sharps");
            for (std::size_t i = expected.size(); i < name.size(); ++i)
                EXPECT_EQ(name[i], '\0') << "byte " << i << " of " << expected;

            // The string form has to replace the old text, not append to it.
            std::string title = "previous chord";
            PitchClassName(pc, useFlats, title);
            EXPECT_EQ(title, expected);
        }
    }
}

// The names follow the order of the flavor's offsets, so a rootless ninth chord begins with its
// ninth: C9 is D, E, G, Bb.
struct SpellingCase {
    const char* chord;
    int root;
    int flavor;
    bool useFlats;
    const char* names[4];
};

// GoogleTest finds this overload by argument type and prints the chord's name for a failing case
// instead of its raw bytes.
void PrintTo(const SpellingCase& testCase, std::ostream* os)
{
    *os << testCase.chord;
}

class SpellChord : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(SpellChord, NamesEachToneByItsLetter)
{
    const SpellingCase& c = GetParam();
    const ChordFlavor& flavor = kFlavorTable[c.flavor];
    ChordVoicer::PitchClasses pitchClasses{};
    // Wraps tones above the octave: DbMaj7 has root 1 and offsets 0, 4, 7, 11, which give 1, 5, 8,
    // 0, that is Db, F, Ab, C.
    for (int i = 0; i < 4; ++i)
        pitchClasses[i] = (c.root + flavor.offsets[i]) % 12;
    ChordVoicer::ToneNames names{};
    ChordVoicer::SpellChord(pitchClasses, c.useFlats, FamilyOfFlavor(c.flavor), names);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(names[i].data()), c.names[i]) << "tone " << i;
}

// SpellChord is not given the root, so the letters follow from the first tone. E9 starts on pitch
// class 6: as F# it leads to G#, B, D, and as Gb to Ab, Cb, Ebb, although the root E is spelled
// alike either way. Emaj7 starts on a natural and comes out the same with sharps or flats, its D#
// included, because the seventh above E must be a D.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, SpellChord,
                         ::testing::Values(SpellingCase{"Cmaj7", 0, 0, false, {"C", "E", "G", "B"}},
                                           SpellingCase{"Cmaj7Flats", 0, 0, true, {"C", "E", "G", "B"}},
                                           SpellingCase{"C7", 0, 1, false, {"C", "E", "G", "Bb"}},
                                           SpellingCase{"CSharpMaj7", 1, 0, false, {"C#", "E#", "G#", "B#"}},
                                           SpellingCase{"DbMaj7", 1, 0, true, {"Db", "F", "Ab", "C"}},
                                           SpellingCase{"GbMin7", 6, 2, true, {"Gb", "Bbb", "Db", "Fb"}},
                                           SpellingCase{"FSharpMin7", 6, 2, false, {"F#", "A", "C#", "E"}},
                                           SpellingCase{"CSharp7Sharp5", 1, 7, false, {"C#", "E#", "G##", "B"}},
                                           SpellingCase{"E7Sharp5", 4, 7, false, {"E", "G#", "B#", "D"}},
                                           SpellingCase{"Cdim", 0, 6, false, {"C", "Eb", "Gb", "Bbb"}},
                                           SpellingCase{"GbDim", 6, 6, true, {"Gb", "Bbb", "Dbb", "Fbb"}},
                                           SpellingCase{"Db7b5", 1, 12, true, {"Db", "F", "Abb", "Cb"}},
                                           SpellingCase{"C9", 0, 10, false, {"D", "E", "G", "Bb"}},
                                           SpellingCase{"Cmin9", 0, 11, false, {"D", "Eb", "G", "Bb"}},
                                           SpellingCase{"E9", 4, 10, false, {"F#", "G#", "B", "D"}},
                                           SpellingCase{"E9Flats", 4, 10, true, {"Gb", "Ab", "Cb", "Ebb"}},
                                           SpellingCase{"B9Flats", 11, 10, true, {"Db", "Eb", "Gb", "Bbb"}},
                                           SpellingCase{"Emaj7", 4, 0, false, {"E", "G#", "B", "D#"}},
                                           SpellingCase{"Emaj7Flats", 4, 0, true, {"E", "G#", "B", "D#"}},
                                           SpellingCase{"C6", 0, 3, false, {"C", "E", "G", "A"}},
                                           SpellingCase{"F7sus4", 5, 15, false, {"F", "Bb", "C", "Eb"}},
                                           SpellingCase{"BbMaj7sus2", 10, 16, true, {"Bb", "C", "F", "A"}}),
                         [](const auto& testCase) { return std::string(testCase.param.chord); });

// Pitch classes no flavor produces must still give bounded names, never overrun the buffer.
TEST(SpellChordOutsideTheTables, GivesAQuestionMarkInsteadOfOverlongNames)
{
    ChordVoicer::ToneNames names{};
    ChordVoicer::SpellChord({0, 9, 6, 3}, false, SeventhFamily, names); // C, then tones six semitones off
    EXPECT_STREQ(names[0].data(), "C");
    // Above C, tone 1 takes the letter E with natural pitch 4. Pitch class 9 is five semitones
    // from it, which would take more accidentals than a name may have.
    EXPECT_STREQ(names[1].data(), "?");

    // 12 is not a pitch class, and without a name for the first tone there is no letter to count
    // from, so the valid 4, 7 and 11 get "?" as well.
    ChordVoicer::SpellChord({12, 4, 7, 11}, false, SeventhFamily, names);
    for (const NoteName& name : names)
        EXPECT_STREQ(name.data(), "?");
}

} // namespace

namespace {

TEST(PitchClassOfName, ReadsWhatTheSpellingWrites)
{
    // Accidentals wrap around the octave: Cb is 0 - 1, hence 11, and B# is 11 + 1, hence 0. H is
    // no note letter here, and a stray character after a valid name, as in C#x, spoils the whole
    // name.
    const std::pair<const char*, int> cases[] = {{"C", 0},  {"Eb", 3},  {"F#", 6}, {"Bbb", 9}, {"Cb", 11},
                                                 {"B#", 0}, {"G##", 9}, {"H", -1}, {"", -1},   {"C#x", -1}};
    for (const auto& [name, pitchClass] : cases)
        EXPECT_EQ(PitchClassOfName(name), pitchClass) << name;
}

} // namespace
