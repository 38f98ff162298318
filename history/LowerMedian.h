#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The lower median of an even count: a value that actually occurred, such as a time someone took. The values
// must not be empty.
template <typename T> T LowerMedian(std::vector<T> values)
{
    auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
