#include "theory/ChordFlavor.h"

ChordFamily FamilyOfFlavor(int flavorRow)
{
    switch (flavorRow) {
    case 3:
    case 4:
        return SixthFamily;
    case 10:
    case 11:
        return NinthFamily;
    case 14:
    case 16:
        return SusSecondFamily;
    case 15:
    case 17:
        return SusFourthFamily;
    default:
        return SeventhFamily;
    }
}
