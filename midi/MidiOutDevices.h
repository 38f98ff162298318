#pragma once

#include "midi/MidiOutPort.h"

#include <memory>
#include <optional>
#include <string>

// The MIDI output devices of the system by 0-based device number.
class MidiOutDevices {
public:
    virtual ~MidiOutDevices() = default;

    virtual int Count() = 0;
    // The product name to show for a device; empty when it cannot be read.
    virtual std::optional<std::string> Name(int device) = 0;
    // nullptr when the device cannot be opened; the reason is not the caller's to show.
    virtual std::unique_ptr<MidiOutPort> Open(int device) = 0;
};

// The one line on standard error for a MIDI device that cannot be opened.
void ReportUnopenedDevice(int device, const std::string& reason);
