#pragma once

#include "midi/MidiOutPort.h"

#include <memory>
#include <string>
#include <vector>

// The system's MIDI output ports as listed at one moment. RtMidi and the ALSA and JACK libraries under it live in
// the ports module, loaded the first time the ports are asked for: most runs only ever use the built-in
// synthesizer, and loading those libraries costs every start a few milliseconds.
class SystemPorts {
public:
    virtual ~SystemPorts() = default;
    virtual const std::vector<std::string>& Names() const = 0;
    // nullptr with the reason set when the port is gone or refuses.
    virtual std::unique_ptr<MidiOutPort> Open(int port, std::string& reason) const = 0;
};

// The one entry of the ports module: the ports there are now. Never fails; the list may be empty.
using ListPortsFunction = std::unique_ptr<SystemPorts> (*)();
inline constexpr const char* kListPortsSymbol = "ostrel_list_ports";
