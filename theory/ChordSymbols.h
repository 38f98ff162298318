#pragma once

#include <string>
#include <string_view>
#include <vector>

// A chord by its symbol: a root and a row of the flavor table, the root spelled with flats or sharps.
struct ChordName {
    int root = 0;   // pitch class
    int flavor = 0; // row of the flavor table
    bool useFlats = false;
    bool operator==(const ChordName&) const = default;
};

// Reads a chord symbol: a root letter A-G with an optional sharp or flat (#, b, ♯, ♭), then a suffix in the
// program's own spelling ("maj7", "min7b5") or a common one (m7, -7, mi7, M7, Δ7, ø7, °7, o7, dim7, 7sus, ...).
// False when it is not one the flavor table has.
bool ParseChordSymbol(std::string_view text, ChordName& chord);

// Reads chord symbols separated by spaces, commas or bar lines ("Dmin7 G7 | Cmaj7"). False with a message naming
// the first symbol that cannot be read and the flavors known, or when there is none.
bool ParseChordSymbols(std::string_view text, std::vector<ChordName>& chords, std::string& error);

// The flavors known, in the program's spelling: "maj7, 7, min7, ...".
std::string KnownFlavorsText();
