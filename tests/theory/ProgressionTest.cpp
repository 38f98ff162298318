#include "theory/Progression.h"
#include "theory/ChordFlavor.h"
#include "theory/ChordSymbols.h"
#include "theory/ChordVoicer.h"
#include "theory/NearestShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Symbol(const ChordName& chord)
{
    std::string text;
    ChordSymbol(chord.root, chord.flavor, chord.useFlats, text);
    return text;
}

std::string Symbols(const std::vector<ChordName>& chords)
{
    std::string text;
    for (const ChordName& chord : chords)
        text += (text.empty() ? "" : " ") + Symbol(chord);
    return text;
}

// The frets from the bass up, "3 5 4 5".
std::string Frets(const PlacedShape& shape)
{
    std::string text;
    for (const VoicingNote& note : shape.notes)
        text += (text.empty() ? "" : " ") + std::to_string(note.fret);
    return text;
}

TEST(ChordSymbols, ReadTheProgramsTitlesAndTheCommonSpellings)
{
    struct Case {
        const char* typed;
        const char* read; // in the program's own spelling
    };
    const Case cases[] = {
        {"Dmin7", "Dmin7"},      {"Dm7", "Dmin7"},       {"D-7", "Dmin7"},       {"Dmi7", "Dmin7"},
        {"CM7", "Cmaj7"},        {"C\u03947", "Cmaj7"},  {"Cmaj7", "Cmaj7"},     {"G7", "G7"},
        {"B\u00f87", "Bmin7b5"}, {"Bm7b5", "Bmin7b5"},   {"B\u00b07", "Bdim"},   {"Bo7", "Bdim"},
        {"Bdim7", "Bdim"},       {"G7sus4", "G7sus4"},   {"G7sus", "G7sus4"},    {"CmMaj7", "CminMaj7"},
        {"C-6", "Cmin6"},        {"F#m7b5", "F#min7b5"}, {"Bbmaj7", "Bbmaj7"},   {"E\u266d7", "Eb7"},
        {"C7+5", "C7#5"},        {"Dm9", "Dmin9"},       {"CMaj7b5", "CMaj7b5"},
    };
    for (const Case& c : cases) {
        ChordName chord;
        ASSERT_TRUE(ParseChordSymbol(c.typed, chord)) << c.typed;
        EXPECT_EQ(Symbol(chord), c.read) << c.typed;
    }
    ChordName chord;
    for (const char* unreadable : {"", "H7", "dm7", "C", "Cmaj13", "C#b7x", "7"})
        EXPECT_FALSE(ParseChordSymbol(unreadable, chord)) << unreadable;
}

TEST(ChordSymbols, AProgressionIsReadThroughBarsAndCommasOrRefusedByName)
{
    std::vector<ChordName> chords;
    std::string error;
    ASSERT_TRUE(ParseChordSymbols(" Dmin7 G7 | Cmaj7,Cmaj7 |", chords, error)) << error;
    EXPECT_EQ(Symbols(chords), "Dmin7 G7 Cmaj7 Cmaj7");

    EXPECT_FALSE(ParseChordSymbols("Dm7 G13 Cmaj7", chords, error));
    EXPECT_TRUE(chords.empty());
    EXPECT_NE(error.find("\"G13\""), std::string::npos) << error;
    EXPECT_NE(error.find("maj7, 7, min7, 6, min6, min7b5, dim"), std::string::npos) << error;
    EXPECT_FALSE(ParseChordSymbols(" | ", chords, error));
    EXPECT_NE(error.find("No chords"), std::string::npos) << error;
}

TEST(Progressions, AreSpelledAsTheirKeysSpellThem)
{
    const std::vector<BuiltInProgression>& all = BuiltInProgressions();
    const auto named = [&](const std::string& name) {
        for (const BuiltInProgression& progression : all) {
            if (progression.name == name)
                return progression;
        }
        ADD_FAILURE() << name;
        return all.front();
    };
    EXPECT_EQ(Symbols(InKey(named("ii-V-I"), 10)), "Cmin7 F7 Bbmaj7");
    EXPECT_EQ(Symbols(InKey(named("ii-V-I"), 4)), "F#min7 B7 Emaj7");
    EXPECT_EQ(Symbols(InKey(named("ii-V-I"), 6)), "Abmin7 Db7 Gbmaj7");
    EXPECT_EQ(Symbols(InKey(named("Minor ii-V-i (minMaj7)"), 0)), "Dmin7b5 G7 CminMaj7");
    EXPECT_EQ(Symbols(InKey(named("Minor ii-V-i (min6)"), 1)), "D#min7b5 G#7 C#min6") << "C# minor: four sharps";
    EXPECT_EQ(Symbols(InKey(named("I-vi-ii-V"), 0)), "Cmaj7 Amin7 Dmin7 G7");
    EXPECT_EQ(Symbols(InKey(named("iii-vi-ii-V-I"), 5)), "Amin7 Dmin7 Gmin7 C7 Fmaj7");
    EXPECT_EQ(Symbols(InKey(named("12-bar blues"), 7)), "G7 C7 G7 G7 C7 C7 G7 G7 D7 C7 G7 D7");
    EXPECT_EQ(Symbols(InKey(named("Diatonic sevenths in fourths"), 0)), "Cmaj7 Fmaj7 Bmin7b5 Emin7 Amin7 Dmin7 G7");
    EXPECT_EQ(Symbols(InKey(named("Rhythm changes, A section"), 10)),
              "Bbmaj7 G7 Cmin7 F7 Dmin7 G7 Cmin7 F7 Fmin7 Bb7 Ebmaj7 Ab7 Dmin7 G7 Cmin7 F7");

    EXPECT_EQ(CycleOfFourths(0), (std::array<int, 12>{0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}));
    std::vector<ChordName> typed;
    std::string error;
    ASSERT_TRUE(ParseChordSymbols("Dm7 G7 Cmaj7", typed, error));
    EXPECT_EQ(Symbols(Transposed(typed, 0)), "Dmin7 G7 Cmaj7");
    EXPECT_EQ(Symbols(Transposed(typed, 5)), "Gmin7 C7 Fmaj7");
    EXPECT_EQ(Symbols(Transposed(typed, 3)), "Fmin7 Bb7 Ebmaj7");
    EXPECT_EQ(Symbols(Transposed(typed, 4)), "F#min7 B7 Emaj7");
}

std::vector<ChordName> Typed(const char* text)
{
    std::vector<ChordName> chords;
    std::string error;
    EXPECT_TRUE(ParseChordSymbols(text, chords, error)) << error;
    return chords;
}

// ii-V-I on the A string, worked by hand: Dmin7 at its chart frets; G7 with its fifth in the bass (D, A, C, F to
// D, G, B, F: 0 + 2 + 1 + 0 = 3 semitones), Cmaj7 in root position (D, G, B, F to C, G, B, E: 2 + 0 + 0 + 1).
TEST(NearestShape, LeadsTheIiVIByTheLeastMovement)
{
    std::vector<PlacedShape> led;
    std::string refused;
    ASSERT_TRUE(LeadProgression(Typed("Dmin7 G7 Cmaj7"), 1, 0, {}, led, refused)) << refused;
    ASSERT_EQ(led.size(), 3u);
    EXPECT_EQ(Frets(led[0]), "5 7 5 6");
    EXPECT_EQ(led[1].inversion, 2);
    EXPECT_EQ(Frets(led[1]), "5 5 4 6");
    EXPECT_EQ(MovementBetween(led[0].notes, led[1].notes).total, 3);
    EXPECT_EQ(led[2].inversion, 0);
    EXPECT_EQ(Frets(led[2]), "3 5 4 5");
    EXPECT_EQ(MovementBetween(led[1].notes, led[2].notes).total, 3);

    // Frets 5-9: the G7 within reach is the one with the seventh in the bass.
    ASSERT_TRUE(LeadProgression(Typed("Dmin7 G7 Cmaj7"), 1, 0, {5, 9}, led, refused)) << refused;
    EXPECT_EQ(Frets(led[1]), "8 9 7 8");
    EXPECT_EQ(led[1].inversion, 3);
    EXPECT_EQ(Frets(led[2]), "7 9 5 8");
}

TEST(NearestShape, BreaksTiesByTheLargestMoveThenTheLowerBass)
{
    std::vector<PlacedShape> led;
    std::string refused;
    // Cmaj7 to D7b5: root position and the seventh in the bass both move six semitones; root position's largest
    // move is 2, the other's 3, though its bass is lower.
    ASSERT_TRUE(LeadProgression(Typed("Cmaj7 D7b5"), 1, 0, {}, led, refused)) << refused;
    EXPECT_EQ(led[1].inversion, 0);
    EXPECT_EQ(MovementBetween(led[0].notes, led[1].notes).largest, 2);
    // Cmaj7 to Dmin7: root position and the seventh in the bass move six, largest 2 each: the lower bass (C).
    ASSERT_TRUE(LeadProgression(Typed("Cmaj7 Dmin7"), 1, 0, {}, led, refused)) << refused;
    EXPECT_EQ(led[1].inversion, 3);
    EXPECT_EQ(led[1].notes[0].fret, 3);
}

TEST(NearestShape, PlacesTheFirstChordLowInTheRegionAndRefusesAChordWithNoPlace)
{
    std::vector<PlacedShape> led;
    std::string refused;
    // Frets 12-17: the root-position Cmaj7 is the chart's moved twelve frets up.
    ASSERT_TRUE(LeadProgression(Typed("Cmaj7"), 1, 0, {12, 17}, led, refused)) << refused;
    EXPECT_EQ(led[0].shift, 12);
    EXPECT_EQ(Frets(led[0]), "15 17 16 17");
    // The fifth in the bass has no place within frets 3-9 (10 10 9 12), the root and the third have: the lowest.
    ASSERT_TRUE(LeadProgression(Typed("Cmaj7"), 1, 2, {3, 9}, led, refused)) << refused;
    EXPECT_EQ(led[0].inversion, 0);
    EXPECT_EQ(Frets(led[0]), "3 5 4 5");
    ASSERT_TRUE(LeadProgression(Typed("Cmaj7"), 1, 1, {3, 9}, led, refused)) << refused;
    EXPECT_EQ(Frets(led[0]), "7 9 5 8") << "the chosen inversion when it has a place";
    EXPECT_FALSE(LeadProgression(Typed("Cmaj7 G7"), 1, 0, {14, 17}, led, refused));
    EXPECT_TRUE(led.empty());
    EXPECT_EQ(refused, "G7 has no shape on the A string within frets 14 to 17.") << "Cmaj7 has one: 15 17 16 17";
}

TEST(NearestShape, TheDrillShowsTheChartFretsWhenTheRegionHoldsThem)
{
    ChordVoicer voicer;
    voicer.VoiceFlavor(0, 0, 1, 0, false); // Cmaj7 from the A string: 3 5 4 5
    EXPECT_EQ(ShiftInRegion(voicer.Notes(), {}), 0) << "the whole neck holds both; the chart's frets";
    EXPECT_EQ(ShiftInRegion(voicer.Notes(), {10, 17}), 12);
    EXPECT_FALSE(ShiftInRegion(voicer.Notes(), {6, 12}));
}

} // namespace
