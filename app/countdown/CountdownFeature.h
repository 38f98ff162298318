#pragma once

#include "app/features/TickedOption.h"
#include "coach/GuessCountdown.h"

#include <QTimer>

// Options > Guess Time Countdown: a thin bar under the chord box empties as the guess time runs out, repainted
// while it runs.
class CountdownFeature : public TickedOption {
public:
    explicit CountdownFeature(FeatureHost& host);
    void AddToDisplay(DisplayState& state, bool view) const override;
    // How much of the chord's guess time is left, 1 to 0; below 0 while no bar shows.
    double GuessLeft() const;

protected:
    void Toggled(bool on) override;

private:
    void Begin();
    void Show();
    GuessCountdown countdown;
    QTimer repaint;
};
