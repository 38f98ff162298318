// The painted client area: picture, dots, texts and legend, grabbed offscreen.

#include "WindowFixture.h"

#include "app/DialogTemplate.h"
#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "display/FretboardGeometry.h"
#include "display/ToneWords.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// snprintf cuts a name that does not fit the slot's array and still ends it with a zero byte, so
// callers need not measure what they pass.
HintSlot Slot(int string, int fret, int tone, const char* name)
{
    HintSlot slot;
    slot.string = string;
    slot.fret = fret;
    slot.tone = tone;
    PitchClassName(0, false, slot.name);
    std::snprintf(slot.name.data(), slot.name.size(), "%s", name);
    return slot;
}

// The default width leaves 14 pixels on both sides of the 800 pixel picture, (828 - 800) / 2,
// which is the 14 that the probes in the tests below add. The white fill is needed because a
// QImage made from a size starts with undefined pixels.
QImage Paint(const DisplayState& state, int width = 828)
{
    QImage image(width, 479, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDisplay(painter, image.size(), state);
    return image;
}

// A QImage whose resource cannot be loaded is null and raises no error; the size assertion in the
// first test is what tells a lost picture from a painting fault.
DisplayState WithPicture()
{
    DisplayState state;
    state.picture = QImage(QStringLiteral(":/fretboard.png"));
    return state;
}

// The tone is used as an index without a range check; the tests pass 0 to 3. The colour is opaque,
// so it compares equal to a pixel read back from an RGB32 image.
QColor Tone(int tone)
{
    const Rgb c = kToneColours[static_cast<std::size_t>(tone)];
    return QColor(c.r, c.g, c.b);
}

// Inside the dot, below its name.
QPoint DotProbe(int x0, int string, int fret)
{
    // The dot's centre is 3 rows below the string's table entry, and 9 more rows reach plain dot
    // colour under the letters. A probe at the centre itself could hit the black name instead.
    return {x0 + kFretX[static_cast<std::size_t>(fret)], kStringY[static_cast<std::size_t>(string)] + 3 + 9};
}

TEST(Display, ThePictureSitsCentredFiveRowsDownPixelForPixel)
{
    const QImage picture(QStringLiteral(":/fretboard.png"));
    ASSERT_EQ(picture.size(), QSize(800, 125));
    // A window narrower than the picture crops it on both sides: (700 - 800) / 2 = -50. At 799 the
    // half of -1 is cut towards zero, giving 0, where rounding down would give -1.
    for (const auto& [width, x0] : {std::pair{828, 14}, std::pair{799, 0}, std::pair{700, -50}}) {
        EXPECT_EQ(PictureLeft(width), x0);
        const QImage image = Paint(WithPicture(), width);
        // At width 700 the point (5, 40) would land at x = -45, outside the image, where no pixel
        // can be read, so it is skipped; (60, 0) lands at x = 10 and is still compared.
        for (const QPoint p : {QPoint(60, 0), QPoint(5, 40), QPoint(400, 124), QPoint(66, 2)})
            if (p.x() + x0 >= 0) {
                EXPECT_EQ(image.pixelColor(p.x() + x0, p.y() + 5), picture.pixelColor(p)) << width << " at " << p.x();
            }
    }
}

TEST(Display, DotsSitOnTheirStringAndFretInTheToneColour)
{
    DisplayState state = WithPicture();
    // Four different tones on four different strings, so a dot drawn with another slot's colour or
    // place fails a probe.
    state.slots = {Slot(1, 3, 0, "C"), Slot(2, 5, 2, "G"), Slot(5, 17, 3, "A"), Slot(0, 0, 1, "E")};
    const QImage image = Paint(state);
    EXPECT_EQ(image.pixelColor(DotProbe(14, 1, 3)), Tone(0));
    EXPECT_EQ(image.pixelColor(DotProbe(14, 2, 5)), Tone(2));
    // Here and on the next line the position is written out in plain numbers, so the two checks
    // also pin the geometry tables that DotProbe reads.
    EXPECT_EQ(image.pixelColor(QPoint(14 + 747, 15 + 9)), Tone(3)); // string 5, fret 17
    EXPECT_EQ(image.pixelColor(QPoint(14 + 10, 120 + 9)), Tone(1)); // string 0, open: on the nut
    // The name is black on the dot.
    bool dark = false;
    // The middle of a C is open, so the centre pixel alone may hold no ink; thirteen columns are
    // scanned and the first dark one ends the search. The tone's own colour must be lighter than
    // 90, or the dot itself would count as a name.
    for (int dx = -6; dx <= 6 && !dark; ++dx)
        dark = image.pixelColor(14 + kFretX[3] + dx, kStringY[1] + 3).lightness() < 90;
    EXPECT_TRUE(dark) << "no name on the C dot";
}

// Left-handed, the picture and everything on it are mirrored (the nut on the right, low E still at the bottom);
// the names on the dots read as ever.
TEST(Display, LeftHandedTheFretboardIsMirrored)
{
    DisplayState state = WithPicture();
    state.slots = {Slot(1, 3, 0, "C"), Slot(2, 5, 2, "G"), Slot(5, 17, 3, "A"), Slot(0, 0, 1, "E")};
    state.leftHanded = true;
    const QImage image = Paint(state);
    const auto mirrored = [](int string, int fret) {
        // Only x is turned round, strings keep their rows. The open string, 10 pixels from the
        // picture's left edge, moves to 14 + 800 - 10 = 804.
        return QPoint(14 + kPictureWidth - kFretX[static_cast<std::size_t>(fret)],
                      kStringY[static_cast<std::size_t>(string)] + 3 + 9);
    };
    EXPECT_EQ(image.pixelColor(mirrored(1, 3)), Tone(0));
    EXPECT_EQ(image.pixelColor(mirrored(2, 5)), Tone(2));
    EXPECT_EQ(image.pixelColor(mirrored(0, 0)), Tone(1)) << "the open low E on the nut, now at the right";
    // Catches a dot painted at its right-handed place as well as at the mirrored one.
    EXPECT_NE(image.pixelColor(DotProbe(14, 1, 3)), Tone(0));
    const QImage picture(QStringLiteral(":/fretboard.png"));
    // Picture columns run from 0 to 799, hence the extra -1: column 60 is found at 14 + 799 - 60 =
    // 753. The points must stay clear of the dots, which cover the picture.
    for (const QPoint p : {QPoint(60, 0), QPoint(5, 40), QPoint(400, 124)})
        EXPECT_EQ(image.pixelColor(14 + kPictureWidth - 1 - p.x(), p.y() + 5), picture.pixelColor(p)) << p.x();
    // The C's name, dark on its dot and not mirrored: its left half darker where a C is open on the right.
    const QPoint c = mirrored(1, 3) - QPoint(0, 9);
    // Counts dark pixels in two blocks of 9 rows by 5 columns beside the dot's centre. The centre
    // column belongs to neither, so it favours no side; a mirrored C would put its bow, and the
    // larger count, on the right.
    int left = 0, right = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = 1; dx <= 5; ++dx) {
            left += image.pixelColor(c.x() - dx, c.y() + dy).lightness() < 90;
            right += image.pixelColor(c.x() + dx, c.y() + dy).lightness() < 90;
        }
    }
    EXPECT_GT(left, right) << "the C reads as a C";
}

TEST(Display, LaterSlotsCoverEarlierOnesAndEmptySlotsAreSkipped)
{
    // Halfway between the centres of two dots on neighbouring strings at the same fret. Their
    // names are left empty so that no letter can darken this pixel.
    const QPoint between(14 + kFretX[5], (kStringY[0] + kStringY[1]) / 2 + 3); // inside both dots
    DisplayState state = WithPicture();
    state.slots = {Slot(0, 5, 0, ""), Slot(1, 5, 1, ""), HintSlot{}, HintSlot{}};
    EXPECT_EQ(Paint(state).pixelColor(between), Tone(1));
    // The same two dots in reverse order: the colour must follow the order of the slots, not the
    // string or the tone.
    state.slots = {Slot(1, 5, 1, ""), Slot(0, 5, 0, ""), HintSlot{}, HintSlot{}};
    EXPECT_EQ(Paint(state).pixelColor(between), Tone(0));

    // A dot after an empty slot must still appear, so an empty slot is passed over and does not
    // end the painting.
    state.slots = {Slot(0, 5, 0, ""), HintSlot{}, Slot(3, 9, 2, ""), HintSlot{}};
    state.slots[1].string = 2;
    state.slots[1].fret = -1; // empty, though it still names a string
    const QImage image = Paint(state);
    EXPECT_EQ(image.pixelColor(DotProbe(14, 0, 5)), Tone(0));
    EXPECT_EQ(image.pixelColor(DotProbe(14, 3, 9)), Tone(2));
    const QImage bare = Paint(WithPicture());
    // The nut is where string 2 would get a dot if its fret of -1 were taken for an open string;
    // the pixel must match a painting without slots.
    EXPECT_EQ(image.pixelColor(DotProbe(14, 2, 0)), bare.pixelColor(DotProbe(14, 2, 0)));
}

// A heard note's ring is whole on every string, the top one included, where its dot's centre is 15 rows down.
TEST(Display, ARingOnTheTopStringStaysWithinTheClientArea)
{
    DisplayState state = WithPicture();
    const QImage bare = Paint(state);
    state.heard[0] = Slot(5, 5, 1, "A");
    const QImage image = Paint(state);
    const int x = 14 + kFretX[5];
    EXPECT_EQ(image.pixelColor(x, 1), Tone(1)) << "the ring's top is drawn, inside the client area";
    // With the centre at row 15, rows 1 and 3 lie 14 and 12 rows above it: the ring must cover the
    // first and leave the second as the bare picture. No slot is set, so no dot can disturb
    // either.
    EXPECT_EQ(image.pixelColor(x, 3), bare.pixelColor(x, 3)) << "clear of where the dot goes";
}

// A chord found by ear is framed in green inside the chord box; otherwise the box is as it always was.
TEST(Display, AFoundChordIsFramedInTheChordBox)
{
    DisplayState state = WithPicture();
    state.chordTitle = QStringLiteral("Cmaj7");
    const QImage plain = Paint(state);
    state.found = true;
    const QImage found = Paint(state);
    // This box spans the three text boxes of the centring test further down: 172 + 173 = 345 units
    // wide and 40 + 40 = 80 high.
    const QRect box = DialogUnitsToPixels(200, 125, 345, 80);
    const QPoint leftEdge(box.left() + 5, box.center().y());
    EXPECT_EQ(found.pixelColor(leftEdge), QColor(0, 170, 0));
    EXPECT_NE(plain.pixelColor(leftEdge), QColor(0, 170, 0));
    EXPECT_EQ(found.pixelColor(box.center()), plain.pixelColor(box.center())) << "the texts stay as they were";
}

// The legend's dots go after the measured width of each label, so a longer label moves the dots after it.
TEST(Display, LegendLabelsFollowTheFamilyAndMoveTheDotsAfterThem)
{
    const QRect legend = DialogUnitsToPixels(200, 85, 228, 18);
    const QFontMetrics metrics(TimesFont(9));
    for (int family = 0; family < 5; ++family) {
        DisplayState state = WithPicture();
        state.legendFamily = static_cast<ChordFamily>(family);
        const QImage image = Paint(state);
        // Follows the dot centres from left to right: 17 pixels from a dot to its label, the
        // label's width, then 24 to the next dot. A label 30 pixels wide puts the second dot at 12
        // + 17 + 30 + 24 = 83 from the legend's left edge. The widths are measured because they
        // depend on the installed font.
        int x = legend.left() + 12;
        for (int tone = 0; tone < 4; ++tone) {
            EXPECT_EQ(image.pixelColor(x, legend.top() + 12), Tone(tone)) << "family " << family << " tone " << tone;
            x = x + 17 +
                metrics.horizontalAdvance(QString::fromUtf8(LegendLabel(tone, static_cast<ChordFamily>(family)))) + 24;
        }
    }
    const int seventh = metrics.horizontalAdvance(QStringLiteral("- Root"));
    const int ninth = metrics.horizontalAdvance(QStringLiteral("- Ninth"));
    EXPECT_GT(ninth, seventh);
}

// The leftmost and rightmost dark columns of a text drawn alone in a box.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area)
{
    // Both stay -1 when the area holds no ink, which callers must check before using the columns.
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixelColor(x, y).lightness() < 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel settles a column, so the rest of its rows are skipped.
                break;
            }
        }
    }
    return {first, last};
}

TEST(Display, TextBoxesCentreTheirTextByItsMeasuredWidth)
{
    const QFontMetrics metrics(TimesFont(32));
    const struct {
        QRect box;
        QString text;
        // A pointer to member lets one loop fill a different text field of the state for each box.
        QString DisplayState::*field;
    } boxes[] = {{DialogUnitsToPixels(200, 125, 172, 40), "Ebmin7b5", &DisplayState::chordTitle},
                 {DialogUnitsToPixels(372, 125, 173, 40), "4th String (D)", &DisplayState::stringSetLabel},
                 {DialogUnitsToPixels(200, 165, 345, 40), "3rd in Bass", &DisplayState::outerToneText}};
    for (const auto& [box, text, field] : boxes) {
        DisplayState state; // no picture: each text alone on white
        state.*field = text;
        const QImage image = Paint(state);
        // The text starts 10 pixels left of true centre: in a box 300 wide, a text 200 wide starts
        // at 50 - 10 = 40.
        const int left = box.left() + (box.width() - metrics.horizontalAdvance(text)) / 2 - 10;
        // The band reaches 40 pixels past the box on both sides, so text that strays outside it is
        // measured too and fails the comparison. It is clipped to the image before its pixels are
        // read.
        const QRect band(box.left() - 40, box.top() + (box.height() - 32) / 2 - 10, box.width() + 80, metrics.height());
        const auto [first, last] = InkColumns(image, band.intersected(image.rect()));
        ASSERT_GE(first, 0) << text.toStdString();
        // Ink starts at the first glyph's left bearing, not at the pen position. The right end
        // gets more tolerance, as the advance also counts the blank after the last glyph.
        EXPECT_NEAR(first, left + metrics.leftBearing(text[0]), 3) << text.toStdString();
        EXPECT_NEAR(last, left + metrics.horizontalAdvance(text), 6) << text.toStdString();
    }
    EXPECT_EQ(QFontInfo(TimesFont(32)).styleHint(), QFont::Serif);
}

using PaintedWindow = WindowTest;

TEST_F(PaintedWindow, BeforeTheFirstChordItShowsThePictureAndTheSeventhLegendOnly)
{
    const QImage grab = window->ClientArea()->grab().toImage();
    const QImage bare = Paint(WithPicture());
    EXPECT_EQ(grab.pixelColor(14 + 300, 60), bare.pixelColor(14 + 300, 60));
    const QRect legend = DialogUnitsToPixels(200, 85, 228, 18);
    EXPECT_EQ(grab.pixelColor(legend.left() + 12, legend.top() + 12), Tone(0));
    EXPECT_EQ(window->ClientArea()->accessibleName(), QString());
}

TEST_F(PaintedWindow, ARunPaintsItsRevealedNotesAndTellsScreenReaders)
{
    for (int list : {Ctl::Strings, Ctl::Roots, Ctl::ChordFlavors, Ctl::Inversions})
        SelectOnly(list, {1}); // A string, C#, Dom7, first inversion
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    // Set before OnStart, so that the run draws from the script and the chord expected below is
    // the same every time.
    window->Random().Script({0, 0, 0, 99, 0});
    window->OnStart();
    Tick(3); // hints at ticks 2 and 3 with 1 s / 1 s
    const QImage grab = window->ClientArea()->grab().toImage();
    for (int position = 0; position < 2; ++position) {
        const VoicingNote& note = window->Voicer().NoteAt(position);
        EXPECT_EQ(grab.pixelColor(DotProbe(14, note.string, note.fret)), Tone(note.tone)) << "position " << position;
    }
    // Two hints have come after three ticks, so the third note must still be hidden.
    const VoicingNote& hidden = window->Voicer().NoteAt(2);
    EXPECT_NE(grab.pixelColor(DotProbe(14, hidden.string, hidden.fret)), Tone(hidden.tone));
    EXPECT_EQ(window->ClientArea()->accessibleName(), "C#7");
    // E# is the third of C#7 (C# E# G# B), which first inversion puts in the bass; it is spelled
    // as a third, not as F.
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().startsWith("5th String (A), 3rd in Bass. Revealed: E#"))
        << window->ClientArea()->accessibleDescription().toStdString();
}

// A paint served while the window is minimised is what shows when it is restored: it must be the whole display.
TEST_F(PaintedWindow, AMinimisedWindowStillPaintsTheWholeDisplay)
{
    const QImage shown = window->ClientArea()->grab().toImage();
    window->showMinimized();
    // Without a window that is really minimised, the second grab would prove nothing.
    ASSERT_TRUE(window->isMinimized());
    const QImage minimised = window->ClientArea()->grab().toImage();
    window->showNormal();
    EXPECT_EQ(minimised.pixelColor(14 + 300, 60), shown.pixelColor(14 + 300, 60)) << "no fretboard";
    const QRect legend = DialogUnitsToPixels(200, 85, 228, 18);
    EXPECT_EQ(minimised.pixelColor(legend.left() + 12, legend.top() + 12), Tone(0)) << "no legend";
}

// Under a dark desktop theme the chord texts and legend labels take the palette's text colour; under the default
// palette they are black, as always.
TEST_F(PaintedWindow, TextsAndLegendLabelsTakeThePalettesTextColour)
{
    const auto legendInk = [&] {
        const QImage grab = window->ClientArea()->grab().toImage();
        const QRect legend = DialogUnitsToPixels(200, 85, 228, 18);
        const QRect label(legend.left() + 29, legend.top() + 8, 40, 12); // "- Root"
        // Sums of the three channels, from 0 to 765. Each starts at the opposite end of the range,
        // so the first pixel replaces both.
        int darkest = 255 * 3, lightest = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = grab.pixelColor(x, y);
                darkest = std::min(darkest, c.red() + c.green() + c.blue());
                lightest = std::max(lightest, c.red() + c.green() + c.blue());
            }
        }
        return std::pair{darkest, lightest};
    };
    EXPECT_LE(legendInk().first, 0x20 * 3) << "black (antialiased) on the default palette";

    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    // Lets the palette change reach the widgets before they are grabbed.
    QCoreApplication::processEvents();
    const auto [darkest, lightest] = legendInk();
    // The palette belongs to the whole application, so it is put back before anything is checked
    // and later tests start from the default.
    QApplication::setPalette(before);
    EXPECT_GE(lightest, 0xe0 * 3) << "the label's ink is light on the dark palette";
    // 0x30 * 3 = 144 is the dark background's own sum, so a pixel below it could only be ink
    // darker than the window.
    EXPECT_GE(darkest, 0x30 * 3) << "nothing black is left: " << darkest << ".." << lightest;
}

} // namespace
