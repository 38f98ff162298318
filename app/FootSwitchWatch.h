#pragma once

#include "app/InputDevices.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Keeps a foot switch's port open on a thread of its own: opens it when it is there, notices when it goes (a USB
// pedal unplugged) and opens it again when it comes back. The MIDI server is asked only on that thread, so a hung
// one never holds the window. Qt-free: the window is told through onState, from that thread.
class FootSwitchWatch {
public:
    // connected, and why not when not.
    using OnState = std::function<void(bool connected, const std::string& reason)>;
    static constexpr int kPollMs = 1000;

    FootSwitchWatch(InputDevices& devices, std::string port, FootSwitch::OnPedal onPedal, OnState onState);
    // Closes the port and joins the thread.
    ~FootSwitchWatch();
    FootSwitchWatch(const FootSwitchWatch&) = delete;
    FootSwitchWatch& operator=(const FootSwitchWatch&) = delete;

private:
    void Run();

    InputDevices& devices;
    const std::string port;
    FootSwitch::OnPedal onPedal;
    OnState onState;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false; // guarded by mutex
    std::thread thread;    // last
};
