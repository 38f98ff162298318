#pragma once

#include "theory/NoteName.h"

#include <array>
#include <cstdint>

// Strings run from 0 (6th string, low E) to 5 (1st string, high E); frets from 0 (open) to the last drawn fret.
inline constexpr int kStringCount = 6;
inline constexpr int kLastFret = 17;
// Standard tuning E A D G B E.
inline constexpr std::array<int, kStringCount> kOpenStringPitchClass{4, 9, 2, 7, 11, 4};
// The open strings as MIDI notes: E2 A2 D3 G3 B3 E4.
inline constexpr std::array<int, kStringCount> kOpenStringNote{40, 45, 50, 55, 59, 64};

// The MIDI note a string (0..5) sounds at a fret.
constexpr int PitchAt(int string, int fret)
{
    return kOpenStringNote[static_cast<std::size_t>(string)] + fret;
}

// One note of a voicing.
struct VoicingNote {
    std::int32_t string; // 0..5
    std::int32_t fret;   // 1..17, never the open string
    std::int32_t tone;   // tone index 0..3 in its chord
    NoteName name;       // spelled name of the tone
};

// Four notes from the bass (position 0) upward on strictly rising strings; each tone index occurs once.
using Voicing = std::array<VoicingNote, 4>;
