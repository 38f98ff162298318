#include "practice/FocusDraw.h"

#include <algorithm>
#include <cmath>

int FocusDraw::Quality(bool known, std::int64_t findMs, int guessSeconds)
{
    if (!known)
        return 1;
    if (findMs < 0) // known, by the player's own word
        return 4;
    const double share = static_cast<double>(findMs) / (1000.0 * std::max(1, guessSeconds));
    return share < 0.4 ? 5 : share < 0.8 ? 4 : 3;
}

FocusDraw::FocusDraw(int shapeCount)
    : shapes(static_cast<std::size_t>(std::max(0, shapeCount)))
{
}

void FocusDraw::Record(int index, double at, int quality)
{
    if (index < 0 || index >= static_cast<int>(shapes.size()))
        return;
    Shape& s = shapes[static_cast<std::size_t>(index)];
    const bool firstSight = !s.seen;
    s.seen = true;
    if (firstSight && quality == 5) {
        // Found at once the first time it is seen: the player knew it before, and it leaps the short steps (as
        // FSRS's first stability grows with the first rating), back in a day, or with the wait's limit.
        s.repetitions = 2;
        s.interval = kKnownAtSightInterval;
    } else if (quality < 3) {
        s.repetitions = 0;
        s.interval = kAgainInterval; // again soon, not at once: its hints were just seen
    } else {
        s.interval = s.repetitions == 0 ? kFirstInterval : s.repetitions == 1 ? kSecondInterval : s.interval * s.ease;
        ++s.repetitions;
    }
    const double q = quality;
    s.ease = std::max(1.3, s.ease + 0.1 - (5 - q) * (0.08 + (5 - q) * 0.02));
    s.due = at + s.interval;
}

void FocusDraw::Shown(int index)
{
    if (index < 0 || index >= static_cast<int>(shapes.size()))
        return;
    shapes[static_cast<std::size_t>(index)].lastDraw = draws++;
}

int FocusDraw::Next(double now, double random)
{
    std::vector<int> all(shapes.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return Next(now, random, all);
}

int FocusDraw::Next(double now, double random, const std::vector<int>& among)
{
    const int count = static_cast<int>(among.size());
    if (count == 0)
        return -1;
    // Order: a shape waiting too long in draws; the most overdue of those due; one never tried; the soonest due.
    // A shape drawn in the last few draws rests: the same chord never comes twice in a row, and a miss comes back
    // once its answer has left the screen.
    const std::int64_t maxGap = static_cast<std::int64_t>(kMaxGapShare * count);
    const std::int64_t rest = std::min<std::int64_t>(kRestDraws, count - 1);
    const auto resting = [&](const Shape& s) { return s.lastDraw >= 0 && draws - s.lastDraw <= rest; };
    int chosen = -1;
    double best = -1;
    const int start = static_cast<int>(random * count) % count; // ties go round from a random shape
    // Each shape must come by its deadline, the limit after its last draw. Were the k nearest
    // deadlines all within k draws, waiting would miss one: the nearest comes now (earliest deadline first).
    std::vector<std::int64_t> deadlines;
    deadlines.reserve(among.size());
    std::int64_t nearest = 0;
    for (int k = 0; k < count; ++k) {
        const int i = among[static_cast<std::size_t>((start + k) % count)];
        const Shape& s = shapes[static_cast<std::size_t>(i)];
        const std::int64_t deadline = s.lastDraw + maxGap; // never drawn: as if just before the first draw
        deadlines.push_back(deadline);
        if (chosen < 0 || deadline < nearest) {
            nearest = deadline;
            chosen = i;
        }
    }
    std::sort(deadlines.begin(), deadlines.end());
    bool pressed = false;
    for (std::size_t k = 0; k < deadlines.size() && !pressed; ++k)
        pressed = deadlines[k] - draws <= static_cast<std::int64_t>(k);
    if (!pressed)
        chosen = -1;
    // Each due shape is weighed, not the first met: a miss is overdue many times over by its short interval.
    const bool waitedTooLong = chosen >= 0;
    for (int k = 0; k < count && !waitedTooLong; ++k) {
        const int i = among[static_cast<std::size_t>((start + k) % count)];
        const Shape& s = shapes[static_cast<std::size_t>(i)];
        if (!s.seen || s.due > now || resting(s))
            continue;
        const double overdue = (now - s.due + 1) / (s.interval + 1);
        if (overdue > best) {
            best = overdue;
            chosen = i;
        }
    }
    for (int k = 0; k < count && chosen < 0; ++k) {
        const int i = among[static_cast<std::size_t>((start + k) % count)];
        if (!shapes[static_cast<std::size_t>(i)].seen && !resting(shapes[static_cast<std::size_t>(i)]))
            chosen = i;
    }
    if (chosen < 0) {
        double soonest = 0;
        for (int k = 0; k < count; ++k) {
            const int i = among[static_cast<std::size_t>((start + k) % count)];
            const double due = shapes[static_cast<std::size_t>(i)].due;
            if (resting(shapes[static_cast<std::size_t>(i)]))
                continue;
            if (chosen < 0 || due < soonest) {
                chosen = i;
                soonest = due;
            }
        }
    }
    shapes[static_cast<std::size_t>(chosen)].lastDraw = draws++;
    return chosen;
}
