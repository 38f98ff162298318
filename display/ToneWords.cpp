/*
 * Turns tone numbers, chord families and string-set numbers into the fixed words shown beside a
 * chord. The functions share no state, and unmatched numbers end in a default branch instead of an
 * error.
 */
#include "display/ToneWords.h"

#include "theory/NoteName.h"
#include "theory/StringSets.h"

// The family replaces one tone's name at most: tone 0 in a ninth chord, 1 in the sus families, 3
// in a sixth chord. FirstHintText makes the same choices, so change both together.
const char* LegendLabel(int tone, ChordFamily family)
{
    switch (tone) {
    case 0:
        return family == NinthFamily ? "- Ninth" : "- Root";
    case 1:
        return family == SusSecondFamily ? "- 2cd" : family == SusFourthFamily ? "- 4th" : "- 3rd";
    case 2:
        return "- 5th";
    default:
        return family == SixthFamily ? "- 6th" : "- 7th";
    }
}

const char* StringSetVoicingText(int stringSet)
{
    // Must precede the lookup below, which indexes the table unchecked.
    if (stringSet < kOriginalStringSets || !IsStringSet(stringSet))
        return "";
    switch (kStringSets[static_cast<std::size_t>(stringSet)].voicing) {
    case DropVoicing::Drop2:
        return "Drop-2";
    case DropVoicing::Drop3:
        return "Drop-3";
    default:
        // Also catches a voicing added later without its own case.
        return "Drop-2&4";
    }
}

// By the set's bass string: every set has one of the three.
const char* StringSetText(int stringSet)
{
    // From here the number means the bass string, not the set; one outside the table goes on
    // unchanged.
    if (IsStringSet(stringSet))
        stringSet = kStringSets[static_cast<std::size_t>(stringSet)].strings[0];
    switch (stringSet) {
    case 0:
        return "6th String (E)";
    case 1:
        return "5th String (A)";
    case 2:
        return "4th String (D)";
    default:
        return "??";
    }
}

std::string FirstHintText(int tone, ChordFamily family, bool fromTop)
{
    std::string text;
    switch (tone) {
    case 0:
        text = family == NinthFamily ? "9th " : "Root ";
        break;
    case 1:
        text = family == SusSecondFamily ? "2cd " : family == SusFourthFamily ? "4th " : "3rd ";
        break;
    case 2:
        text = "5th ";
        break;
    default:
        text = family == SixthFamily ? "6th " : "7th ";
        break;
    }
    // The tone words end in a space, so "3rd " gives "3rd in Bass".
    return text + (fromTop ? "on Top" : "in Bass");
}
