#pragma once

#include "midi/MidiOutDevices.h"
#include "midi/SynthConfig.h"
#include "midi/SystemPorts.h"

#include <memory>
#include <optional>

// The program's MIDI outputs: device 0 is the built-in synthesizer, devices 1.. the system's MIDI ports.
// A device that cannot be opened writes one line of reason to standard error.
class SystemMidiOut final : public MidiOutDevices {
public:
    explicit SystemMidiOut(SynthConfig synthConfig = {}, std::string portsModule = StandardPortsModulePath());

    // Lists the system's ports afresh; Name and Open use that listing.
    int Count() override;
    std::optional<std::string> Name(int device) override;
    std::unique_ptr<MidiOutPort> Open(int device) override;

    static std::string StandardPortsModulePath();

private:
    // The last listing, made now if there is none.
    SystemPorts& Ports();
    void ListPorts();

    SynthConfig synthConfig;
    std::string portsModule;
    ListPortsFunction listPorts = nullptr;
    bool moduleTried = false;
    std::unique_ptr<SystemPorts> ports;
};
