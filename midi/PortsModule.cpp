// The ports module: RtMidi with the ALSA and JACK libraries under it, loaded when the ports are first asked for.

#include "midi/RtMidiPort.h"

extern "C" __attribute__((visibility("default"))) std::unique_ptr<SystemPorts> ostrel_list_ports()
{
    return std::make_unique<RtMidiPort::Lister>();
}

static_assert(std::is_same_v<decltype(&ostrel_list_ports), ListPortsFunction>);
