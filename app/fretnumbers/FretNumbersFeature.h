#pragma once

#include "app/features/TickedOption.h"

// Options > Fret Numbers: each fret's number under the fretboard, so that a region such as frets 5 to 11 is read
// without counting inlays. Always on in the practice view, which is read from across the room.
class FretNumbersFeature : public TickedOption {
public:
    explicit FretNumbersFeature(FeatureHost& host);
    void AddToDisplay(DisplayState& state, bool view) const override;

protected:
    void Toggled(bool on) override;
};
