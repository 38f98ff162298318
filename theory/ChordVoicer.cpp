/*
 * Works out which fret on which string sounds each tone of a four-note chord, and what each note
 * is called. A flavor row is first looked up as pitch classes and a family; the tones are then
 * spelled, reordered from the bass up for the inversion, and placed around a bass fret. If a tone
 * is out of reach there, the bass is tried an octave higher before the nearest fret is accepted.
 * The result stays in the voicing member, which Shift moves and the accessors read until the next
 * chord replaces it.
 */
#include "theory/ChordVoicer.h"

#include "theory/ChordFlavor.h"
#include "theory/DiatonicChord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The remainder in C++ takes the sign of the dividend, so -1 % 12 is -1; adding the modulus and
// reducing again gives 11.
int Wrap(int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

bool Sounds(int string, int fret, int pitchClass)
{
    return (kOpenStringPitchClass[static_cast<std::size_t>(string)] + fret) % 12 == pitchClass;
}

// Only reached when both placement attempts miss a note, which no chord of the tables does: the note still goes
// on the neck, sounding its pitch class, as near the bass as the string allows.
int NearestFret(int pitchClass, int string, int centre)
{
    for (int distance = 0; distance <= kLastFret; ++distance) {
        if (centre + distance <= kLastFret && Sounds(string, centre + distance, pitchClass))
            return centre + distance;
        if (centre - distance >= 1 && Sounds(string, centre - distance, pitchClass))
            return centre - distance;
    }
    return 1;
}

} // namespace

void ChordVoicer::VoiceChord(const PitchClasses& pitchClasses, int stringSet, int inversion, bool dropThree,
                             ChordFamily family, bool useFlats)
{
    const int bass = std::clamp(stringSet, 0, 2);
    // A drop-3 shape from the 4th string would run off the 1st string.
    const int set = StringSetOf(bass, dropThree && bass < 2 ? DropVoicing::Drop3 : DropVoicing::Drop2);
    VoiceOnSet(pitchClasses, set, inversion, family, useFlats);
}

void ChordVoicer::VoiceOnSet(const PitchClasses& pitchClasses, int stringSet, int inversion, ChordFamily family,
                             bool useFlats)
{
    ToneList list{};
    for (std::size_t i = 0; i < 4; ++i) {
        list.pitchClasses[i] = Wrap(pitchClasses[i], 12);
        list.tones[i] = static_cast<int>(i);
    }
    const StringSet& set = kStringSets[static_cast<std::size_t>(std::clamp(stringSet, 0, kStringSetCount - 1))];
    // Spelling has to come before the inversion, because SpellChord takes index 0 for tone 0 and
    // picks the letters of the others from it. After ApplyInversion index 0 is the bass.
    SpellChord(list.pitchClasses, useFlats, family, list.names);
    ApplyInversion(list, Wrap(inversion, 4), set.voicing);
    PlaceVoicing(list, set);
}

void ChordVoicer::VoiceFlavor(int root, int flavorRow, int stringSet, int inversion, bool useFlats)
{
    VoiceOnSet(FlavorPitchClasses(root, flavorRow), stringSet, inversion, FamilyOfFlavor(flavorRow), useFlats);
}

void ChordVoicer::Shift(int frets)
{
    // All four notes are checked before one is moved, so a refused shift leaves the shape whole.
    for (const VoicingNote& note : voicing) {
        if (note.fret + frets < 1 || note.fret + frets > kLastFret)
            return;
    }
    for (VoicingNote& note : voicing)
        note.fret += frets;
}

const VoicingNote& ChordVoicer::NoteAt(int position) const
{
    return voicing[static_cast<std::size_t>(std::clamp(position, 0, 3))];
}

// The pointer leads into the voicing member, so the next voicing or shift changes the note behind
// it.
const VoicingNote* ChordVoicer::FindTone(int tone) const
{
    for (const VoicingNote& note : voicing) {
        if (note.tone == tone)
            return &note;
    }
    return nullptr;
}

void ChordVoicer::SpellChord(const PitchClasses& pitchClasses, bool useFlats, ChordFamily family, ToneNames& names)
{
    PitchClassName(pitchClasses[0], useFlats, names[0]);

    const auto& table = kFamilyTables[static_cast<std::size_t>(Wrap(family, kFamilyCount))];
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const DiatonicChord& chord) { return chord.letters[0] == names[0][0]; });

    for (std::size_t j = 1; j < 4; ++j) {
        names[j].fill('\0');
        if (row == table.end()) { // tone 0 had no letter ("?")
            names[j][0] = '?';
            continue;
        }
        // The distance from the natural letter to the wanted pitch is the accidental. Letter
        // pitches may run past 11 while pitch classes do not: pitch class 3 against a letter at 14
        // gives -11, and adding 12 makes it one sharp. A distance of -2 is left alone because it
        // is a true double flat, as in Cdim, where 9 against B at 11 gives "Bbb".
        int d = pitchClasses[j] - row->pitches[j];
        if (d < -2)
            d += 12;
        // Pitch classes the flavor table cannot produce could need more than a double accidental.
        if (d < -2 || d > 2) {
            names[j][0] = '?';
            continue;
        }
        names[j][0] = row->letters[j];
        std::memset(names[j].data() + 1, d < 0 ? 'b' : '#', static_cast<std::size_t>(std::abs(d)));
    }
}

int ChordVoicer::FindBassFret(int pitchClass, int string)
{
    if (string < 0 || string >= kStringCount)
        return -1;
    for (int fret = 0; fret <= 16; ++fret) {
        if (Sounds(string, fret, pitchClass))
            return fret;
    }
    return -1;
}

// The window spans at most eleven frets, less than an octave, so no more than one fret in it can
// sound the pitch class. A miss means that the note lies six frets off, or that the neck's end cut
// the window short. Open strings are left out, as low is at least 1.
int ChordVoicer::FindFretNear(int pitchClass, int string, int centre)
{
    if (string < 0 || string >= kStringCount)
        return -1;
    const int low = std::max(centre - 5, 1);
    const int high = std::min(centre + 5, kLastFret);
    for (int fret = std::max(centre, low); fret <= high; ++fret) {
        if (Sounds(string, fret, pitchClass))
            return fret;
    }
    for (int fret = std::min(centre, high); fret >= low; --fret) {
        if (Sounds(string, fret, pitchClass))
            return fret;
    }
    return -1;
}

// The lists in the voicing's tone order from the bass up, so each pitch class keeps its tone index and its name.
void ChordVoicer::ApplyInversion(ToneList& list, int inversion, DropVoicing voicing)
{
    // Reads come from a copy, since writing in place would overwrite tones that later positions
    // still need.
    const ToneList close = list;
    const std::array<int, 4> order = ToneOrder(voicing, inversion);
    for (std::size_t position = 0; position < 4; ++position) {
        const auto tone = static_cast<std::size_t>(order[position]);
        list.pitchClasses[position] = close.pitchClasses[tone];
        list.tones[position] = close.tones[tone];
        list.names[position] = close.names[tone];
    }
}

void ChordVoicer::PlaceVoicing(const ToneList& list, const StringSet& set)
{
    const int lowestFret = FindBassFret(list.pitchClasses[0], set.strings[0]);
    // An open bass string is played at fret 12 instead, as shapes use fretted notes only.
    int bassFret = lowestFret == 0 ? 12 : lowestFret;
    for (int attempt = 1; !PlaceOnBass(list, set, bassFret, false); ++attempt) {
        // Near the nut the window is cut off at fret 1. With the bass at fret 1, a tone that would
        // need fret 0 is missed, but with the bass at 13 it is found at 12. From a lowest fret of
        // 8 the octave would be 20, past the neck, so the nearest frets are taken around 8.
        const int octaveUp = lowestFret + 12 * attempt;
        if (attempt == kPlacementAttempts || octaveUp > kLastFret) {
            PlaceOnBass(list, set, bassFret, true);
            return;
        }
        bassFret = octaveUp;
    }
}

// Each note is sought around the bass fret, not around its neighbour. Notes go straight into the
// voicing, so a false return leaves it half replaced and the caller has to place again; with
// nearestWhenMissed set it returns true.
bool ChordVoicer::PlaceOnBass(const ToneList& list, const StringSet& set, int bassFret, bool nearestWhenMissed)
{
    voicing[0] = {set.strings[0], bassFret, list.tones[0], list.names[0]};
    for (std::size_t position = 1; position < 4; ++position) {
        const int string = set.strings[position];
        int fret = FindFretNear(list.pitchClasses[position], string, bassFret);
        if (fret < 0 && !nearestWhenMissed)
            return false;
        if (fret < 0)
            fret = NearestFret(list.pitchClasses[position], string, bassFret);
        voicing[position] = {string, fret, list.tones[position], list.names[position]};
    }
    return true;
}
