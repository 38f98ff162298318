#pragma once

#include "midi/MidiOutDevices.h"
#include "midi/SynthConfig.h"
#include "midi/SynthEngine.h"
#include "midi/SystemPorts.h"

#include <memory>
#include <optional>

// The program's MIDI outputs: device 0 is the built-in synthesizer, devices 1.. the system's MIDI ports; on Windows
// the system's own from 0, its General MIDI synthesizer first (SystemMidiOutWindows.cpp).
// A device that cannot be opened writes one line of reason to standard error.
class SystemMidiOut final : public MidiOutDevices {
public:
    // The synthesizer's parts and the ports come through these, when first needed.
    explicit SystemMidiOut(SynthConfig synthConfig = {}, SynthOpener openSynth = OpenFluidSynth,
                           PortsLister listPorts = ListRtMidiPorts);

    // Lists the system's ports afresh; Name and Open use that listing.
    int Count() override;
    std::optional<std::string> Name(int device) override;
    std::unique_ptr<MidiOutPort> Open(int device) override;

private:
    // The last listing, made now if there is none: most runs only ever use the built-in synthesizer.
    SystemPorts& Ports();

    SynthConfig synthConfig;
    SynthOpener openSynth;
    PortsLister listPorts;
    std::unique_ptr<SystemPorts> ports;
};
