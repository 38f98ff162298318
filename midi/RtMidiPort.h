#pragma once

#include "midi/MidiOutPort.h"
#include "midi/SystemPorts.h"

#include <rtmidi/RtMidi.h>

#include <memory>
#include <string>
#include <vector>

class JackServerWatch;

// A system MIDI output port reached through RtMidi.
class RtMidiPort final : public MidiOutPort {
public:
    // The system's output ports, on the first API here that has any: the ALSA sequencer, else JACK.
    // Never throws; an empty list where neither runs.
    class Lister final : public SystemPorts {
    public:
        Lister();
        const std::vector<std::string>& Names() const override { return ports; }
        std::unique_ptr<MidiOutPort> Open(int port, std::string& reason) const override;

    private:
        RtMidi::Api api = RtMidi::UNSPECIFIED;
        std::vector<std::string> ports;
    };

    ~RtMidiPort() override;
    bool Send(std::uint32_t message) override;

private:
    explicit RtMidiPort(std::unique_ptr<RtMidiOut> out);
    static void OnError(RtMidiError::Type type, const std::string& text, void* data);

    std::unique_ptr<RtMidiOut> out;
    std::unique_ptr<JackServerWatch> jackWatch; // for a JACK port only
    bool failed = false;                        // set by OnError during a call
};
