#include "display/FretboardPicture.h"

#include "display/FretboardGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Rgb kNut{255, 233, 179};
constexpr Rgb kWire{181, 181, 181};
constexpr Rgb kInlay{255, 235, 185};
constexpr Rgb kString{220, 220, 219};

struct Inlay {
    double x, y;
};
constexpr Inlay kInlays[] = {{160.5, 63.5}, {274.5, 63.5}, {382.5, 63.5}, {471.5, 63.5},
                             {686.5, 63.5}, {747.5, 63.5}, {586.5, 30.5}, {586.5, 96.5}};

// Rows a string covers and by how much.
struct StringRows {
    int firstRow;
    double coverage[3];
};
constexpr StringRows kStrings[] = {{114, {0.2, 1.0, 0.8}}, {95, {0.4, 1.0, 0.6}}, {74, {0.6, 1.0, 0.4}},
                                   {52, {0.6, 1.0, 0.4}},  {29, {0.2, 0.8, 0.0}}, {9, {0.4, 0.6, 0.0}}};

// A small fixed generator, so the picture is the same on every machine and every build.
class Lcg {
public:
    double Next() // 0..1
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }

private:
    unsigned long long state = 0x05a17e1ULL;
};

class Canvas {
public:
    explicit Canvas(int factor)
        : scale(factor)
        , width(kPictureWidth * factor)
        , height(kPictureHeight * factor)
        , pixels(static_cast<std::size_t>(width * height * 3))
    {
    }

    void Set(int x, int y, Rgb c)
    {
        std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 3)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    // Lays colour c over the pixel, covering the given part of it.
    void Mix(int x, int y, Rgb c, double coverage)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0)
            return;
        std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 3)];
        const auto blend = [coverage](std::uint8_t under, std::uint8_t over) {
            return static_cast<std::uint8_t>(std::lround(under + (over - under) * std::min(coverage, 1.0)));
        };
        p[0] = blend(p[0], c.r);
        p[1] = blend(p[1], c.g);
        p[2] = blend(p[2], c.b);
    }

    const int scale;
    const int width;
    const int height;
    std::vector<std::uint8_t> pixels;
};

// Wood: every row has its own shade and a slow wave along the neck, so the grain runs lengthwise; blue 0,
// red 0..85, green 0.69 of red.
void PaintWood(Canvas& canvas)
{
    Lcg random;
    for (int y = 0; y < canvas.height; ++y) {
        const double rowShade = random.Next();
        const double phase = random.Next() * 6.283;
        const double period = 90.0 + random.Next() * 140.0;
        for (int x = 0; x < canvas.width; ++x) {
            const double along = static_cast<double>(x) / canvas.scale;
            double red = 12.0 + 38.0 * rowShade + 9.0 * std::sin(along / period * 6.283 + phase) + 3.0 * random.Next();
            red = std::clamp(red, 0.0, 85.0);
            canvas.Set(
                x, y,
                {static_cast<std::uint8_t>(std::lround(red)), static_cast<std::uint8_t>(std::lround(red * 0.69)), 0});
        }
    }
}

// How much of canvas column i the picture-space interval [from, to] covers; picture pixel c spans
// [c - 0.5, c + 0.5], so canvas column i spans [i / scale - 0.5, (i + 1) / scale - 0.5].
double Overlap(int i, int scale, double from, double to)
{
    const double left = static_cast<double>(i) / scale - 0.5;
    const double right = left + 1.0 / scale;
    return std::max(0.0, std::min(right, to) - std::max(left, from)) * scale;
}

} // namespace

std::vector<std::uint8_t> GenerateFretboardPicture(int scale)
{
    scale = std::max(scale, 1);
    Canvas canvas(scale);
    PaintWood(canvas);

    // Nut: columns 4..9.
    for (int x = 4 * scale; x < 10 * scale; ++x)
        for (int y = 0; y < canvas.height; ++y)
            canvas.Set(x, y, kNut);

    // Fret wires, 2 pixels wide around their centres.
    for (double centre : kFretWireCentres) {
        const int first = static_cast<int>(std::floor((centre - 1.5) * scale));
        for (int x = first; x <= first + 3 * scale; ++x) {
            const double coverage = Overlap(x, scale, centre - 1.0, centre + 1.0);
            for (int y = 0; y < canvas.height; ++y)
                canvas.Mix(x, y, kWire, coverage);
        }
    }

    // Inlay discs 12 pixels across, edges smoothed by 8 x 8 samples a pixel.
    constexpr int kSamples = 8;
    for (const Inlay& inlay : kInlays) {
        const int left = static_cast<int>(std::floor((inlay.x - 7) * scale));
        const int top = static_cast<int>(std::floor((inlay.y - 7) * scale));
        for (int y = top; y <= top + 15 * scale; ++y) {
            for (int x = left; x <= left + 15 * scale; ++x) {
                int inside = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Pixel x spans [x - 0.5, x + 0.5] at scale 1.
                        const double px = (x + (sx + 0.5) / kSamples) / scale - 0.5;
                        const double py = (y + (sy + 0.5) / kSamples) / scale - 0.5;
                        inside += std::hypot(px - inlay.x, py - inlay.y) <= 6.0;
                    }
                }
                canvas.Mix(x, y, kInlay, static_cast<double>(inside) / (kSamples * kSamples));
            }
        }
    }

    // Strings over everything, across the whole width.
    for (const StringRows& string : kStrings) {
        for (int row = 0; row < 3; ++row) {
            for (int sub = 0; sub < scale; ++sub) {
                const int y = (string.firstRow + row) * scale + sub;
                for (int x = 0; x < canvas.width; ++x)
                    canvas.Mix(x, y, kString, string.coverage[row]);
            }
        }
    }
    return canvas.pixels;
}
