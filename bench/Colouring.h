#pragma once

#include <memory>
#include <string>
#include <vector>

// What a guitar's sound goes through on its way to the computer, applied offline to a mono signal at 48 kHz: an
// amplifier (an LV2 amp plugin of guitarix, hosted through lilv) or a laptop's built-in microphone (its high-pass
// and automatic gain). Each named setting is fixed, so a corpus coloured with it is the same on every machine that
// has the plugin.
class Colouring {
public:
    virtual ~Colouring() = default;
    // Colours the signal in place; the state of the last signal is forgotten first.
    virtual void Apply(std::vector<float>& signal) = 0;
};

// The settings by name; "none" is the signal as it is. nullptr with the reason set when a setting is unknown or
// its plugin is not installed.
std::unique_ptr<Colouring> MakeColouring(const std::string& name, std::string& reason);
// The names MakeColouring knows, with a line each on what they are.
std::vector<std::pair<std::string, std::string>> ColouringNames();
