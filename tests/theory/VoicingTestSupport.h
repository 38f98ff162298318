#pragma once

#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"
#include "theory/Voicing.h"

#include <string>

inline int SoundingPitchClass(const VoicingNote& note)
{
    return (kOpenStringPitchClass[note.string] + note.fret) % 12;
}

// "string/fret/tone/name", as a guitarist reads a shape off a chart.
inline std::string Describe(const VoicingNote& note)
{
    return std::to_string(note.string) + "/" + std::to_string(note.fret) + "/" + std::to_string(note.tone) + "/" +
           note.name.data();
}
