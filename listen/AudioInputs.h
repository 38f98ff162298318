#pragma once

#include <atomic>
#include <string>
#include <vector>

// The sound server's audio inputs, as the desktop's sound settings show them.
struct AudioInput {
    std::string name;        // the server's own, kept in the settings
    std::string description; // what the desktop shows, such as "Built-in Audio Analog Stereo"
    bool monitor = false;    // records what an output plays
};

struct AudioInputList {
    std::vector<AudioInput> inputs;
    std::string defaultName; // the desktop's default input; may be a monitor
};

// Asks the server; false with the reason when there is none, or within 100 ms of *giveUp being set.
// Call it off the GUI thread: a hung server answers nothing.
bool ListAudioInputs(AudioInputList& list, std::string& reason, const std::atomic<bool>* giveUp = nullptr);
