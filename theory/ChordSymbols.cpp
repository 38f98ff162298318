/*
 * Turns typed chord symbols into a root pitch class, a flavor-table row and a sharp-or-flat
 * choice. The list reader splits the text at separators and hands each piece to the single-symbol
 * reader, which takes off the root and accidental and looks up all that remains as a suffix. The
 * first piece that fails ends the reading, and the message quotes it beside the table's own
 * suffixes. No state is kept between calls.
 */
#include "theory/ChordSymbols.h"

#include "theory/ChordFlavor.h"
#include "theory/NoteName.h"

#include <utility>

namespace {

// Other spellings of the table's suffixes, as lead sheets and fake books write them. The table's own are read too.
constexpr std::pair<std::string_view, int> kAliases[] = {
    {"Maj7", 0},      {"M7", 0},        {"ma7", 0},      {"Ma7", 0},       {"\u0394", 0},  {"\u03947", 0},
    {"\u22067", 0},   {"j7", 0},        {"dom7", 1},     {"Dom7", 1},      {"m7", 2},      {"-7", 2},
    {"mi7", 2},       {"Min7", 2},      {"m6", 4},       {"-6", 4},        {"mi6", 4},     {"Min6", 4},
    {"m7b5", 5},      {"-7b5", 5},      {"mi7b5", 5},    {"\u00f87", 5},   {"\u00f8", 5},  {"\u00d87", 5},
    {"m7(b5)", 5},    {"dim7", 6},      {"\u00b07", 6},  {"\u00b0", 6},    {"o7", 6},      {"o", 6},
    {"+7", 7},        {"7+5", 7},       {"aug7", 7},     {"7(#5)", 7},     {"Maj7#5", 8},  {"M7#5", 8},
    {"\u03947#5", 8}, {"maj7+5", 8},    {"+maj7", 8},    {"mMaj7", 9},     {"mM7", 9},     {"m(maj7)", 9},
    {"minmaj7", 9},   {"-maj7", 9},     {"-\u03947", 9}, {"m\u03947", 9},  {"m9", 11},     {"-9", 11},
    {"mi9", 11},      {"7-5", 12},      {"7(b5)", 12},   {"maj7b5", 13},   {"M7b5", 13},   {"\u03947b5", 13},
    {"7sus", 15},     {"maj7sus2", 16}, {"M7sus2", 16},  {"maj7sus4", 17}, {"M7sus4", 17}, {"maj7sus", 17},
    {"Maj7sus", 17},  {"M7sus", 17},
};

// The whole suffix has to match, case included, since "M7" is row 0 and "m7" is row 2. A bare root
// such as "C" leaves an empty suffix, which matches no entry and gives -1.
int FlavorOfSuffix(std::string_view suffix)
{
    for (int row = 0; row < kFlavorCount; ++row) {
        if (suffix == kFlavorTable[static_cast<std::size_t>(row)].suffix)
            return row;
    }
    for (const auto& [alias, row] : kAliases) {
        if (suffix == alias)
            return row;
    }
    return -1;
}

// A symbol as a message quotes it: whole when short, else its start, cut between UTF-8 characters.
std::string Quoted(std::string_view symbol)
{
    constexpr std::size_t kQuoted = 40;
    if (symbol.size() <= kQuoted)
        return std::string(symbol);
    std::size_t cut = kQuoted;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the first
    // byte left out starts one. Only symbols longer than 40 bytes get here, so symbol[cut] exists.
    while (cut > 0 && (static_cast<unsigned char>(symbol[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(symbol.substr(0, cut)) + "\u2026";
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '|';
}

} // namespace

bool ParseChordSymbol(std::string_view text, ChordName& chord)
{
    if (text.empty())
        return false;
    std::size_t letterLength = 1;
    bool flats = false;
    if (text.substr(1).starts_with("#")) {
        letterLength = 2;
    } else if (text.substr(1).starts_with("\u266f")) {
        // Lengths count bytes: one for the letter and three for the sharp sign in UTF-8.
        letterLength = 4;
    } else if (text.substr(1).starts_with("\u266d")) {
        letterLength = 4;
        flats = true;
    } else if (text.substr(1).starts_with("b")) {
        letterLength = 2;
        flats = true;
    }
    // The accidental is rewritten in ASCII, so both ways of typing a flat or sharp are looked up
    // alike. "Ebmin7b5" gives the root "Eb" and leaves "min7b5", row 5.
    std::string root(text.substr(0, 1));
    if (letterLength > 1)
        root += flats ? "b" : "#";
    const int pitchClass = text[0] >= 'A' && text[0] <= 'G' ? PitchClassOfName(root) : -1;
    if (pitchClass < 0)
        return false;
    const int flavor = FlavorOfSuffix(text.substr(letterLength));
    if (flavor < 0)
        return false;
    // Written only once both parts are read, so a failed call leaves the caller's chord as it was.
    chord = {pitchClass, flavor, flats};
    return true;
}

bool ParseChordSymbols(std::string_view text, std::vector<ChordName>& chords, std::string& error)
{
    chords.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        const std::string_view symbol = text.substr(at, end - at);
        ChordName chord;
        if (!ParseChordSymbol(symbol, chord)) {
            error = "Cannot read \"" + Quoted(symbol) +
                    "\" as a chord. A chord is a root (C, F#, Bb) and one of: " + KnownFlavorsText() + ".";
            // Chords read before the bad one are dropped too, so a false return never comes with a
            // partial list.
            chords.clear();
            return false;
        }
        chords.push_back(chord);
        at = end;
    }
    if (chords.empty()) {
        error = "No chords: type chord symbols such as \"Dmin7 G7 Cmaj7\".";
        return false;
    }
    return true;
}

std::string KnownFlavorsText()
{
    std::string text;
    for (const ChordFlavor& flavor : kFlavorTable) {
        if (!text.empty())
            text += ", ";
        text += flavor.suffix;
    }
    return text;
}
