/*
 * Runs a body on a thread that its owner can leave behind. Owner and thread share one State
 * through a shared_ptr, so a thread left behind still has a valid mutex and flags once the
 * DeviceThread is gone. One condition variable serves both directions: stopping and woken go to
 * the body, finished comes back to Stop.
 */
#include "app/DeviceThread.h"

#include <chrono>
#include <cstdio>
#include <vector>

struct DeviceThread::Handle::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool woken = false;
    bool finished = false;
};

namespace {

// Threads given up on, inside a call that does not return: never destroyed, so never joined nor ended early.
std::vector<std::thread>& GivenUp()
{
    static auto* threads = new std::vector<std::thread>;
    return *threads;
}
std::mutex givenUpMutex;

} // namespace

bool DeviceThread::Handle::Stopping() const
{
    const std::lock_guard lock(state->mutex);
    return state->stopping;
}

bool DeviceThread::Handle::WaitFor(int milliseconds) const
{
    std::unique_lock lock(state->mutex);
    state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [this] { return state->stopping || state->woken; });
    // Cleared under the lock, so a Wake that came before this wait ends it at once, and several
    // such wakes count as one.
    state->woken = false;
    return state->stopping;
}

void DeviceThread::Handle::Deliver(const std::function<void()>& deliver) const
{
    // Held while deliver runs, so Stop cannot set stopping halfway. The mutex is not recursive:
    // deliver must not call Stop, Wake or Stopping on the same thread's state, or it deadlocks.
    const std::lock_guard lock(state->mutex);
    if (!state->stopping)
        deliver();
}

DeviceThread::~DeviceThread()
{
    Stop();
}

void DeviceThread::Start(std::function<void(const Handle&)> body)
{
    Stop();
    // A fresh State for each run: a thread given up on keeps its old one, where stopping stays
    // true.
    handle.state = std::make_shared<Handle::State>();
    thread = std::thread([body = std::move(body), handle = handle] {
        body(handle);
        const std::lock_guard lock(handle.state->mutex);
        handle.state->finished = true;
        handle.state->changed.notify_all();
    });
}

void DeviceThread::Wake()
{
    if (!handle.state)
        return;
    const std::lock_guard lock(handle.state->mutex);
    handle.state->woken = true;
    handle.state->changed.notify_all();
}

void DeviceThread::Stop()
{
    if (!thread.joinable())
        return;
    bool finished = false;
    {
        std::unique_lock lock(handle.state->mutex);
        handle.state->stopping = true;
        handle.state->changed.notify_all();
        finished = handle.state->changed.wait_for(lock, std::chrono::milliseconds(kGiveUpMs),
                                                  [this] { return handle.state->finished; });
    }
    if (finished) {
        thread.join();
        return;
    }
    std::fprintf(stderr, "ostrel: a MIDI or sound server does not answer; Ostrel goes on without waiting for it\n");
    const std::lock_guard lock(givenUpMutex);
    // The move leaves thread not joinable, so a second Stop returns at once and Start can assign a
    // new one.
    GivenUp().push_back(std::move(thread));
}
