#include "midi/SystemMidiOut.h"

#include "midi/BuiltInSynth.h"

#include <cstdio>

SystemMidiOut::SystemMidiOut(SynthConfig config)
    : synthConfig(std::move(config))
{
}

RtMidiPort::Lister& SystemMidiOut::Ports()
{
    if (!lister)
        lister.emplace();
    return *lister;
}

int SystemMidiOut::Count()
{
    lister.emplace();
    return 1 + static_cast<int>(lister->Ports().size());
}

std::optional<std::string> SystemMidiOut::Name(int device)
{
    if (device == 0)
        return std::string(BuiltInSynth::kName);
    const std::vector<std::string>& ports = Ports().Ports();
    if (device < 1 || device > static_cast<int>(ports.size()))
        return std::nullopt;
    return ports[static_cast<std::size_t>(device - 1)];
}

std::unique_ptr<MidiOutPort> SystemMidiOut::Open(int device)
{
    std::string reason;
    std::unique_ptr<MidiOutPort> port;
    if (device == 0)
        port = BuiltInSynth::Open(synthConfig, reason);
    else
        port = Ports().Open(device - 1, reason);
    if (!port)
        std::fprintf(stderr, "ostrel: MIDI device %d cannot be opened: %s\n", device, reason.c_str());
    return port;
}
