#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A thread for calls into a device server that may hang: a stopped JACK server answers a new client nothing for
// half a minute and more, and no such call can be cancelled. The owner joins it as any thread, but waits at most
// kGiveUpMs: a thread still inside such a call then is kept, unjoined, until the process ends, and whatever it
// delivers afterwards is dropped. So neither the window nor the exit waits for a hung server. Qt-free.
class DeviceThread {
public:
    static constexpr int kGiveUpMs = 300;

    // What the thread's body sees: whether to stop, a wait that a stop ends, and the way to hand results out.
    class Handle {
    public:
        bool Stopping() const;
        // Waits so long or until the owner stops or wakes it; true when stopping.
        bool WaitFor(int milliseconds) const;
        // Runs deliver unless the owner is gone; the owner does not go while it runs.
        void Deliver(const std::function<void()>& deliver) const;

    private:
        friend class DeviceThread;
        struct State;
        std::shared_ptr<State> state;
    };

    DeviceThread() = default;
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Runs body on a new thread; one that was running is stopped first (as the destructor does).
    void Start(std::function<void(const Handle&)> body);
    // Stops the thread: joined, or given up on after kGiveUpMs.
    void Stop();
    // Ends the thread's present WaitFor early, or its next one.
    void Wake();

private:
    Handle handle;
    std::thread thread;
};
