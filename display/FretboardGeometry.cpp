/*
 * Picks a tone's legend label: family 1 renames tone 0, 3 and 4 tone 1, 2 the last.
 */
#include "display/FretboardGeometry.h"

const char* LegendLabel(int tone, int family)
{
    switch (tone) {
    case 0:
        return family == 1 ? "- Ninth" : "- Root";
    case 1:
        return family == 3 ? "- 2cd" : family == 4 ? "- 4th" : "- 3rd";
    case 2:
        return "- 5th";
    default:
        return family == 2 ? "- 6th" : "- 7th";
    }
}
