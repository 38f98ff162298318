// Writes the fretboard picture: ostrel-fretboard OUTPUT_DIR writes fretboard.png (800 x 125, 24-bit) and
// fretboard@2x.png (the same at twice the resolution).

#include "display/FretboardGeometry.h"
#include "display/FretboardPicture.h"

#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Status 2 means wrong usage, 1 a picture that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The path "." makes the output directory itself, along with any missing parents.
    out.mkpath(QStringLiteral("."));
    for (int scale : {1, 2}) {
        const std::vector<std::uint8_t> rgb = GenerateFretboardPicture(scale);
        QImage image(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_RGB888);
        // The generated pixels are packed without gaps, while QImage aligns each scan line to four
        // bytes, so rows are copied one by one.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), rgb.data() + static_cast<std::size_t>(y * image.width() * 3),
                        static_cast<std::size_t>(image.width() * 3));
        const QString file =
            out.filePath(scale == 1 ? QStringLiteral("fretboard.png") : QStringLiteral("fretboard@2x.png"));
        // QImage picks the PNG format from the file name's suffix.
        if (!image.save(file)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
