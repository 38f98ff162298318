/*
 * Converts edges, not sizes, so controls that touch in units touch in pixels.
 */
#include "app/DialogTemplate.h"

QRect DialogUnitsToPixels(int x, int y, int w, int h)
{
    const int left = x * 6 / 4;
    const int top = y * 13 / 8;
    const int right = (x + w) * 6 / 4;
    const int bottom = (y + h) * 13 / 8;
    return QRect(left, top, right - left, bottom - top);
}
