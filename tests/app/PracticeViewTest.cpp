// Run > Practice View through the real window: F11 opens it full screen over the main window, its keys run the
// practice, Escape closes it and nothing else; painted at 1920 x 1080 its symbol and dots are readable from 2 m.

#include "WindowFixture.h"

#include "app/DialogTemplate.h"
#include "app/MainDialogTemplate.h"
#include "app/practiceview/PracticeView.h"
#include "app/TrackBar.h"
#include "display/FretboardGeometry.h"

#include <QPainter>

namespace {

// Checks the practice view, the guess countdown, the mirrored fretboard and the fret numbers by
// their pixels and by the window's state. One test paints straight into an image with no window;
// the others drive the real main window with keys and menu commands, then read its state or grab
// what it shows. Exit is triggered before the settings file is read, and Restart() then gives a
// new window to show what was kept. Positions on the fretboard are worked out in the picture's own
// coordinates, then moved by its left and top and, in the view, multiplied by the layout's scale.
class PracticeViewWindow : public WindowTest {
protected:
    QAction* Item() const { return window->MenuCommand(Cmd::PracticeView); }
    // Looked up afresh at each call, because the view comes and goes within a test; it is null
    // while none is open.
    QWidget* View() const { return window->Find<PracticeViewFeature>()->View(); }
};

// The height of what is painted in a rectangle, in rows that differ from the background; 0 for nothing.
int InkHeight(const QImage& image, const QRect& within, QRgb background)
{
    // The result spans from the first inked row to the last, so blank rows between them count too:
    // ink in rows 10 and 14 alone gives 14 - 10 + 1 = 5. The comparison is exact, so even a faint
    // smoothed edge is ink.
    int first = -1, last = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (image.pixel(x, y) != background) {
                first = first < 0 ? y : first;
                last = y;
                // One differing pixel settles the row.
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST(PracticeViewPicture, TheSymbolAndTheDotsAreReadableFromTheMusicStand)
{
    const QSize screen(1920, 1080);
    PracticeViewState state;
    state.display.chordTitle = QStringLiteral("Cmaj7");
    state.display.stringSetLabel = QStringLiteral("A string");
    state.display.outerToneText = QStringLiteral("Root on the bass");
    ClearHintSlots(state.display.slots);
    // String 1, fret 3: the dot is looked for below at kStringY[1] and kFretX[3], so these have to
    // change together.
    SetHintSlot(state.display.slots, 0, 1, 3, 0, NoteName{'C'});
    state.count = QStringLiteral("Chords: 3");
    QImage image(screen, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and white is the background InkHeight is given below.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        PaintPracticeView(painter, screen, state);
    }
    const PracticeViewLayout layout = LayOutPracticeView(screen);
    // A tenth of the height: 108 rows of 1080.
    EXPECT_GE(InkHeight(image, layout.title, qRgb(255, 255, 255)), screen.height() / 10) << "the symbol's glyphs";

    // The root's dot, in the root's colour, across the row through its centre.
    int dotWidth = 0;
    const QRgb root = image.pixel(layout.fretboard.left() + static_cast<int>(kFretX[3] * layout.scale),
                                  layout.fretboard.top() + static_cast<int>((kStringY[1] + 3) * layout.scale));
    const int row = layout.fretboard.top() + static_cast<int>((kStringY[1] + 3) * layout.scale);
    // Counts the pixels of exactly this colour along the whole row, each match adding 1.
    for (int x = layout.fretboard.left(); x <= layout.fretboard.right(); ++x)
        dotWidth += image.pixel(x, row) == root;
    // Had the sample missed the dot and hit blank white, the count above would be of background
    // and the width check below could pass for nothing.
    EXPECT_NE(root, qRgb(255, 255, 255));
    // Multiplied before dividing to stay in whole numbers: 1920 * 25 / 1000 = 48 pixels.
    EXPECT_GE(dotWidth, screen.width() * 25 / 1000) << "the dot, 2.5 % of the width at least";
    EXPECT_LE(layout.fretboard.right(), screen.width());
    // The height includes the kPictureTop rows above the picture; the tolerance leaves room for
    // sides rounded to whole pixels.
    EXPECT_NEAR(static_cast<double>(layout.fretboard.width()) / layout.fretboard.height(),
                static_cast<double>(kPictureWidth) / (kPictureTop + kPictureHeight), 0.02)
        << "the fretboard keeps its proportions";

    // A progression's place, in the middle of the counts' row.
    const QRect middle(layout.counts.left() + layout.counts.width() * 2 / 5, layout.counts.top(),
                       layout.counts.width() / 5, layout.counts.height());
    // The count "Chords: 3" is set in this painting, so this also shows that it keeps out of the
    // middle fifth of the row.
    EXPECT_EQ(InkHeight(image, middle, qRgb(255, 255, 255)), 0) << "none without a progression";
    state.display.progressionPlace = QStringLiteral("ii-V-I in Bb, 2 of 3");
    // Wipes the first painting, so ink found afterwards comes from the second.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintPracticeView(painter, screen, state);
    }
    EXPECT_GT(InkHeight(image, middle, qRgb(255, 255, 255)), 0);
}

TEST_F(PracticeViewWindow, F11OpensItFullScreenItsKeysRunThePracticeAndEscapeLeavesIt)
{
    ASSERT_NE(Item(), nullptr);
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_EQ(View(), nullptr);
    window->MenuCommand(Cmd::KeepHistory)->trigger(); // grading by hand: F7 and F8 mean something
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(2);

    QTest::keyClick(window.get(), Qt::Key_F11);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_TRUE(View()->isFullScreen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View()));

    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_TRUE((window->Timeline().GetState() != PracticeTimeline::Idle)) << "Space starts the run from the view";
    const std::string first = window->ChordTitle();
    EXPECT_FALSE(first.empty());
    QTest::keyClick(View(), Qt::Key_F7);
    EXPECT_EQ(window->Run().Outcome().Result(), ChordResult::Knew);
    // Taken with the first chord already on show; the checks that follow are relative to it.
    const int practised = window->ChordsPracticed();
    QTest::keyClick(View(), Qt::Key_Right);
    EXPECT_EQ(window->ChordsPracticed(), practised + 1) << "the right arrow brings the next chord";
    // Without this step the chord would still be at its start, and the check that Left goes back
    // there would prove nothing.
    Tick(); // a second into the next chord
    QTest::keyClick(View(), Qt::Key_Left);
    EXPECT_EQ(window->ChordsPracticed(), practised + 1) << "the same chord again is not counted again";
    EXPECT_EQ(window->Timeline().StepsToFirstHint(), 3) << "from its start: a two-second guess time";
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    EXPECT_EQ(window->ChordsPracticed(), practised + 1) << "Backspace in the main window, the same";
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_FALSE((window->Timeline().GetState() != PracticeTimeline::Idle)) << "and Space stops it";

    // A QPointer turns null when its widget is destroyed, so the wait below sees the view deleted
    // and not merely hidden.
    const QPointer<QWidget> view = View();
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.isNull(); }, 3000));
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_TRUE(window->isVisible()) << "Escape leaves the view, never the program";

    Item()->trigger();
    ASSERT_NE(View(), nullptr);
    QTest::keyClick(View(), Qt::Key_F11);
    const QPointer<QWidget> again = View();
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.isNull(); }, 3000)) << "F11 leaves it too";
    window->MenuCommand(Cmd::Exit)->trigger();
    // The first letter is left off so that both "Practice" and "practice" would be found.
    EXPECT_FALSE(ReadSettingsFile().contains("ractice")) << "the view is kept in no setting";
    Item()->trigger();
    ASSERT_NE(View(), nullptr);
    window.reset(); // the program ends with the view open
}

TEST_F(PracticeViewWindow, TheCountdownEmptiesOverTheGuessTimeOnlyWhenChosen)
{
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(3);
    window->OnStart();
    // A negative value means there is no countdown to show; while one runs it is the fraction
    // left, at most 1.
    EXPECT_LT(window->Find<CountdownFeature>()->GuessLeft(), 0) << "off by default";
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_FALSE(ReadSettingsFile().contains("guessCountdown"));

    Restart();
    QAction* item = window->MenuCommand(Cmd::GuessCountdown);
    item->trigger();
    window->OnStart();
    const double first = window->Find<CountdownFeature>()->GuessLeft();
    // The lower bound leaves room for the time that passes between the start and this reading.
    EXPECT_GT(first, 0.6);
    EXPECT_LE(first, 1.0);
    QTest::qWait(300);
    const double later = window->Find<CountdownFeature>()->GuessLeft();
    EXPECT_LT(later, first) << "it empties as the guess time runs";
    // The bar, in the chord box's foot, from its left end: the window text's colour.
    const QImage client = window->ClientArea()->grab().toImage();
    const QRect box = DialogUnitsToPixels(200, 125, 345, 80);
    // Two samples in the same row, 10 pixels in from either end of the box: the left one is still
    // filled, the right one has already drained.
    EXPECT_EQ(client.pixelColor(box.left() + 10, box.bottom() - 7),
              window->ClientArea()->palette().color(QPalette::WindowText));
    EXPECT_NE(client.pixelColor(box.right() - 10, box.bottom() - 7),
              window->ClientArea()->palette().color(QPalette::WindowText))
        << "what is gone of the guess time is empty";
    // Bounded at 10 ticks, so a hint that does not come fails the assertion below instead of
    // looping forever.
    for (int tick = 0; tick < 10 && window->Timeline().GetState() == PracticeTimeline::Showing; ++tick)
        Tick(); // to the first hint: the guess time is over
    // One filled slot of the four is enough.
    ASSERT_FALSE(window->Hints()[0].Empty() && window->Hints()[1].Empty() && window->Hints()[2].Empty() &&
                 window->Hints()[3].Empty());
    EXPECT_LT(window->Find<CountdownFeature>()->GuessLeft(), 0);
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("guessCountdown=1"));
}

TEST_F(PracticeViewWindow, LeftHandedMirrorsTheWindowsFretboardAndIsKeptOnceTicked)
{
    const QImage picture(QStringLiteral(":/fretboard.png"));
    const int x0 = PictureLeft(window->ClientArea()->width());
    const QPoint nut(5, 40); // on the picture: the nut's bar, at its left end
    EXPECT_EQ(window->ClientArea()->grab().toImage().pixelColor(x0 + nut.x(), kPictureTop + nut.y()),
              picture.pixelColor(nut));
    window->MenuCommand(Cmd::LeftHanded)->trigger();
    const QImage mirrored = window->ClientArea()->grab().toImage();
    // Columns count from 0, so column x mirrors to kPictureWidth - 1 - x: the nut's 5 lands 5
    // columns short of the last one.
    EXPECT_EQ(mirrored.pixelColor(x0 + kPictureWidth - 1 - nut.x(), kPictureTop + nut.y()), picture.pixelColor(nut))
        << "the nut at the right";
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("leftHanded=1"));
    Restart();
    EXPECT_TRUE(window->MenuCommand(Cmd::LeftHanded)->isChecked());
}

} // namespace

namespace {

// Options > Fret Numbers: 1 to 17 in the strip under the window's fretboard once ticked, each under its fret's dots,
// and kept once ticked; the practice view, read from across the room, always has them.
TEST_F(PracticeViewWindow, FretNumbersShowUnderTheFretboardOnceTickedAndAlwaysInTheView)
{
    const auto fret = [](int f) { return kFretX[static_cast<std::size_t>(f)]; };
    Item()->trigger();
    ASSERT_NE(View(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View()));
    const QImage view = View()->grab().toImage();
    const PracticeViewLayout layout = LayOutPracticeView(View()->size());
    // A box 12 picture pixels wide, centred on fret 5 and scaled; bottom() is the fretboard's last
    // row, so the strip starts one below it.
    const QRect numberOfFive(static_cast<int>(layout.fretboard.left() + (fret(5) - 6) * layout.scale),
                             layout.fretboard.bottom() + 1, static_cast<int>(12 * layout.scale),
                             static_cast<int>(kFretNumberPixels * layout.scale));
    EXPECT_GE(InkHeight(view, numberOfFive, view.pixel(1, 1)), static_cast<int>(5 * layout.scale))
        << "in the view, unticked";
    Item()->trigger();

    const int x0 = PictureLeft(window->ClientArea()->width());
    // Sampled in the strip's own rows but near the window's left edge, away from the numbers.
    const QRgb background = window->ClientArea()->grab().toImage().pixel(2, kPictureTop + kPictureHeight + 4);
    // The strip under the picture, around a fret's dots, and between two frets' (where no number goes).
    const auto under = [&](double x, int half) {
        return QRect(static_cast<int>(x) - half, kPictureTop + kPictureHeight, 2 * half, kFretNumberPixels);
    };
    const QImage before = window->ClientArea()->grab().toImage();
    // Both ends of the neck, with one-digit and two-digit numbers; without ink here beforehand,
    // what is found after ticking is the numbers.
    for (const int f : {1, 5, 12, 17})
        EXPECT_EQ(InkHeight(before, under(x0 + fret(f), 6), background), 0) << "fret " << f << ", unticked";
    window->MenuCommand(Cmd::FretNumbers)->trigger();
    const QImage numbered = window->ClientArea()->grab().toImage();
    for (const int f : {1, 5, 12, 17}) {
        EXPECT_GE(InkHeight(numbered, under(x0 + fret(f), 6), background), 5) << "fret " << f;
        // Two columns halfway to the fret before, which for fret 1 is position 0; a number drawn
        // too wide or off its fret would leave ink here.
        EXPECT_EQ(InkHeight(numbered, under(x0 + (fret(f) + fret(f - 1)) / 2.0, 1), background), 0)
            << "nothing between fret " << f - 1 << " and " << f;
    }
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("fretNumbers=1"));
    Restart();
    EXPECT_TRUE(window->MenuCommand(Cmd::FretNumbers)->isChecked());
}

} // namespace
