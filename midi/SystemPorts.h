#pragma once

#include "midi/MidiOutPort.h"

#include <memory>
#include <string>
#include <vector>

// The system's MIDI output ports as listed at one moment.
class SystemPorts {
public:
    virtual ~SystemPorts() = default;
    virtual const std::vector<std::string>& Names() const = 0;
    // nullptr with the reason set when the port is gone or refuses.
    virtual std::unique_ptr<MidiOutPort> Open(int port, std::string& reason) const = 0;
};

// The ports there are now; never fails, the list may be empty. A plain function, so that a program can reach it
// in a module of its own (it pulls in RtMidi with ALSA and JACK under it).
using PortsLister = std::unique_ptr<SystemPorts> (*)();

// The ports through RtMidi: the ALSA sequencer's, else JACK's.
std::unique_ptr<SystemPorts> ListRtMidiPorts();
