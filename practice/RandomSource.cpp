/*
 * Draws come from the scripted values while any are left, then from the generator; PickRow reduces
 * one to a row.
 */
#include "practice/RandomSource.h"

#include <chrono>

void RandomSource::SeedFromClock()
{
    engine.seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int RandomSource::Next()
{
    if (!scripted.empty()) {
        const int value = scripted.front();
        scripted.pop_front();
        return value;
    }
    // Dropping one of 32 bits keeps the int non-negative.
    return static_cast<int>(engine() >> 1);
}

int PickRow(const std::vector<int>& selectedRows, RandomSource& random)
{
    if (selectedRows.empty())
        return -1;
    const int r = random.Next();
    return selectedRows[static_cast<std::size_t>(r % static_cast<int>(selectedRows.size()))];
}
