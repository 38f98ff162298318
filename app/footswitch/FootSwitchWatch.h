#pragma once

#include "app/DeviceThread.h"
#include "app/InputDevices.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>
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

    // Whether the port is there now, by a listing of its own: a pedal pulled out while held down sends no release,
    // and a hold must not be mistaken for it. Answered from the watch's thread, never once the watch is gone.
    void AskIfThere(std::function<void(bool there)> answer);

private:
    struct Asked {
        std::mutex mutex;
        std::vector<std::function<void(bool)>> answers;
    };
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    DeviceThread thread;
};
