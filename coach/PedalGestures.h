#pragma once

#include "coach/PedalActions.h"

#include <array>
#include <string>

// The foot switch's gestures and what they do. A press (or a key) does its action at once; a press during a run
// that goes on is timed, and held for kHoldMs it does the hold's action, but only once the port is known to be there
// then (a pedal pulled out sends no release) and no press came since. Which action each gesture does is the
// player's choice, kept by name. Qt-free: the time is the caller's.
class PedalGestures {
public:
    static constexpr int kHoldMs = 1000;

    // By the action's name in the settings file; an empty or unknown one is the gesture's default.
    void Choose(PedalGesture gesture, const std::string& name);
    // As chosen; empty for the default, which the settings file does not keep.
    const std::string& ChosenName(PedalGesture gesture) const { return names[Index(gesture)]; }
    PedalAction ActionOf(PedalGesture gesture) const { return PedalActionNamed(ChosenName(gesture), gesture); }

    // A press of the pedal, or a key of its device: the action to do now. A press before it is no longer held.
    PedalAction Pressed(bool key);
    // After the press's action: whether to time a hold (only a run that was going and goes on: a press that starts
    // or stops a run is no hold).
    static bool TimesHold(bool wasRunning, bool isRunning) { return wasRunning && isRunning; }
    // The press a hold timed now belongs to, to know its late answer.
    int Press() const { return presses; }
    // A hold's answer came: whether the hold's action is done.
    bool HoldCounts(int press, bool portThere) const { return portThere && press == presses; }

private:
    static std::size_t Index(PedalGesture gesture) { return static_cast<std::size_t>(gesture); }
    std::array<std::string, 3> names;
    int presses = 0;
};
