#pragma once

#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"
#include "theory/Voicing.h"

#include <string>

inline ChordVoicer::PitchClasses ChordPitchClasses(int root, int flavor)
{
    ChordVoicer::PitchClasses pitchClasses{};
    for (int i = 0; i < 4; ++i)
        pitchClasses[i] = (root + kFlavorTable[flavor].offsets[i]) % 12;
    return pitchClasses;
}

inline void VoiceFlavor(ChordVoicer& voicer, int root, int flavor, int stringSet, int inversion, bool useFlats)
{
    voicer.VoiceChord(ChordPitchClasses(root, flavor), stringSet, inversion, stringSet == 0, FamilyOfFlavor(flavor),
                      useFlats);
}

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
