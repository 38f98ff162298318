#pragma once

#include "coach/RunPorts.h"
#include "practice/BeatClock.h"

// The beats of the steady clock, on a thread of their own (see BeatClock).
class SteadyBeats : public BeatSource {
public:
    void Start(int bpm, OnBeat onBeat) override { clock.Start(bpm, std::move(onBeat)); }
    void Stop() override { clock.Stop(); }
    bool Running() const override { return clock.Running(); }

private:
    BeatClock clock;
};
