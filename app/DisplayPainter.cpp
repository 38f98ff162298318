#include "app/DisplayPainter.h"

#include "app/DialogTemplate.h"
#include "display/FretboardGeometry.h"
#include "display/ToneWords.h"
#include "theory/Voicing.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QColor ToneColour(int tone)
{
    const Rgb c = kToneColours[static_cast<std::size_t>(std::clamp(tone, 0, 3))];
    return QColor(c.r, c.g, c.b);
}

// Text placed by the top-left corner of its cell, as the layout gives it; Qt draws from the baseline.
void DrawTextAt(QPainter& painter, int left, int top, const QString& text)
{
    painter.drawText(left, top + painter.fontMetrics().ascent(), text);
}

// A filled circle 24 pixels across: a zero-length stroke of a 24-pixel pen with round ends.
// Darker than the root's green, so the frame stands out on a light theme as on a dark one.
const QColor kFoundColour(0, 170, 0);
constexpr double kDotRadius = 12;
const QColor kMisplayedColour(200, 0, 0);
// A ring a pixel clear of its dot, whose outer edge just reaches the client area's top on the top string.
constexpr double kRingWidth = 2;
constexpr double kRingRadius = kDotRadius + 1 + kRingWidth / 2;

void DrawDot(QPainter& painter, QPoint centre, const QColor& colour)
{
    painter.setPen(QPen(colour, 2 * kDotRadius, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoint(centre);
}

void PaintTextBoxes(QPainter& painter, const DisplayState& state)
{
    const struct {
        int left, top, right, bottom;
        const QString& text;
    } boxes[] = {{200, 125, 372, 165, state.chordTitle},
                 {372, 125, 545, 165, state.stringSetLabel},
                 {200, 165, 545, 205, state.outerToneText}};
    painter.setFont(TimesFont(32));
    painter.setPen(state.text);
    for (const auto& box : boxes) {
        if (box.text.isEmpty())
            continue;
        const QRect r = DialogUnitsToPixels(box.left, box.top, box.right - box.left, box.bottom - box.top);
        const int w = painter.fontMetrics().horizontalAdvance(box.text);
        // The vertical centring uses the font's nominal 32, not its measured height.
        DrawTextAt(painter, r.left() + (r.width() - w) / 2 - 10, r.top() + (r.height() - 32) / 2 - 10, box.text);
    }
}

// A green frame just inside the chord box: found, plain to see from the guitar, whatever the texts say.
void PaintFoundFrame(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kFoundColour, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(DialogUnitsToPixels(200, 125, 345, 80)).adjusted(5, 5, -5, -5), 6, 6);
    painter.restore();
}

void PaintLegend(QPainter& painter, ChordFamily family, const QColor& text)
{
    const QRect r = DialogUnitsToPixels(200, 85, 228, 18);
    int x = r.left() + 12;
    for (int tone = 0; tone < 4; ++tone) {
        DrawDot(painter, QPoint(x, r.top() + 12), ToneColour(tone));
        const QString label = QString::fromUtf8(LegendLabel(tone, family));
        painter.setPen(text);
        DrawTextAt(painter, x + 17, r.top() + 8, label);
        x = (x + 17) + painter.fontMetrics().horizontalAdvance(label) + 24;
    }
}

} // namespace

int PictureLeft(int clientWidth)
{
    return (clientWidth - kPictureWidth) / 2;
}

QFont TimesFont(int points)
{
    QFont font(QStringLiteral("Times Roman"));
    font.setFamilies({QStringLiteral("Times Roman"), QStringLiteral("Times New Roman"), QStringLiteral("Times"),
                      QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                      QStringLiteral("TeX Gyre Termes"), QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(points);
    return font;
}

// Left-handed, the picture is mirrored: the nut on the right, low E still at the bottom.
QPoint DotCentre(const QSize& client, const HintSlot& slot, bool leftHanded)
{
    const int x = kFretX[static_cast<std::size_t>(std::clamp(slot.fret, 0, kLastFret))];
    return {PictureLeft(client.width()) + (leftHanded ? kPictureWidth - x : x),
            kStringY[static_cast<std::size_t>(std::clamp(slot.string, 0, 5))] + 3};
}

void PaintHeardRing(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded)
{
    painter.save();
    // The top string's dot is centred 15 logical pixels down: the ring must fit above it.
    painter.setPen(QPen(ToneColour(slot.tone), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(DotCentre(client, slot, leftHanded)), kRingRadius, kRingRadius);
    painter.restore();
}

void PaintMisplayedMark(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded)
{
    const QPointF centre(DotCentre(client, slot, leftHanded));
    painter.save();
    // Red and white are none of the tones' colours, and the diamond is no dot's shape.
    painter.setPen(QPen(kMisplayedColour, 2));
    painter.setBrush(Qt::white);
    const double r = kDotRadius + 1;
    painter.drawPolygon(
        QPolygonF({centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r), centre + QPointF(-r, 0)}));
    const QString name = QString::fromUtf8(slot.name.data());
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(kMisplayedColour);
    DrawTextAt(painter, static_cast<int>(centre.x()) - metrics.horizontalAdvance(name) / 2,
               static_cast<int>(centre.y()) - metrics.height() / 2, name);
    painter.restore();
}

void PaintMissingRing(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded)
{
    painter.save();
    painter.setPen(QPen(kMisplayedColour, kRingWidth, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(DotCentre(client, slot, leftHanded)), kRingRadius, kRingRadius);
    painter.restore();
}

void PaintHintDot(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded)
{
    const QPoint centre = DotCentre(client, slot, leftHanded);
    painter.save();
    DrawDot(painter, centre, ToneColour(slot.tone));
    const QString name = QString::fromUtf8(slot.name.data());
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    DrawTextAt(painter, centre.x() - metrics.horizontalAdvance(name) / 2, centre.y() - metrics.height() / 2, name);
    painter.restore();
}

void PaintCountdown(QPainter& painter, const QRectF& across, double left, const QColor& colour)
{
    if (left < 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(across.left(), across.top(), across.width() * std::clamp(left, 0.0, 1.0), across.height()));
    painter.restore();
}

void PaintDisplay(QPainter& painter, const QSize& client, const DisplayState& state)
{
    PaintTextBoxes(painter, state);
    if (state.found)
        PaintFoundFrame(painter);
    // Along the chord box's foot, inside its frame.
    const QRect box = DialogUnitsToPixels(200, 125, 345, 80);
    PaintCountdown(painter, QRectF(box.left() + 8, box.bottom() - 9, box.width() - 16, 4), state.guessLeft, state.text);
    PaintFretboard(painter, client, state);
    PaintLegend(painter, state.legendFamily, state.text);
    if (!state.progressionPlace.isEmpty()) {
        // Right of the legend, above the chord box's right end, in the legend's type.
        painter.setFont(TimesFont(9));
        painter.setPen(state.text);
        painter.drawText(DialogUnitsToPixels(430, 85, 115, 18), Qt::AlignRight | Qt::AlignVCenter,
                         state.progressionPlace);
    }
}

void PaintFretNumbers(QPainter& painter, const QSize& client, bool leftHanded, const QColor& colour)
{
    painter.save();
    QFont font = TimesFont(9);
    font.setPixelSize(kFretNumberPixels);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    for (int fret = 1; fret <= kLastFret; ++fret) {
        const int x = kFretX[static_cast<std::size_t>(fret)];
        const QString number = QString::number(fret);
        const int centre = PictureLeft(client.width()) + (leftHanded ? kPictureWidth - x : x);
        // In the strip between the picture's foot and the legend's dots.
        painter.drawText(centre - metrics.horizontalAdvance(number) / 2, kPictureTop + kPictureHeight + metrics.ascent(),
                         number);
    }
    painter.restore();
}

void PaintFretboard(QPainter& painter, const QSize& client, const DisplayState& state)
{
    // Exact pixels at ratio 1: an unscaled copy. A 2x picture carries its ratio and covers the same 800 x 125.
    if (state.leftHanded) {
        painter.save();
        painter.translate(PictureLeft(client.width()) + kPictureWidth, 0);
        painter.scale(-1, 1);
        painter.drawImage(QPoint(0, kPictureTop), state.picture);
        painter.restore();
    } else {
        painter.drawImage(QPoint(PictureLeft(client.width()), kPictureTop), state.picture);
    }

    if (state.fretNumbers)
        PaintFretNumbers(painter, client, state.leftHanded, state.text);
    painter.setFont(TimesFont(9));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const HintSlot& slot : state.heard) {
        if (!slot.Empty())
            PaintHeardRing(painter, client, slot, state.leftHanded);
    }
    for (const HintSlot& slot : state.missing) {
        if (!slot.Empty())
            PaintMissingRing(painter, client, slot, state.leftHanded);
    }
    for (const HintSlot& slot : state.slots) {
        if (!slot.Empty())
            PaintHintDot(painter, client, slot, state.leftHanded);
    }
    // Above the dots: the player's wrong note stays visible when the hint lands beside it.
    for (const HintSlot& slot : state.misplayed) {
        if (!slot.Empty())
            PaintMisplayedMark(painter, client, slot, state.leftHanded);
    }
}
