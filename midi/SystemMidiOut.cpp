#include "midi/SystemMidiOut.h"

#include "midi/AudioLibraryLog.h"
#include "midi/BuiltInSynth.h"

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
    if (device == 0)
        return BuiltInSynth::Open(synthConfig); // reports its own failure, later
    std::string reason;
    std::unique_ptr<MidiOutPort> port = Ports().Open(device - 1, reason);
    if (!port)
        ReportUnopenedDevice(device, reason);
    return port;
}
