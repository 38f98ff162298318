/*
 * Times one chord by comparing a tick count with marks worked out beforehand: the first hint, the
 * end of the hints, the end of the chord. Arm stores the pace and Restart begins the count. Step
 * moves the state first and counts the tick afterwards, so a mark is met by the number of Steps
 * already taken.
 */
#include "practice/PracticeTimeline.h"

#include <algorithm>

void PracticeTimeline::Arm(int show, int hint, int tail, int tones, int perStep)
{
    showTicks = show;
    hintTicks = hint;
    tailTicks = tail;
    toneCount = tones;
    hintsPerStep = perStep > 1 ? perStep : 1;
    tickCount = 0;
    Derive();
}

void PracticeTimeline::Restart()
{
    Derive();
    nextHintAt = showTicks + hintTicks;
    tickCount = 0;
    state = Showing;
}

void PracticeTimeline::Derive()
{
    firstHintAt = showTicks;
    // Reveals round up: 4 tones at 3 a reveal need 2. With show 2, hint 1, tail 4 and 4 single
    // tones, reveals fall on ticks 2 to 5, play on 6, the change on 10.
    hintsEndAt = showTicks + hintTicks * ((toneCount + hintsPerStep - 1) / hintsPerStep);
    chordEndAt = hintsEndAt + tailTicks;
}

PracticeTimeline::State PracticeTimeline::Step()
{
    if (fixedLength > 0 && state != Idle && state != NextChord && tickCount == fixedLength - 1) {
        ++tickCount;
        return state = NextChord;
    }
    switch (state) {
    case Showing:
        if (tickCount == firstHintAt)
            state = Reveal;
        break;
    case Reveal:
    case BetweenHints:
        if (tickCount >= hintsEndAt) {
            state = Play;
        } else if (tickCount == nextHintAt) {
            state = Reveal;
            nextHintAt = tickCount + hintTicks;
        } else {
            state = BetweenHints;
        }
        break;
    case Play:
        // With a fixed length the end mark is ignored; only the check above the switch brings the
        // change.
        state = tickCount == chordEndAt && fixedLength == 0 ? NextChord : AfterPlay;
        break;
    case AfterPlay:
        if (tickCount >= chordEndAt && fixedLength == 0)
            state = NextChord;
        break;
    default: // Idle and NextChord wait for the caller
        break;
    }
    ++tickCount;
    return state;
}

void PracticeTimeline::EndChordAfter(int ticks)
{
    if (state == Idle)
        return;
    state = AfterPlay;
    // One less because Step compares before counting: at tick 5, ticks 2 gives 6, met by the
    // second Step.
    chordEndAt = tickCount + (ticks > 1 ? ticks : 1) - 1;
}

PracticeTimeline::Pace PracticeTimeline::FitInBeats(int show, int hint, int tones, int beats)
{
    if (beats <= 0)
        return {show, hint, 1};
    // Steps 0 to beats - 2 show the chord; the last brings the next.
    const int steps = beats - 1;
    Pace pace;
    pace.showTicks = std::clamp(show, 0, std::max(0, (steps - 1) / 2));
    const int revealSteps = steps - pace.showTicks;
    if (tones <= 0 || revealSteps <= 0) {
        pace.hintTicks = std::max(1, hint);
        return pace;
    }
    if (revealSteps >= tones) {
        // The last reveal must come before the change: 9 reveal steps and 4 tones allow gaps of at
        // most 8 / 3 = 2. One tone has no gap, and would divide by zero.
        pace.hintTicks = tones > 1 ? std::clamp(hint, 1, (revealSteps - 1) / (tones - 1)) : std::max(1, hint);
        return pace;
    }
    pace.hintsPerStep = (tones + revealSteps - 1) / revealSteps;
    return pace;
}
