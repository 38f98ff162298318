/*
 * Copies the menu item's tick into the display state's leftHanded, whatever the view flag says,
 * and redraws through the host on a toggle.
 */
#include "app/lefthanded/LeftHandedFeature.h"

#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"

LeftHandedFeature::LeftHandedFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Display, QStringLiteral("Left-Han&ded Fretboard"), Cmd::LeftHanded,
                   Setting::LeftHanded)
{
}

void LeftHandedFeature::AddToDisplay(DisplayState& state, bool) const
{
    state.leftHanded = On();
}

void LeftHandedFeature::Toggled(bool)
{
    host.Redraw();
}
