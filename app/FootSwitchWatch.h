#pragma once

#include "app/DeviceThread.h"
#include "app/InputDevices.h"

#include <functional>
#include <string>

// Keeps a foot switch's port open on a thread of its own: opens it when it is there, notices when it goes (a USB
// pedal unplugged: missing from two listings a second apart) and opens it again when it comes back. The MIDI server is
// asked only on that thread, so a hung one never holds the window nor the exit. Qt-free: the window is told through the
// callbacks, from that thread or the MIDI library's, never once the watch is gone.
class FootSwitchWatch {
public:
    // connected, and why not when not.
    using OnState = std::function<void(bool connected, const std::string& reason)>;
    static constexpr int kPollMs = 1000;

    FootSwitchWatch(InputDevices& devices, std::string port, FootSwitch::OnPedal onPedal, OnState onState);

private:
    DeviceThread thread;
};
