#pragma once

#include "midi/MidiOutDevices.h"

// No MIDI devices: for the benches that measure the window, not its sound.
class NoMidiOut final : public MidiOutDevices {
public:
    int Count() override { return 0; }
    std::optional<std::string> Name(int) override { return std::nullopt; }
    std::unique_ptr<MidiOutPort> Open(int) override { return nullptr; }
};
