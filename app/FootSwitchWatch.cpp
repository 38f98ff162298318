/*
 * Polls for one MIDI port on a thread that starts in the constructor and ends in the destructor.
 * Each pass either tries to open the port or checks that it is still listed, then reports a change
 * through onState and sleeps. The mutex guards only stopping.
 */
#include "app/FootSwitchWatch.h"

#include <algorithm>
#include <chrono>
#include <optional>

FootSwitchWatch::FootSwitchWatch(InputDevices& inputDevices, std::string portName, FootSwitch::OnPedal pedal,
                                 OnState state)
    : devices(inputDevices)
    , port(std::move(portName))
    , onPedal(std::move(pedal))
    , onState(std::move(state))
{
    thread = std::thread(&FootSwitchWatch::Run, this);
}

FootSwitchWatch::~FootSwitchWatch()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void FootSwitchWatch::Run()
{
    std::unique_ptr<FootSwitch> open;
    std::optional<bool> told; // what the window was told last
    std::string reason;
    while (true) {
        if (!open) {
            open = devices.OpenFootSwitch(port, onPedal, reason);
        } else {
            const std::vector<std::string> ports = devices.MidiInputs();
            if (std::none_of(ports.begin(), ports.end(),
                             [this](const std::string& p) { return SameMidiPort(p, port); })) {
                open.reset();
                reason = "the MIDI input " + port + " went away; it is used again once it is back";
            }
        }
        // An empty told equals neither true nor false, so the first pass always reports; later
        // failures in a row stay silent, even with another reason.
        if (told != (open != nullptr)) {
            told = open != nullptr;
            if (onState)
                onState(*told, reason);
        }
        // Locked only around the wait, so device calls and callbacks run without it.
        std::unique_lock lock(mutex);
        if (wake.wait_for(lock, std::chrono::milliseconds(kPollMs), [this] { return stopping; }))
            return;
    }
}
