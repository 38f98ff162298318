#pragma once

#include <ctime>

// The calendar time of a moment in the machine's own time zone, on every platform (localtime is not thread-safe).
inline std::tm LocalTime(std::time_t moment)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    return local;
}
