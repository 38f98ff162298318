#pragma once

#include <array>
#include <cstddef>
#include <string>

// A spelled note name: a letter and up to two sharps or flats, NUL-terminated.
inline constexpr std::size_t kNoteNameSize = 10;
using NoteName = std::array<char, kNoteNameSize>;

// Names pitch class 0..11 with sharps or flats for the black keys; any other value is named "?".
// The buffer form fills the unused bytes with NUL.
void PitchClassName(int pitchClass, bool useFlats, NoteName& name);
// The text form replaces the text, so a chord title can then have its suffix appended.
void PitchClassName(int pitchClass, bool useFlats, std::string& text);

// The pitch class of a spelled name such as "Eb", "F#" or "Bbb"; -1 when it is not one.
int PitchClassOfName(const std::string& name);
