/*
 * Numbers the built-in synthesizer and the system's ports as one list of devices, with port n of
 * the listing at device n + 1. Count replaces the listing held in ports, while Name and Open go
 * through Ports(), which makes one only if none is held, so device numbers keep their meaning
 * until the next Count.
 */
#include "midi/SystemMidiOut.h"

#include "midi/BuiltInSynth.h"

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
    return 1 + static_cast<int>(ports->Names().size());
}

std::optional<std::string> SystemMidiOut::Name(int device)
{
    if (device == 0)
        return std::string(BuiltInSynth::kName);
    const std::vector<std::string>& names = Ports().Names();
    // With two ports listed, devices 1 and 2 map to names[0] and names[1]; device 3 or a negative
    // number gives nullopt.
    if (device < 1 || device > static_cast<int>(names.size()))
        return std::nullopt;
    return names[static_cast<std::size_t>(device - 1)];
}

std::unique_ptr<MidiOutPort> SystemMidiOut::Open(int device)
{
    if (device == 0)
        return BuiltInSynth::Open(synthConfig, openSynth); // reports its own failure, later
    std::string reason;
    std::unique_ptr<MidiOutPort> port = Ports().Open(device - 1, reason);
    if (!port)
        ReportUnopenedDevice(device, reason);
    return port;
}
