/*
 * Lays out and paints a window that shows the current chord large, and turns its key presses into
 * calls. Each paint fetches a fresh state through the read action and works from the window's
 * present size, so the widget keeps no copy of what it shows. The layout is computed first, and
 * the painter then fills its rectangles from the symbol at the top to the counts at the foot. Keys
 * go out through the other actions, with the player's own start/stop key asked about before the
 * fixed ones.
 */
#include "app/practiceview/PracticeView.h"

#include "display/FretboardGeometry.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The main window's fretboard band: the picture and the margin above it, where the top string's rings reach.
constexpr int kBandHeight = kPictureTop + kPictureHeight;
const QColor kFoundColour(0, 170, 0);

QFont ViewFont(int pixels, bool bold = false)
{
    QFont font = TimesFont(12);
    // The pixel size replaces the 12 given above. Qt takes no pixel size below 1, which a very
    // small window would otherwise produce.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

} // namespace

PracticeViewLayout LayOutPracticeView(const QSize& view)
{
    PracticeViewLayout layout;
    const int w = view.width(), h = view.height();
    // Worked for 1920 x 1080: the margin is 32, the title 172 pixels in a box 215 high, the
    // subtitle starts at 247 and the counts at 973. That leaves a room of 588 between 353 and 941
    // for the fretboard.
    const int margin = static_cast<int>(0.03 * std::min(w, h));
    layout.titlePixels = static_cast<int>(0.16 * h);
    layout.textPixels = static_cast<int>(0.05 * h);
    layout.title = QRect(margin, margin, w - 2 * margin, static_cast<int>(layout.titlePixels * 1.25));
    layout.subtitle =
        QRect(margin, layout.title.bottom() + 1, w - 2 * margin, static_cast<int>(layout.textPixels * 1.4));
    layout.counts = QRect(margin, h - margin - static_cast<int>(layout.textPixels * 1.4), w - 2 * margin,
                          static_cast<int>(layout.textPixels * 1.4));
    // As wide as the window allows, and no taller than the space between the texts.
    const int top = layout.subtitle.bottom() + margin;
    // In a very low window the texts leave no space, and the floor of 1 keeps the scale above
    // zero.
    const int room = std::max(1, layout.counts.top() - margin - top);
    layout.scale =
        std::min(static_cast<double>(w - 2 * margin) / kPictureWidth, static_cast<double>(room) / kBandHeight);
    const int bandWidth = static_cast<int>(std::lround(kPictureWidth * layout.scale));
    const int bandHeight = static_cast<int>(std::lround(kBandHeight * layout.scale));
    // One of the two directions usually has space to spare, and the band is centred in it.
    layout.fretboard = QRect((w - bandWidth) / 2, top + (room - bandHeight) / 2, bandWidth, bandHeight);
    return layout;
}

void PaintPracticeView(QPainter& painter, const QSize& view, const PracticeViewState& state)
{
    const PracticeViewLayout layout = LayOutPracticeView(view);
    const DisplayState& display = state.display;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(display.text);
    painter.setFont(ViewFont(layout.titlePixels, true));
    // A long symbol in a narrow window is made smaller to fit, never cut.
    const int advance = painter.fontMetrics().horizontalAdvance(display.chordTitle);
    // Text width grows roughly with the pixel size, so the size shrinks by space over width: 172
    // pixels, 1856 to fill and a symbol 2320 wide give 172 * 1856 / 2320 = 137. The multiplication
    // has to come first, or the integer division would give 0.
    if (advance > layout.title.width())
        painter.setFont(ViewFont(layout.titlePixels * layout.title.width() / advance, true));
    painter.drawText(layout.title, Qt::AlignCenter, display.chordTitle);
    if (display.found && !display.chordTitle.isEmpty()) {
        // The chord box's green frame, around the symbol: found, plain to see from the chair.
        const int width = painter.fontMetrics().horizontalAdvance(display.chordTitle) + layout.titlePixels / 2;
        // The width was measured with the font as drawn, perhaps already reduced, plus a quarter
        // of the full title size on each side. The title's box is the limit.
        QRect frame(0, 0, std::min(width, layout.title.width()), layout.title.height());
        frame.moveCenter(layout.title.center());
        // Saved so that the green pen does not carry over to the texts that follow.
        painter.save();
        painter.setPen(QPen(kFoundColour, std::max(2.0, layout.titlePixels / 24.0)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, layout.titlePixels / 8.0, layout.titlePixels / 8.0);
        painter.restore();
    }
    painter.setFont(ViewFont(layout.textPixels));
    // Empty parts are left out before joining, so that a lone one shows no comma.
    QStringList subtitle;
    for (const QString& part : {display.stringSetLabel, display.outerToneText}) {
        if (!part.isEmpty())
            subtitle << part;
    }
    painter.drawText(layout.subtitle, Qt::AlignCenter, subtitle.join(QStringLiteral(",  ")));
    const double barHeight = std::max(3.0, layout.textPixels / 6.0);
    // The bar fills the middle three fifths of the title's width, one bar's height below the
    // subtitle.
    PaintCountdown(painter,
                   QRectF(layout.title.left() + layout.title.width() / 5.0, layout.subtitle.bottom() + barHeight,
                          layout.title.width() * 0.6, barHeight),
                   display.guessLeft, display.text);

    // PaintFretboard draws in the main window's units while the painter moves and scales them. The
    // restore brings window pixels back for the counts.
    painter.save();
    painter.translate(layout.fretboard.topLeft());
    painter.scale(layout.scale, layout.scale);
    PaintFretboard(painter, QSize(kPictureWidth, kBandHeight), display);
    painter.restore();

    painter.setPen(display.text);
    painter.setFont(ViewFont(layout.textPixels));
    painter.drawText(layout.counts, Qt::AlignLeft | Qt::AlignVCenter, state.count);
    // The right end has one place for two texts: the grade shows only while the found text is
    // empty.
    painter.drawText(layout.counts, Qt::AlignRight | Qt::AlignVCenter,
                     state.found.isEmpty() ? state.grade : state.found);
    // A progression's place between them: "ii-V-I in Bb, 2 of 3".
    painter.drawText(layout.counts, Qt::AlignHCenter | Qt::AlignVCenter, display.progressionPlace);
}

PracticeView::PracticeView(Actions viewActions, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , actions(std::move(viewActions))
{
    setWindowTitle(QStringLiteral("Ostrel Practice View"));
    // Closing deletes the widget, so it must be made with new, and a pointer kept to it must be
    // one that notices its end.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
}

void PracticeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPracticeView(painter, size(), actions.read());
}

void PracticeView::keyPressEvent(QKeyEvent* event)
{
    // A start/stop key that is also listed below, such as the right arrow, therefore starts and
    // stops here and loses its other meaning.
    if (actions.isStartStopKey(event->key())) {
        actions.startStop();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
        close();
        return;
    case Qt::Key_Space:
    case Qt::Key_PageDown:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        actions.startStop();
        return;
    case Qt::Key_Right:
        actions.next();
        return;
    case Qt::Key_Left:
    case Qt::Key_Backspace:
        actions.again();
        return;
    case Qt::Key_F7:
    case Qt::Key_F8:
        // F7 passes true, the chord was known; F8 passes false.
        actions.grade(event->key() == Qt::Key_F7);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
