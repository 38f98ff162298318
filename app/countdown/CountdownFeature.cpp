/*
 * Drives a bar that empties over the guess time. Run events and the menu tick lead to Begin, which
 * starts or ends the countdown; while it runs, a timer calls Show, and the share left is worked
 * out afresh from the clock, so a late timer tick does not slow the bar.
 */
#include "app/countdown/CountdownFeature.h"

#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"
#include "coach/Coach.h"

#include <chrono>

namespace {

std::int64_t SteadyMs()
{
    // Steady, so that setting the system's time cannot make the bar jump.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CountdownFeature::CountdownFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Display, QStringLiteral("Guess Time &Countdown"), Cmd::GuessCountdown,
                   Setting::GuessCountdown)
{
    connect(&repaint, &QTimer::timeout, this, &CountdownFeature::Show);
    host.Run().AddListener([this](RunEvent event) {
        // The ending events go to Begin as well: it looks at the session's state and, outside
        // guess time, stops the timer.
        if (event == RunEvent::ChordShown || event == RunEvent::GuessOver || event == RunEvent::Stopped)
            Begin();
    });
}

// The first hint comes with a step of the run: a tick of the one-second timer (the first whenever it next fires),
// or in time a beat.
void CountdownFeature::Begin()
{
    const Coach& run = host.Run();
    if (!On() || !run.Session().InGuessTime()) {
        countdown.End();
        repaint.stop();
        return;
    }
    // Below 0 means the one-second timer is not running; it is passed on as no value rather than
    // as a time.
    const int left = host.SecondLeftMs();
    const int toNextStep = GuessCountdown::ToNextStep(run.InTimeOn(), run.CountingIn(), run.BeatMs(),
                                                      left >= 0 ? std::optional<int>(left) : std::nullopt);
    countdown.Begin(SteadyMs(), toNextStep, run.InTimeOn() ? run.BeatMs() : 1000, run.Session().TicksLeftToGuess());
    repaint.start(50);
}

double CountdownFeature::GuessLeft() const
{
    if (!On() || !host.Run().Session().InGuessTime())
        return -1;
    return countdown.ShareLeft(SteadyMs());
}

void CountdownFeature::AddToDisplay(DisplayState& state, bool) const
{
    state.guessLeft = GuessLeft();
}

void CountdownFeature::Show()
{
    // The redraw still follows the stop, so that the last paint removes the bar.
    if (GuessLeft() < 0)
        repaint.stop();
    host.Redraw();
}

void CountdownFeature::Toggled(bool)
{
    Begin();
    host.Redraw();
}
