#pragma once

#include "app/features/TickedOption.h"

// Options > Next Chord When Found: a chord heard by ear shows its dots for a moment, then the run moves on.
class NextWhenFoundFeature : public TickedOption {
public:
    explicit NextWhenFoundFeature(FeatureHost& host);

protected:
    void Toggled(bool on) override;
};
