// The program's MIDI outputs on Windows, as the original program numbered them: the system's output devices from 0,
// the first of them the General MIDI synthesizer every Windows has (Microsoft GS Wavetable Synth). No synthesizer of
// the program's own is needed there, so the synthesizer's settings are not used.

#include "midi/SystemMidiOut.h"

#include <cstdio>

void ReportUnopenedDevice(int device, const std::string& reason)
{
    std::fprintf(stderr, "ostrel: MIDI device %d cannot be opened: %s\n", device, reason.c_str());
}

SystemMidiOut::SystemMidiOut(SynthConfig config, SynthOpener synthOpener, PortsLister portsLister)
    : synthConfig(std::move(config))
    , openSynth(synthOpener)
    , listPorts(portsLister)
{
}

SystemPorts& SystemMidiOut::Ports()
{
    if (!ports)
        ports = listPorts();
    return *ports;
}

int SystemMidiOut::Count()
{
    ports = listPorts();
    return static_cast<int>(ports->Names().size());
}

std::optional<std::string> SystemMidiOut::Name(int device)
{
    const std::vector<std::string>& names = Ports().Names();
    if (device < 0 || device >= static_cast<int>(names.size()))
        return std::nullopt;
    return names[static_cast<std::size_t>(device)];
}

std::unique_ptr<MidiOutPort> SystemMidiOut::Open(int device)
{
    std::string reason;
    std::unique_ptr<MidiOutPort> port = Ports().Open(device, reason);
    if (!port)
        ReportUnopenedDevice(device, reason);
    return port;
}
