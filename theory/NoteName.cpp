/*
 * Converts between pitch classes and spelled names. Both PitchClassName forms share one
 * range-checked table lookup, while PitchClassOfName computes the way back from the letter and its
 * accidentals, so it also reads names the tables lack, such as "Bbb".
 */
#include "theory/NoteName.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 12> kSharpNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<std::string_view, 12> kFlatNames{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

std::string_view NameOf(int pitchClass, bool useFlats)
{
    if (pitchClass < 0 || pitchClass > 11)
        return "?";
    return (useFlats ? kFlatNames : kSharpNames)[static_cast<std::size_t>(pitchClass)];
}

} // namespace

void PitchClassName(int pitchClass, bool useFlats, NoteName& name)
{
    const std::string_view text = NameOf(pitchClass, useFlats);
    // The copy below brings no terminator, so the NULs must be in place first.
    name.fill('\0');
    std::memcpy(name.data(), text.data(), text.size());
}

void PitchClassName(int pitchClass, bool useFlats, std::string& text)
{
    text = NameOf(pitchClass, useFlats);
}

int PitchClassOfName(const std::string& name)
{
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        return -1;
    int pitch = kLetters[name[0] - 'A'];
    // Any number of accidentals is accepted, even mixed; any other character makes the name
    // invalid.
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] == '#')
            ++pitch;
        else if (name[i] == 'b')
            --pitch;
        else
            return -1;
    }
    // "Cb" reaches -1 here and becomes 11.
    return ((pitch % 12) + 12) % 12;
}
