#pragma once

#include "listen/GuitarListening.h"
#include "midi/FootSwitch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The devices the player plays into, handed to the window: the guitar's audio input and the foot switch's MIDI
// port. The system's come from the audio module; tests hand the window their own.
class InputDevices {
public:
    virtual ~InputDevices() = default;

    // Listening through the input of that server name (empty for the desktop's default); onChange is called from
    // another thread. nullptr with the reason when listening cannot be had at all.
    virtual std::unique_ptr<GuitarListening> NewGuitarListening(std::function<void()> onChange,
                                                                const std::string& source, std::string& reason) = 0;
    // The MIDI input ports now; may block on a MIDI server, so never asked on the window's thread.
    virtual std::vector<std::string> MidiInputs() = 0;
    // Opens the port of that name; nullptr with the reason when it is not there or refuses. May block as above.
    virtual std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal,
                                                       std::string& reason) = 0;
};

// The system's, through the audio module.
InputDevices& SystemInputDevices();
