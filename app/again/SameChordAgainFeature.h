#pragma once

#include "app/features/Feature.h"

// Run > Same Chord Again (Backspace): the chord on show from its start, hints and all, counted once.
class SameChordAgainFeature : public Feature {
public:
    explicit SameChordAgainFeature(FeatureHost& host);
    void AddMenuItems(FeatureMenus& menus) override;

private:
    FeatureHost& host;
};
