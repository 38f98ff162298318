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
inline constexpr std::array<int, 18> kFretX{10, 38, 97, 160, 219, 275, 329, 382, 430, 472, 513, 552, 587, 621, 655, 687, 717, 747};

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// By tone index: root green, third magenta, fifth yellow, seventh cyan.
inline constexpr std::array<Rgb, 4> kToneColours{{{0, 255, 0}, {255, 0, 255}, {255, 255, 0}, {0, 255, 255}}};

// The legend's label of each tone for a chord family 0..4; other families read as sevenths.
const char* LegendLabel(int tone, int family);
