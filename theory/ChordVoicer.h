#pragma once

#include "theory/ChordFamily.h"
#include "theory/NoteName.h"
#include "theory/StringSets.h"
#include "theory/Voicing.h"

#include <array>

// Turns a chord into a drop-2, drop-3 or drop-2&4 shape on a 17-fret neck in standard tuning and keeps the result.
class ChordVoicer {
public:
    using PitchClasses = std::array<int, 4>;
    using ToneNames = std::array<NoteName, 4>;

    // Bass positions tried before giving up on keeping every note within five frets of the bass. A third would
    // put the bass above the last fret; no chord of the tables needs more than two. At the bound, a note missed
    // near the bass goes to the nearest fret that sounds it.
    static constexpr int kPlacementAttempts = 2;

    // Pitch classes in tone order; stringSet 0..2 is the string that carries the bass, dropThree (which belongs with
    // stringSet 0) the voicing; inversion 0..3 is the tone index in the bass. Out-of-range arguments are brought into
    // range rather than trusted. Allocates nothing.
    void VoiceChord(const PitchClasses& pitchClasses, int stringSet, int inversion, bool dropThree, ChordFamily family,
                    bool useFlats);
    // The same on any of the string sets (kStringSets), the set giving both the strings and the voicing.
    void VoiceOnSet(const PitchClasses& pitchClasses, int stringSet, int inversion, ChordFamily family, bool useFlats);

    // The one way to voice a row of the flavor table at a root pitch class on a string set (0..6; the original
    // three: drop-3 from the low E string, drop-2 from the A and D strings), spelled in the flavor's family.
    void VoiceFlavor(int root, int flavorRow, int stringSet, int inversion, bool useFlats);

    // The shape moved along the neck, the same notes an octave up or down for twelve frets. A move that would take a
    // note off the neck (below fret 1, past the last) is not made.
    void Shift(int frets);

    // The four notes from the bass up.
    const Voicing& Notes() const { return voicing; }
    // Position 0 is the bass; positions outside 0..3 are clamped.
    const VoicingNote& NoteAt(int position) const;
    // The first note, from the bass up, carrying the tone index; nullptr when none does.
    const VoicingNote* FindTone(int tone) const;

    // Tone 0 is named by its pitch class, tones 1..3 by their letters in the family row that tone 0's letter picks.
    static void SpellChord(const PitchClasses& pitchClasses, bool useFlats, ChordFamily family, ToneNames& names);

    // Lowest fret 0..16 at which the string sounds the pitch class, or -1.
    static int FindBassFret(int pitchClass, int string);
    // The fret within five of the centre (and within 1..17) that sounds the pitch class, upward first, or -1.
    static int FindFretNear(int pitchClass, int string, int centre);

private:
    // Three parallel lists reordered alike, so each pitch class keeps its tone index and its name.
    struct ToneList {
        PitchClasses pitchClasses;
        std::array<int, 4> tones;
        ToneNames names;
    };

    static void ApplyInversion(ToneList& list, int inversion, DropVoicing voicing);
    void PlaceVoicing(const ToneList& list, const StringSet& set);
    bool PlaceOnBass(const ToneList& list, const StringSet& set, int bassFret, bool nearestWhenMissed);

    Voicing voicing{};
};
