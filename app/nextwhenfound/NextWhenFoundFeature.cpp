/*
 * Ties a ticked menu item and its setting to the run, which gets the new state whenever Toggled is
 * called.
 */
#include "app/nextwhenfound/NextWhenFoundFeature.h"

#include "app/MainDialogTemplate.h"
#include "coach/Coach.h"

NextWhenFoundFeature::NextWhenFoundFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Listening, QStringLiteral("&Next Chord When Found"), Cmd::NextChordWhenFound,
                   Setting::NextChordWhenFound)
{
}

void NextWhenFoundFeature::Toggled(bool on)
{
    host.Run().SetNextWhenFound(on);
}
