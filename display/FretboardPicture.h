#pragma once

#include <cstdint>
#include <vector>

// The fretboard picture: dark lengthwise-grained wood, a cream nut, 17 fret wires, inlay dots and six strings,
// with partial-pixel coverage mixed in. Deterministic. scale 2 gives the same picture at twice the resolution
// for high-density screens. Row-major RGB, 3 bytes a pixel, (800 x scale) x (125 x scale) pixels.
std::vector<std::uint8_t> GenerateFretboardPicture(int scale = 1);
