#pragma once

#include "app/features/TickedOption.h"
#include "coach/Announcements.h"

class Announcer;

// Options > Announce to Screen Reader: a new chord, a find, a mark, a grade and the counts, each said once as it
// happens, after the window is painted again.
class AnnounceFeature : public TickedOption {
public:
    explicit AnnounceFeature(FeatureHost& host);
    void Painted(bool changed) override;

protected:
    void Toggled(bool on) override;

private:
    Announcements announcements; // what was last said
    Announcer* announcer = nullptr;
};
