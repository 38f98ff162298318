/*
 * Click and Ask meet in two atomics: the last beat clicked and the beat the chord starts on.
 */
#include "coach/BeatGrid.h"

#include <algorithm>

void BeatGrid::Start(int beats)
{
    beatsPerChord = std::max(1, beats);
    running = true;
    countingIn = true;
    asked = Does::Nothing;
    askedByPedal = false;
    lastBeat = -1;
    chordFirstBeat = kCountInBeats;
}

bool BeatGrid::Click(std::int64_t beat)
{
    lastBeat = beat;
    if (beat < kCountInBeats)
        return beat == 0;
    // Ask may already have moved the start to the next beat: with four beats, -1 becomes 3,
    // unaccented.
    return ((beat - chordFirstBeat) % beatsPerChord + beatsPerChord) % beatsPerChord == 0;
}

BeatGrid::Beat BeatGrid::OnBeat(std::int64_t beat)
{
    if (!running)
        return {};
    countingIn = false;
    // A step queued before the request carries an earlier beat, and leaves it waiting.
    if (asked == Does::Nothing || beat < chordFirstBeat)
        return {Does::Step, false};
    const Beat comes{asked, askedByPedal};
    asked = Does::Nothing;
    return comes;
}

bool BeatGrid::Ask(Does what, bool byPedal)
{
    if (!running || countingIn)
        return false;
    asked = what;
    askedByPedal = byPedal;
    chordFirstBeat = lastBeat + 1;
    return true;
}
