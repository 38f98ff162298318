/*
 * Checks the chord tables against rules worked out here on their own. The family tables are
 * rebuilt from letter degrees and the natural pitches of C to B, then checked for order and range.
 * The flavor table is checked for the shape of its offsets and suffixes, for the family each row
 * maps to, and last for agreement between the two tables, so that every flavor can be spelled with
 * its family's letters.
 */
#include "theory/ChordFlavor.h"
#include "theory/DiatonicChord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Shares its index with kNaturalPitch: letter 0 is C with pitch 0, letter 6 is B with pitch 11.
constexpr char kLetters[] = "CDEFGAB";
constexpr int kNaturalPitch[] = {0, 2, 4, 5, 7, 9, 11};

// Degrees of tones 0..3 per family; a ninth sits one letter above the root, like a second.
constexpr int kDegrees[kFamilyCount][4] = {{1, 3, 5, 7}, {9, 3, 5, 7}, {1, 3, 5, 6}, {1, 2, 5, 7}, {1, 4, 5, 7}};

TEST(FamilyTables, EqualWhatTheLetterRuleGenerates)
{
    for (int family = 0; family < kFamilyCount; ++family) {
        for (int row = 0; row < kLetterCount; ++row) {
            const DiatonicChord& chord = kFamilyTables[family][row];
            SCOPED_TRACE("family " + std::to_string(family) + " row " + std::to_string(row));
            EXPECT_EQ(chord.rootLetter, kLetters[row]);
            for (int tone = 0; tone < 4; ++tone) {
                // A degree counts the root as 1, hence the - 1. For root B (row 6) a ninth gives
                // (6 + 9 - 1) % 7 = 0, the letter C; its pitch 0 lies below 11 and is lifted to
                // 12.
                const int letter = (row + kDegrees[family][tone] - 1) % 7;
                int pitch = kNaturalPitch[letter];
                if (pitch < kNaturalPitch[row])
                    pitch += 12;
                EXPECT_EQ(chord.letters[tone], kLetters[letter]) << "tone " << tone;
                EXPECT_EQ(chord.pitches[tone], pitch) << "tone " << tone;
            }
        }
    }
}

TEST(FamilyTables, PitchesRiseAndFirstLettersCoverEveryLetterOnce)
{
    for (const auto& table : kFamilyTables) {
        std::string firstLetters;
        for (const DiatonicChord& chord : table) {
            EXPECT_TRUE(std::is_sorted(chord.pitches.begin(), chord.pitches.end()));
            EXPECT_GE(chord.pitches[0], 0);
            // The highest pitch is the seventh above B: A at 9, lifted an octave to 21.
            EXPECT_LE(chord.pitches[3], 21);
            firstLetters += chord.letters[0];
        }
        std::sort(firstLetters.begin(), firstLetters.end());
        EXPECT_EQ(firstLetters, "ABCDEFG");
    }
}

TEST(FlavorTable, OffsetsAscendWithinAnOctaveAndSuffixesFit)
{
    for (int row = 0; row < kFlavorCount; ++row) {
        const ChordFlavor& flavor = kFlavorTable[row];
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_TRUE(std::is_sorted(flavor.offsets.begin(), flavor.offsets.end()));
        // is_sorted lets equal neighbours pass, so this check is what rules out two tones with the
        // same offset.
        EXPECT_TRUE(std::adjacent_find(flavor.offsets.begin(), flavor.offsets.end()) == flavor.offsets.end());
        EXPECT_GE(flavor.offsets[0], 0);
        EXPECT_LE(flavor.offsets[3], 11);
        EXPECT_LE(std::strlen(flavor.suffix), 8u);
        // Only the rootless ninth chords leave the root out.
        const bool rootless = row == 10 || row == 11;
        // Comparing two truth values tests both directions: rows 10 and 11 must not start at 0,
        // and every other row must.
        EXPECT_EQ(flavor.offsets[0] == 0, !rootless);
    }
}

TEST(FlavorTable, FamilyOfEveryRow)
{
    const ChordFamily expected[kFlavorCount] = {
        SeventhFamily, SeventhFamily, SeventhFamily,   SixthFamily,     SixthFamily,     SeventhFamily,
        SeventhFamily, SeventhFamily, SeventhFamily,   SeventhFamily,   NinthFamily,     NinthFamily,
        SeventhFamily, SeventhFamily, SusSecondFamily, SusFourthFamily, SusSecondFamily, SusFourthFamily};
    for (int row = 0; row < kFlavorCount; ++row)
        EXPECT_EQ(FamilyOfFlavor(row), expected[row]) << kFlavorTable[row].suffix;
    // A row just below or just past the table falls back to the seventh family instead of reading
    // outside it.
    EXPECT_EQ(FamilyOfFlavor(-1), SeventhFamily);
    EXPECT_EQ(FamilyOfFlavor(kFlavorCount), SeventhFamily);
}

// Each family's letter degrees must fit the flavors spelled from it: the offset of every tone
// lies within a double accidental of its letter's natural interval above the root.
TEST(FlavorTable, EveryFlavorFitsItsFamilyLetters)
{
    for (int row = 0; row < kFlavorCount; ++row) {
        const ChordFamily family = FamilyOfFlavor(row);
        // Row 0 has C at pitch 0 as its root, so its pitches are also the natural intervals above
        // any root.
        const DiatonicChord& cChord = kFamilyTables[family][0];
        for (int tone = 0; tone < 4; ++tone) {
            const int offset = kFlavorTable[row].offsets[tone];
            const int natural = cChord.pitches[tone] % 12;
            // The difference is folded into -6..6, so that 11 against 0 would count as one
            // semitone down. An offset of 9 on the seventh, whose natural interval is 11, gives
            // -2, a double flat and just within the limit.
            int d = offset - natural;
            if (d < -6)
                d += 12;
            if (d > 6)
                d -= 12;
            EXPECT_LE(std::abs(d), 2) << kFlavorTable[row].suffix << " tone " << tone;
        }
    }
}

} // namespace
