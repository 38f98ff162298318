#pragma once

#include "app/features/Feature.h"

#include <QPointer>

class PracticeView;
class QAction;

// Run > Practice View (F11): the chord on show in a window of its own, full screen, to read from the music stand.
class PracticeViewFeature : public Feature {
public:
    explicit PracticeViewFeature(FeatureHost& host);
    ~PracticeViewFeature() override;

    void AddMenuItems(FeatureMenus& menus) override;
    void Painted(bool changed) override;
    // While open.
    PracticeView* View() const;

private:
    void Open(bool on);
    FeatureHost& host;
    QAction* item = nullptr;
    QPointer<PracticeView> view;
};
