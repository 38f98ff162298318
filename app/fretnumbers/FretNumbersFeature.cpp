/*
 * Switches the display's fret numbers on when the menu item is ticked or the view flag is set, and
 * redraws through the host on a toggle.
 */
#include "app/fretnumbers/FretNumbersFeature.h"

#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"

FretNumbersFeature::FretNumbersFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Display, QStringLiteral("Fret N&umbers"), Cmd::FretNumbers,
                   Setting::FretNumbers)
{
}

void FretNumbersFeature::AddToDisplay(DisplayState& state, bool view) const
{
    state.fretNumbers = view || On();
}

void FretNumbersFeature::Toggled(bool)
{
    host.Redraw();
}
