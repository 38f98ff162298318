#pragma once

#include "theory/ChordFamily.h"

#include <string>

// The words the display puts beside a chord: tone names for the first hint and the legend, and the bass string.

// The legend's label of each tone 0..3 in the family, such as "- Ninth".
const char* LegendLabel(int tone, ChordFamily family);

// "6th String (E)", "5th String (A)", "4th String (D)" for string sets 0..2; "??" for others.
const char* StringSetText(int stringSet);

// What the first hint will show, such as "3rd in Bass", or "7th on Top" when hints come from the top down.
std::string FirstHintText(int tone, ChordFamily family, bool fromTop);
