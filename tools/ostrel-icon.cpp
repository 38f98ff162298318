// Draws the program's icon, a glossy blue disc showing a piece of fretboard with four coloured dots (the tone
// colours), as PNG files of the given sizes: ostrel-icon OUTPUT_DIR SIZE...  Writes OUTPUT_DIR/ostrel-SIZE.png.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>

namespace {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0); // drawn on a 48 x 48 grid

    const QRectF disc(1.5, 1.5, 45, 45);
    QRadialGradient blue(QPointF(20, 16), 34);
    blue.setColorAt(0.0, QColor(96, 170, 255));
    blue.setColorAt(0.6, QColor(24, 92, 200));
    blue.setColorAt(1.0, QColor(8, 40, 110));
    p.setPen(QPen(QColor(6, 30, 80), 1.2));
    p.setBrush(blue);
    p.drawEllipse(disc);

    // A short piece of neck: rosewood, a nut on the left, two frets, six strings.
    QPainterPath inside;
    inside.addEllipse(disc.adjusted(1, 1, -1, -1));
    p.setClipPath(inside);
    const QRectF neck(7, 15, 34, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 56, 24));
    p.drawRect(neck);
    p.setBrush(QColor(255, 233, 179));
    p.drawRect(QRectF(neck.left(), neck.top(), 2, neck.height()));
    p.setBrush(QColor(200, 200, 200));
    for (double x : {19.0, 30.5})
        p.drawRect(QRectF(x, neck.top(), 1.2, neck.height()));
    p.setPen(QPen(QColor(225, 225, 220), 0.6));
    for (int s = 0; s < 6; ++s) {
        const double y = neck.top() + 1.5 + s * 3.0;
        p.drawLine(QPointF(neck.left(), y), QPointF(neck.right(), y));
    }

    // Four dots of a chord shape in the tone colours: root green, third magenta, fifth yellow, seventh cyan.
    const struct {
        QPointF centre;
        QColor colour;
    } dots[] = {{{14.0, 28.5}, QColor(0, 255, 0)},
                {{25.0, 25.5}, QColor(255, 0, 255)},
                {{25.0, 19.5}, QColor(255, 255, 0)},
                {{36.0, 22.5}, QColor(0, 255, 255)}};
    p.setPen(QPen(QColor(0, 0, 0, 160), 0.6));
    for (const auto& dot : dots) {
        p.setBrush(dot.colour);
        p.drawEllipse(dot.centre, 2.6, 2.6);
    }
    p.setClipping(false);

    // The gloss: a soft white highlight over the upper half.
    QLinearGradient gloss(QPointF(0, 3), QPointF(0, 26));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(8, 3, 32, 22));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString file = out.filePath(QStringLiteral("ostrel-%1.png").arg(size));
        if (size <= 0 || !DrawIcon(size).save(file)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
