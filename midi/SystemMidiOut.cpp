#include "midi/SystemMidiOut.h"

#include "midi/BuiltInSynth.h"
#include "modules/ModuleLoader.h"

#include <cstdio>

namespace {

// What is listed when the ports module cannot be loaded: the built-in synthesizer still plays.
class NoPorts final : public SystemPorts {
public:
    const std::vector<std::string>& Names() const override { return none; }
    std::unique_ptr<MidiOutPort> Open(int, std::string& reason) const override
    {
        reason = "no such MIDI port";
        return nullptr;
    }

private:
    std::vector<std::string> none;
};

} // namespace

void ReportUnopenedDevice(int device, const std::string& reason)
{
    std::fprintf(stderr, "ostrel: MIDI device %d cannot be opened: %s\n", device, reason.c_str());
}

SystemMidiOut::SystemMidiOut(SynthConfig config, std::string portsModulePath)
    : synthConfig(std::move(config))
    , portsModule(std::move(portsModulePath))
{
}

std::string SystemMidiOut::StandardPortsModulePath()
{
    return ModuleBesideProgram("ostrel-ports.so");
}

void SystemMidiOut::ListPorts()
{
    if (!moduleTried) {
        moduleTried = true;
        std::string reason;
        listPorts = LoadModuleFunction<ListPortsFunction>(portsModule, kListPortsSymbol, reason);
        if (!listPorts)
            std::fprintf(stderr, "ostrel: the system's MIDI ports cannot be listed: %s\n", reason.c_str());
    }
    ports = listPorts ? listPorts() : std::make_unique<NoPorts>();
}

SystemPorts& SystemMidiOut::Ports()
{
    if (!ports)
        ListPorts();
    return *ports;
}

int SystemMidiOut::Count()
{
    ListPorts();
    return 1 + static_cast<int>(ports->Names().size());
}

std::optional<std::string> SystemMidiOut::Name(int device)
{
    if (device == 0)
        return std::string(BuiltInSynth::kName);
    const std::vector<std::string>& names = Ports().Names();
    if (device < 1 || device > static_cast<int>(names.size()))
        return std::nullopt;
    return names[static_cast<std::size_t>(device - 1)];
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
