#pragma once

#include "theory/NoteName.h"

#include <array>
#include <string>

// One vocabulary for what the program says of a shape beyond the chord box (the Progress window, the marks and
// what screen readers hear of them, the command-line view, the CSV), worded as the chord box words a shape:
// The flavor as the Chord Flavors list names it: the chord symbol's suffix, "Dom7" for the dominant seventh; "?"
// outside the table.
const char* FlavorWord(int flavor);
// The bass string of a string set with the voicing of those beyond the original three: "6th String (E)",
// "5th String (A) Drop-3"; "??" outside the table.
const char* BassStringWord(int stringSet);
// The tone in the bass of an inversion 0..3, named as the flavor's family names it: "Root in Bass", "3rd in Bass",
// "9th in Bass" in a ninth chord.
std::string BassToneWord(int flavor, int inversion);
// Where space is short (the Progress grid's columns): "6th (E)", and the tone in the bass of a seventh chord,
// "Root", "3rd", "5th", "7th".
const char* BassStringShortWord(int stringSet);
std::string BassToneShortWord(int inversion);
// "min7, 5th String (A), 3rd in Bass".
std::string ShapeWords(int flavor, int stringSet, int inversion);
// A change of a progression, each chord by its root as spelled: "G7 to Cmaj7 on the A string, 2nd to root".
std::string ChangeWords(const std::string& fromRoot, int fromFlavor, int fromInversion, const std::string& toRoot,
                        int toFlavor, int toInversion, int stringSet);

// Any string 0..5 from the low E: "6th String (E)" ... "1st String (E)".
const char* StringWord(int string);

// Whether a chord spelled with these names names its black keys with flats: as its own notes do, and when they
// are all naturals, as the chord's key was drawn (fallback).
bool SpellsWithFlats(const std::array<NoteName, 4>& chordNames, bool fallback);
// The chord a wrong pitch is named against: its root as the chord symbol spells it, and its notes as spelled.
struct SpelledChord {
    NoteName root{};
    std::array<NoteName, 4> notes{};
};
// A pitch class as a musician names it in the chord: its interval from the root ("b7", "#9", "#11", "b13"; the
// chord's own tones by their own, "b3" in a minor chord) and the note spelled from the root's letter ("Bb" in
// Cmaj7, not "A#").
struct IntervalName {
    std::string interval;
    NoteName name{};
};
IntervalName NameFromRoot(int pitchClass, const SpelledChord& chord);
// The name of a wrong pitch (MIDI numbers) heard in a note's place, so spelled; an octave off carries an arrow
// saying which way it was played: "G↓" an octave low, "G↑" an octave high.
NoteName SlipName(int heardPitch, int wantedPitch, const SpelledChord& chord);
// What screen readers hear of it: "4th String (D): Bb (b7) heard, B wanted", or "2nd String (B): G, an octave low".
std::string SlipText(int string, int heardPitch, int wantedPitch, const SpelledChord& chord);
