#pragma once

#include <Qt>

#include <array>
#include <string>

// The keys Options > Start/Stop Key may answer to: what page-turning pedals and keyboards send. Each is kept in the
// settings file by its name.
struct StartStopKeyChoice {
    const char* name; // in the settings file
    const char* text; // in the menu
    Qt::Key key;
};

inline constexpr std::array<StartStopKeyChoice, 8> kStartStopKeys{{
    {"PageDown", "Page Down", Qt::Key_PageDown},
    {"PageUp", "Page Up", Qt::Key_PageUp},
    {"Right", "Right Arrow", Qt::Key_Right},
    {"Left", "Left Arrow", Qt::Key_Left},
    {"Down", "Down Arrow", Qt::Key_Down},
    {"Up", "Up Arrow", Qt::Key_Up},
    // Only where no list, box or button has the focus: there it is theirs.
    {"Space", "Space", Qt::Key_Space},
    {"MediaPlayPause", "Play/Pause", Qt::Key_MediaTogglePlayPause},
}};

// The choice of that name; Page Down for an empty or unknown one.
inline const StartStopKeyChoice& StartStopKeyNamed(const std::string& name)
{
    for (const StartStopKeyChoice& choice : kStartStopKeys) {
        if (name == choice.name)
            return choice;
    }
    return kStartStopKeys[0];
}
