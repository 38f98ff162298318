#pragma once

#include "app/features/TickedOption.h"

// Options > Left-Handed Fretboard: the fretboard mirrored, the nut on the right, in the window and the practice view.
class LeftHandedFeature : public TickedOption {
public:
    explicit LeftHandedFeature(FeatureHost& host);
    void AddToDisplay(DisplayState& state, bool view) const override;

protected:
    void Toggled(bool on) override;
};
