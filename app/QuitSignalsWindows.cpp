// Windows ends a windowed program with WM_CLOSE, and a logout with WM_QUERYENDSESSION and WM_ENDSESSION, which Qt
// turns into the close event and the session's end that the window already answers: there is no signal to catch.

#include "app/QuitSignals.h"

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent)
    , quit(std::move(onQuit))
{
}

QuitSignals::~QuitSignals() = default;

void QuitSignals::Handle(int)
{
}

void QuitSignals::Drain()
{
}
