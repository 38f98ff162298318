/*
 * Checks the generated fretboard picture pixel by pixel, and the legend's words for each chord
 * family. The picture is made once and the tests only read it, so they can run in any order. Most
 * checks pick rows and columns where a single feature decides the colour, away from the strings or
 * at one column along them. Blue is the telling channel: bare wood has none, so any blue means
 * that a wire, string, inlay or nut covers at least part of the pixel.
 */
#include "display/FretboardPicture.h"
#include "display/FretboardGeometry.h"
#include "display/ToneWords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Picture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test but calls this once for the suite, so
    // the shared pixels have to be static.
    static void SetUpTestSuite() { pixels = GenerateFretboardPicture(); }

    // Three bytes a pixel, rows end to end with no padding: at 800 pixels a row, (4, 2) starts at
    // byte (2 * 800 + 4) * 3 = 4812. Nothing checks the range, so callers must stay inside the
    // picture.
    static Rgb At(int x, int y)
    {
        const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kPictureWidth + x) * 3)];
        return {p[0], p[1], p[2]};
    }

    // Rows a string touches.
    static bool StringRow(int y)
    {
        return (y >= 9 && y <= 10) || (y >= 29 && y <= 30) || (y >= 52 && y <= 54) || (y >= 74 && y <= 76) ||
               (y >= 95 && y <= 97) || (y >= 114 && y <= 116);
    }

    // Green must be 0.69 of red, give or take 1 for rounding: red 50 allows green 34 or 35.
    static bool IsWood(Rgb c) { return c.b == 0 && c.r <= 85 && std::abs(c.g - 0.69 * c.r) <= 1.0; }

    static std::vector<std::uint8_t> pixels;
};
std::vector<std::uint8_t> Picture::pixels;

TEST_F(Picture, IsEightHundredByOneTwentyFiveAndTheSameEveryTime)
{
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(800 * 125 * 3));
    EXPECT_EQ(GenerateFretboardPicture(), pixels);
    EXPECT_EQ(GenerateFretboardPicture(2).size(), static_cast<std::size_t>(1600 * 250 * 3));
}

TEST_F(Picture, NutIsCreamOnColumnsFourToNineWithWoodBeforeIt)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        if (StringRow(y))
            continue;
        for (int x = 4; x <= 9; ++x)
            ASSERT_EQ(At(x, y), (Rgb{255, 233, 179})) << x << "," << y;
        for (int x = 0; x <= 3; ++x)
            ASSERT_TRUE(IsWood(At(x, y))) << x << "," << y;
    }
}

TEST_F(Picture, FretWiresAreGreyWhereTheyCoverWholePixelsAndMixedAtTheirEdges)
{
    for (double centre : kFretWireCentres) {
        // Two columns before and three after take in bare wood on both sides. A centre of 100.3
        // gives columns 98 to 103, covered by 0, 0.2, 1, 0.8, 0 and 0.
        for (int x = static_cast<int>(centre) - 2; x <= static_cast<int>(centre) + 3; ++x) {
            // Pixel x spans [x - 0.5, x + 0.5]; the wire spans [centre - 1, centre + 1].
            const double covered = std::max(0.0, std::min(x + 0.5, centre + 1) - std::max(x - 0.5, centre - 1));
            // Row 2 lies clear of the first string's rows, 9 and 10.
            const Rgb c = At(x, 2);
            if (covered >= 0.999)
                EXPECT_EQ(c, (Rgb{181, 181, 181})) << "column " << x << " of wire " << centre;
            else if (covered <= 0.001)
                EXPECT_TRUE(IsWood(c)) << "column " << x << " of wire " << centre;
            else
                EXPECT_GT(c.b, 0) << "column " << x << " should mix wire into wood";
        }
    }
    for (int x = 763; x < kPictureWidth; ++x)
        EXPECT_TRUE(IsWood(At(x, 2))) << x;
}

TEST_F(Picture, InlayDiscsSitAtTheirFrets)
{
    // Disc centres, and a row inside each disc that no string crosses.
    const struct {
        double x, y;
        // Two discs have their centres on string rows (30.5 and 96.5), so they are sampled at rows
        // 32 and 93 instead.
        int row;
    } discs[] = {{160.5, 63.5, 64}, {274.5, 63.5, 64}, {382.5, 63.5, 64}, {471.5, 63.5, 64},
                 {686.5, 63.5, 64}, {747.5, 63.5, 64}, {586.5, 30.5, 32}, {586.5, 96.5, 93}};
    for (const auto& [x, y, py] : discs) {
        const int px = static_cast<int>(x);
        EXPECT_EQ(At(px, py), (Rgb{255, 235, 185})) << x << "," << y;
        // Eight columns left of the centre is outside a radius of 6, but may land on a fret wire,
        // whose red is 181.
        EXPECT_TRUE(IsWood(At(px - 8, py)) || At(px - 8, py).r == 181) << "disc wider than 12 pixels at " << x;
    }
}

TEST_F(Picture, StringsCoverTheirRowsByTheGivenParts)
{
    const Rgb string{220, 220, 219};
    for (int fullRow : {115, 96, 75, 53})
        EXPECT_EQ(At(40, fullRow), string) << fullRow;
    // Partly covered rows are mixed: lighter than wood, darker than the string.
    for (int partRow : {114, 116, 95, 97, 30, 10}) {
        const Rgb c = At(40, partRow);
        EXPECT_GT(c.b, 0) << partRow;
        EXPECT_LT(c.b, 219) << partRow;
    }
    EXPECT_GT(At(40, 116).b, At(40, 114).b) << "row 116 is covered by 80 %, row 114 by 20 %";
}

TEST_F(Picture, WoodIsDarkBrownWithGrainAlongTheNeck)
{
    double sum = 0, alongRow = 0, alongColumn = 0;
    int count = 0, pairs = 0;
    for (int y = 12; y < 28; ++y) { // between strings 5 and 4, clear of every inlay
        // The neighbours read below reach column 60 and row 28, still short of the string at row
        // 29.
        for (int x = 12; x < 60; ++x) {
            const Rgb c = At(x, y);
            ASSERT_TRUE(IsWood(c)) << x << "," << y;
            sum += c.r;
            ++count;
            alongRow += std::abs(c.r - At(x + 1, y).r);
            alongColumn += std::abs(c.r - At(x, y + 1).r);
            ++pairs;
        }
    }
    EXPECT_NEAR(sum / count, 31, 10);
    EXPECT_LT(alongRow / pairs, alongColumn / pairs);
}

TEST(Legend, LabelsFollowTheChordFamily)
{
    // Rows follow the numeric values of ChordFamily, columns the tone number, so reordering the
    // enum breaks this table.
    const char* labels[5][4] = {{"- Root", "- 3rd", "- 5th", "- 7th"},
                                {"- Ninth", "- 3rd", "- 5th", "- 7th"},
                                {"- Root", "- 3rd", "- 5th", "- 6th"},
                                {"- Root", "- 2cd", "- 5th", "- 7th"},
                                {"- Root", "- 4th", "- 5th", "- 7th"}};
    for (int family = 0; family < 5; ++family)
        for (int tone = 0; tone < 4; ++tone)
            EXPECT_STREQ(LegendLabel(tone, static_cast<ChordFamily>(family)), labels[family][tone])
                << family << "/" << tone;
}

} // namespace
