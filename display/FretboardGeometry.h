#pragma once

#include <array>
#include <cstdint>

// Where things are on the fretboard picture, in its pixels, and the colours of the four chord tones.
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 125;
// The picture is drawn this many rows below the client area's top.
inline constexpr int kPictureTop = 5;

// A dot on string s is centred on window row stringY[s] + 3.
inline constexpr std::array<int, 6> kStringY{117, 97, 76, 55, 33, 12};
// Picture column of each fret 0..17: the nut's right edge for 0, midway between the wires for the others.
inline constexpr std::array<int, 18> kFretX{10,  38,  97,  160, 219, 275, 329, 382, 430,
                                            472, 513, 552, 587, 621, 655, 687, 717, 747};
// Centres of the fret wires 1..17 as the picture draws them, picture columns (a pixel's centre is at its column).
inline constexpr std::array<double, 17> kFretWireCentres{66.6,  129.4, 189.3, 247.3, 301.9, 354.5, 407.7, 450.2, 492.7,
                                                         534.2, 569.1, 603.8, 638.6, 670.5, 702.1, 731.1, 761.1};

// Every dot column lies within a pixel and a half of the middle of its fret's space, so dots and wires agree.
constexpr bool DotsSitBetweenTheirWires()
{
    for (std::size_t fret = 1; fret < kFretX.size(); ++fret) {
        const double left = fret == 1 ? kFretX[0] : kFretWireCentres[fret - 2];
        const double offset = kFretX[fret] - (left + kFretWireCentres[fret - 1]) / 2;
        if (offset < -1.5 || offset > 1.5)
            return false;
    }
    return true;
}
static_assert(DotsSitBetweenTheirWires());

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// By tone index: root green, third magenta, fifth yellow, seventh cyan.
inline constexpr std::array<Rgb, 4> kToneColours{{{0, 255, 0}, {255, 0, 255}, {255, 255, 0}, {0, 255, 255}}};
