// Every chord the tables can produce, on every string set, in every inversion, with both flat choices.

#include "VoicingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The pitch class a spelled name denotes: its letter's natural pitch moved by its accidentals.
int DenotedPitchClass(const char* name)
{
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    int pitch = kNatural[name[0] - 'A'];
    // Each character after the letter counts as one accidental, a sharp up and anything else down:
    // "Bbb" starts at 11 and ends at 9.
    for (const char* c = name + 1; *c; ++c)
        pitch += *c == '#' ? 1 : -1;
    // Flats can carry the pitch below zero, where % keeps the sign: "Cb" gives -1, which this
    // brings back to 11.
    return (pitch % 12 + 12) % 12;
}

// The seven sets' strings, bass to top, and their voicings: the original three, then E A D G drop-2, A . G B E
// drop-3, E A . G B and A D . B E drop-2&4.
constexpr int kStringsOf[7][4] = {{0, 2, 3, 4}, {1, 2, 3, 4}, {2, 3, 4, 5}, {0, 1, 2, 3},
                                  {1, 3, 4, 5}, {0, 1, 3, 4}, {1, 2, 4, 5}};
// Tone indices from the bass, per inversion: close position 0 1 2 3, then the voices dropped.
constexpr int kToneOrderDropTwo[4][4] = {{0, 2, 3, 1}, {1, 3, 0, 2}, {2, 0, 1, 3}, {3, 1, 2, 0}};
constexpr int kToneOrderDropThree[4][4] = {{0, 3, 1, 2}, {1, 0, 2, 3}, {2, 1, 3, 0}, {3, 2, 0, 1}};
constexpr int kToneOrderDropTwoFour[4][4] = {{0, 2, 1, 3}, {1, 3, 2, 0}, {2, 0, 3, 1}, {3, 1, 0, 2}};
const int (*const kToneOrderOf[7])[4] = {kToneOrderDropThree, kToneOrderDropTwo,    kToneOrderDropTwo,
                                          kToneOrderDropTwo,   kToneOrderDropThree,  kToneOrderDropTwoFour,
                                          kToneOrderDropTwoFour};

TEST(VoicingSweep, EveryShapeIsPlayableAndTrueToItsChord)
{
    ChordVoicer sharps;
    ChordVoicer flats;
    int checked = 0;
    for (int root = 0; root < 12; ++root) {
        for (int flavor = 0; flavor < kFlavorCount; ++flavor) {
            const ChordVoicer::PitchClasses pcs = FlavorPitchClasses(root, flavor);
            for (int stringSet = 0; stringSet < 7; ++stringSet) {
                for (int inversion = 0; inversion < 4; ++inversion) {
                    SCOPED_TRACE(::testing::Message() << "root " << root << " " << kFlavorTable[flavor].suffix
                                                      << " string set " << stringSet << " inversion " << inversion);
                    sharps.VoiceFlavor(root, flavor, stringSet, inversion, false);
                    flats.VoiceFlavor(root, flavor, stringSet, inversion, true);
                    const auto* toneOrder = kToneOrderOf[stringSet];
                    const int bassFret = sharps.NoteAt(0).fret;
                    int lowest = bassFret;
                    int highest = bassFret;

                    // Placed on the first attempt (bass where the open-string search put it, 12 for an open
                    // string) or on the second (one octave up): never a third.
                    const int firstAttempt = ChordVoicer::FindBassFret(pcs[inversion], kStringsOf[stringSet][0]);
                    const bool firstOrSecond =
                        bassFret == (firstAttempt == 0 ? 12 : firstAttempt) || bassFret == firstAttempt + 12;
                    EXPECT_TRUE(firstOrSecond) << "bass fret " << bassFret;

                    for (int p = 0; p < 4; ++p) {
                        const VoicingNote& note = sharps.NoteAt(p);
                        const VoicingNote& flatNote = flats.NoteAt(p);
                        EXPECT_EQ(note.string, kStringsOf[stringSet][p]);
                        EXPECT_EQ(note.tone, toneOrder[inversion][p]);
                        EXPECT_GE(note.fret, 1);
                        EXPECT_LE(note.fret, kLastFret);
                        EXPECT_LE(std::abs(note.fret - bassFret), 4) << "position " << p;
                        EXPECT_EQ(SoundingPitchClass(note), pcs[note.tone]) << "position " << p;
                        EXPECT_EQ(DenotedPitchClass(note.name.data()), pcs[note.tone]) << note.name.data();
                        EXPECT_EQ(DenotedPitchClass(flatNote.name.data()), pcs[note.tone]) << flatNote.name.data();
                        EXPECT_LE(std::strlen(note.name.data()), 3u);
                        EXPECT_LE(std::strlen(flatNote.name.data()), 3u);
                        // The flat choice respells; it never moves a finger.
                        EXPECT_EQ(flatNote.string, note.string);
                        EXPECT_EQ(flatNote.fret, note.fret);
                        EXPECT_EQ(flatNote.tone, note.tone);
                        lowest = std::min(lowest, note.fret);
                        highest = std::max(highest, note.fret);
                    }
                    EXPECT_EQ(sharps.NoteAt(0).tone, inversion);
                    EXPECT_LE(highest - lowest, 5);
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 12 * 18 * 7 * 4);
}

} // namespace
