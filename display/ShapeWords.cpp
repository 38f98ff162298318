#include "display/ShapeWords.h"

#include "display/ToneWords.h"
#include "theory/ChordFlavor.h"
#include "theory/NearestShape.h"
#include "theory/StringSets.h"

#include <algorithm>
#include <cstring>

const char* FlavorWord(int flavor)
{
    return FlavorRowName(flavor);
}

const char* BassStringWord(int stringSet)
{
    static constexpr std::array<const char*, kStringSetCount> kWords{
        "6th String (E)", "5th String (A)", "4th String (D)", "6th String (E) Drop-2", "5th String (A) Drop-3",
        "6th String (E) Drop-2&4", "5th String (A) Drop-2&4"};
    return IsStringSet(stringSet) ? kWords[static_cast<std::size_t>(stringSet)] : "??";
}

// An unknown flavor is worded as a seventh chord, and an inversion outside 0 to 3 takes the
// nearest end, so 5 reads as 3.
std::string BassToneWord(int flavor, int inversion)
{
    const ChordFamily family = flavor >= 0 && flavor < kFlavorCount ? FamilyOfFlavor(flavor) : SeventhFamily;
    return FirstHintText(std::clamp(inversion, 0, 3), family, false);
}

const char* BassStringShortWord(int stringSet)
{
    static constexpr std::array<const char*, kStringSetCount> kStrings{
        "6th (E)", "5th (A)", "4th (D)", "6th (E) drop-2", "5th (A) drop-3", "6th (E) drop-2&4", "5th (A) drop-2&4"};
    return IsStringSet(stringSet) ? kStrings[static_cast<std::size_t>(stringSet)] : "??";
}

std::string BassToneShortWord(int inversion)
{
    const std::string words = BassToneWord(0, inversion);
    // Keeps the first word. With no space, find returns npos and substr keeps the whole text.
    return words.substr(0, words.find(' '));
}

std::string ShapeWords(int flavor, int stringSet, int inversion)
{
    return std::string(FlavorWord(flavor)) + ", " + BassStringWord(stringSet) + ", " + BassToneWord(flavor, inversion);
}

std::string ChangeWords(const std::string& fromRoot, int fromFlavor, int fromInversion, const std::string& toRoot,
                        int toFlavor, int toInversion, int stringSet)
{
    static constexpr std::array<const char*, 4> kInversions{"root", "1st", "2nd", "3rd"};
    const auto suffix = [](int flavor) {
        return flavor >= 0 && flavor < kFlavorCount ? kFlavorTable[static_cast<std::size_t>(flavor)].suffix : "?";
    };
    const auto inversion = [](int i) { return i >= 0 && i < 4 ? kInversions[static_cast<std::size_t>(i)] : "?"; };
    return fromRoot + suffix(fromFlavor) + " to " + toRoot + suffix(toFlavor) + " on the " +
           (IsStringSet(stringSet) ? StringSetPhrase(stringSet) : "? string") + ", " +
           inversion(fromInversion) + " to " + inversion(toInversion);
}

const char* StringWord(int string)
{
    static constexpr std::array<const char*, 6> kStrings{"6th String (E)", "5th String (A)", "4th String (D)",
                                                         "3rd String (G)", "2nd String (B)", "1st String (E)"};
    return string >= 0 && string < 6 ? kStrings[static_cast<std::size_t>(string)] : "??";
}

// The first accidental met in the chord's order decides. The search starts after the letter, and a
// chord of plain letters such as C E G B leaves the choice to fallback.
bool SpellsWithFlats(const std::array<NoteName, 4>& chordNames, bool fallback)
{
    for (const NoteName& name : chordNames) {
        const char* accidental = name.data() + 1;
        if (std::strchr(accidental, '#'))
            return false;
        if (std::strchr(accidental, 'b'))
            return true;
    }
    return fallback;
}

namespace {

constexpr std::array<int, 7> kNaturalPitch{0, 2, 4, 5, 7, 9, 11}; // C D E F G A B

// A spelled name's letter, 0 for C to 6 for B, and its sharps less its flats; false for no name.
bool ReadName(const NoteName& name, int& letter, int& accidentals)
{
    const char* found = std::strchr("CDEFGAB", name[0]);
    // strchr also matches the terminating zero, so an empty name has to be ruled out separately.
    if (name[0] == '\0' || found == nullptr)
        return false;
    letter = static_cast<int>(found - "CDEFGAB");
    accidentals = 0;
    for (std::size_t i = 1; i < name.size() && name[i] != '\0'; ++i)
        accidentals += name[i] == '#' ? 1 : name[i] == 'b' ? -1 : 0;
    return true;
}

int Wrapped(int semitones)
{
    // The remainder of a negative number is negative in C++: -1 % 12 is -1, and adding 12 before
    // the second remainder makes it 11.
    return ((semitones % 12) + 12) % 12;
}

// The interval's sign from the major scale's step: "b", "bb", "#", or nothing.
std::string Inflected(int degree, int semitones)
{
    // Adding 6 before wrapping and taking it off after gives the shortest way round, -6 to 5.
    // Degree 3 at 3 semitones: 3 - 4 = -1, so "b3"; degree 9 shares step 2, so 3 semitones give 3
    // - 2 = 1, "#9".
    const int off = Wrapped(semitones - kNaturalPitch[static_cast<std::size_t>((degree - 1) % 7)] + 6) - 6;
    std::string sign;
    for (int i = 0; i < off; ++i)
        sign += '#';
    for (int i = 0; i > off; --i)
        sign += 'b';
    return sign + std::to_string(degree);
}

} // namespace

IntervalName NameFromRoot(int pitchClass, const SpelledChord& chord)
{
    IntervalName named;
    int rootLetter = 0, rootAccidentals = 0;
    if (!ReadName(chord.root, rootLetter, rootAccidentals)) {
        PitchClassName(Wrapped(pitchClass), false, named.name);
        return named;
    }
    const int rootPitch = Wrapped(kNaturalPitch[static_cast<std::size_t>(rootLetter)] + rootAccidentals);
    const int semitones = Wrapped(pitchClass - rootPitch);
    // One of the chord's own notes: its spelling says its degree.
    for (const NoteName& note : chord.notes) {
        int letter = 0, accidentals = 0;
        if (ReadName(note, letter, accidentals) &&
            Wrapped(kNaturalPitch[static_cast<std::size_t>(letter)] + accidentals) == Wrapped(pitchClass)) {
            // Degrees count letters up from the root, 1 to 7, with 7 added so the difference
            // cannot go negative: C over A is (0 - 5 + 7) % 7 + 1 = 3, and its 3 semitones make it
            // "b3".
            named.interval = Inflected((letter - rootLetter + 7) % 7 + 1, semitones);
            named.name = note;
            return named;
        }
    }
    // Else as a tension over the chord: the degrees a lead sheet writes, by semitones from the root.
    static constexpr std::array<int, 12> kDegree{1, 9, 9, 9, 3, 11, 11, 5, 13, 13, 7, 7};
    int degree = kDegree[static_cast<std::size_t>(semitones)];
    // Beside a chord's own fifth, a semitone above it is the fifth raised; else the flat thirteenth.
    if (semitones == 8 && std::any_of(chord.notes.begin(), chord.notes.end(), [&](const NoteName& note) {
            int letter = 0, accidentals = 0;
            return ReadName(note, letter, accidentals) &&
                   Wrapped(kNaturalPitch[static_cast<std::size_t>(letter)] + accidentals - rootPitch) == 7;
        }))
        degree = 5;
    named.interval = Inflected(degree, semitones);
    const int letter = (rootLetter + degree - 1) % 7;
    // The degree fixes the letter and the accidental makes up the rest. Over C, 8 semitones as a
    // thirteenth is letter A, 8 - 9 = -1, so Ab; as a raised fifth it is letter G, 8 - 7 = 1, so
    // G#.
    const int accidentals = Wrapped(pitchClass - kNaturalPitch[static_cast<std::size_t>(letter)] + 6) - 6;
    // Only the name gives way here; the interval set above stays, so that note over B is named D
    // and still reads "#9".
    if (accidentals < -1 || accidentals > 1) {
        // A double sharp or flat (the #9 of B) reads worse than the plain name.
        PitchClassName(Wrapped(pitchClass), rootAccidentals < 0, named.name);
        return named;
    }
    named.name[0] = "CDEFGAB"[letter];
    if (accidentals != 0)
        named.name[1] = accidentals > 0 ? '#' : 'b';
    return named;
}

NoteName SlipName(int heardPitch, int wantedPitch, const SpelledChord& chord)
{
    NoteName name = NameFromRoot(heardPitch, chord).name;
    const int off = heardPitch - wantedPitch;
    if (off == 12 || off == -12) {
        const char* arrow = off < 0 ? "\xE2\x86\x93" : "\xE2\x86\x91"; // U+2193, U+2191
        const std::size_t length = std::strlen(name.data());
        // The arrow takes three bytes and the copy includes its terminating zero, so it is added
        // only if both fit; otherwise the name stays without it.
        if (length + std::strlen(arrow) < name.size())
            std::memcpy(name.data() + length, arrow, std::strlen(arrow) + 1);
    }
    return name;
}

std::string SlipText(int string, int heardPitch, int wantedPitch, const SpelledChord& chord)
{
    const IntervalName heard = NameFromRoot(heardPitch, chord);
    const std::string where = std::string(StringWord(string)) + ": ";
    const int off = heardPitch - wantedPitch;
    // An octave slip has the same note name as the wanted one, so the direction is told instead.
    // Other distances, 24 semitones included, take the general wording below.
    if (off == 12 || off == -12)
        return where + heard.name.data() + (off < 0 ? ", an octave low" : ", an octave high");
    return where + heard.name.data() + " (" + heard.interval + ") heard, " + NameFromRoot(wantedPitch, chord).name.data() +
           " wanted";
}
