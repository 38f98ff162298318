#include "display/ShapeWords.h"

#include "display/ToneWords.h"
#include "theory/ChordFlavor.h"

#include <algorithm>
#include <cstring>

const char* FlavorWord(int flavor)
{
    return FlavorRowName(flavor);
}

const char* BassStringWord(int stringSet)
{
    return StringSetText(stringSet);
}

std::string BassToneWord(int flavor, int inversion)
{
    const ChordFamily family = flavor >= 0 && flavor < kFlavorCount ? FamilyOfFlavor(flavor) : SeventhFamily;
    return FirstHintText(std::clamp(inversion, 0, 3), family, false);
}

const char* BassStringShortWord(int stringSet)
{
    static constexpr std::array<const char*, 3> kStrings{"6th (E)", "5th (A)", "4th (D)"};
    return stringSet >= 0 && stringSet < 3 ? kStrings[static_cast<std::size_t>(stringSet)] : "??";
}

std::string BassToneShortWord(int inversion)
{
    const std::string words = BassToneWord(0, inversion);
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
    static constexpr std::array<const char*, 3> kStrings{"low E", "A", "D"};
    const auto suffix = [](int flavor) {
        return flavor >= 0 && flavor < kFlavorCount ? kFlavorTable[static_cast<std::size_t>(flavor)].suffix : "?";
    };
    const auto inversion = [](int i) { return i >= 0 && i < 4 ? kInversions[static_cast<std::size_t>(i)] : "?"; };
    return fromRoot + suffix(fromFlavor) + " to " + toRoot + suffix(toFlavor) + " on the " +
           (stringSet >= 0 && stringSet < 3 ? kStrings[static_cast<std::size_t>(stringSet)] : "?") + " string, " +
           inversion(fromInversion) + " to " + inversion(toInversion);
}

const char* StringWord(int string)
{
    static constexpr std::array<const char*, 6> kStrings{"6th String (E)", "5th String (A)", "4th String (D)",
                                                         "3rd String (G)", "2nd String (B)", "1st String (E)"};
    return string >= 0 && string < 6 ? kStrings[static_cast<std::size_t>(string)] : "??";
}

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

NoteName SlipName(int heardPitch, int wantedPitch, bool flats)
{
    NoteName name{};
    PitchClassName(((heardPitch % 12) + 12) % 12, flats, name);
    const int off = heardPitch - wantedPitch;
    if (off == 12 || off == -12) {
        const char* arrow = off < 0 ? "\xE2\x86\x93" : "\xE2\x86\x91"; // U+2193, U+2191
        const std::size_t length = std::strlen(name.data());
        if (length + std::strlen(arrow) < name.size())
            std::memcpy(name.data() + length, arrow, std::strlen(arrow) + 1);
    }
    return name;
}

std::string SlipText(int string, int heardPitch, int wantedPitch, bool flats)
{
    std::string heard, wanted;
    PitchClassName(((heardPitch % 12) + 12) % 12, flats, heard);
    PitchClassName(((wantedPitch % 12) + 12) % 12, flats, wanted);
    const std::string where = std::string(StringWord(string)) + ": ";
    const int off = heardPitch - wantedPitch;
    if (off == 12 || off == -12)
        return where + heard + (off < 0 ? ", an octave low" : ", an octave high");
    return where + heard + " heard, " + wanted + " wanted";
}
