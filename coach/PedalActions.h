#pragma once

#include <array>
#include <string>

// What the foot switch's gestures do: its pedal pressed, held for a second, or one of its keys pressed.
enum class PedalAction { Next, StartStop, Again, KnewIt };
enum class PedalGesture { Press, Hold, Key };

struct PedalActionChoice {
    PedalAction action;
    const char* name; // in the settings file
    const char* text; // in the menu
};

inline constexpr std::array<PedalActionChoice, 4> kPedalActions{{
    {PedalAction::Next, "next", "Next Chord (Starts a Run)"},
    {PedalAction::StartStop, "startStop", "Start/Stop"},
    {PedalAction::Again, "again", "Same Chord Again"},
    {PedalAction::KnewIt, "knewIt", "Knew It"},
}};

// As the switch always worked: a press or a key brings the next chord (or starts a run), a hold stops.
inline constexpr std::array<PedalAction, 3> kDefaultPedalActions{PedalAction::Next, PedalAction::StartStop,
                                                                 PedalAction::Next};

// The action of that name; the gesture's default for an empty or unknown one.
inline PedalAction PedalActionNamed(const std::string& name, PedalGesture gesture)
{
    for (const PedalActionChoice& choice : kPedalActions) {
        if (name == choice.name)
            return choice.action;
    }
    return kDefaultPedalActions[static_cast<std::size_t>(gesture)];
}
