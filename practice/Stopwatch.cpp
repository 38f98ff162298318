/*
 * Formats the seconds as hours, minutes and seconds: 3725 gives 01:02:05.
 */
#include "practice/Stopwatch.h"

#include <cstdio>

std::string Stopwatch::Text() const
{
    char text[256];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 60 / 60, seconds / 60 % 60, seconds % 60);
    return text;
}
