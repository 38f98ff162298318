/*
 * Keeps only action names found in kPedalActions, leaving others empty, and numbers presses so
 * that a newer one outdates a hold timed earlier.
 */
#include "coach/PedalGestures.h"

void PedalGestures::Choose(PedalGesture gesture, const std::string& name)
{
    names[Index(gesture)].clear();
    for (const PedalActionChoice& choice : kPedalActions) {
        if (name == choice.name)
            names[Index(gesture)] = name;
    }
}

PedalAction PedalGestures::Pressed(bool key)
{
    ++presses;
    return ActionOf(key ? PedalGesture::Key : PedalGesture::Press);
}
