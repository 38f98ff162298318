#include "practice/PracticeTimeline.h"

void PracticeTimeline::Arm(int show, int hint, int tail, int tones)
{
    showTicks = show;
    hintTicks = hint;
    tailTicks = tail;
    toneCount = tones;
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
    hintsEndAt = showTicks + hintTicks * toneCount;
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
    chordEndAt = tickCount + (ticks > 1 ? ticks : 1) - 1;
}
