#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <atomic>
#include <string>

// What the program's PulseAudio clients (the synthesizer's output, the guitar's input) share.

// Holds a threaded main loop's lock for a scope.
class PulseLoopLock {
public:
    explicit PulseLoopLock(pa_threaded_mainloop* mainLoop)
        : loop(mainLoop)
    {
        pa_threaded_mainloop_lock(loop);
    }
    ~PulseLoopLock() { pa_threaded_mainloop_unlock(loop); }
    PulseLoopLock(const PulseLoopLock&) = delete;
    PulseLoopLock& operator=(const PulseLoopLock&) = delete;

private:
    pa_threaded_mainloop* loop;
};

// Who is playing or recording, for the desktop's mixer: the program's name, id and icon, and the media role.
inline pa_proplist* NewOstrelProperties(const char* role)
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Ostrel");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "org.ostrel.Ostrel");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "org.ostrel.Ostrel");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, role);
    return properties;
}

// A started threaded main loop with its thread named; nullptr when it could not start.
inline pa_threaded_mainloop* StartPulseLoop(const char* threadName)
{
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (loop && pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }
    if (loop)
        pa_threaded_mainloop_set_name(loop, threadName);
    return loop;
}

// A connection to the desktop's server, under the program's name, reporting its state changes to onState.
// Call with the loop's lock held.
inline pa_context* ConnectOstrelContext(pa_threaded_mainloop* loop, const char* role, pa_context_notify_cb_t onState,
                                        void* data)
{
    pa_proplist* properties = NewOstrelProperties(role);
    pa_context* context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Ostrel", properties);
    pa_proplist_free(properties);
    pa_context_set_state_callback(context, onState, data);
    // A desktop starts its own server; one started on our behalf would outlive the program.
    pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    return context;
}

// The connection has failed or ended; a new one is needed.
inline bool ContextIsOver(pa_context_state_t state)
{
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

// Waits, with the loop's lock held, until done() is true; false as soon as *giveUp is set, whatever the server
// does. A server that is stopped answers nothing, and libpulse waits half a minute before it gives up: the loop is
// woken every 100 ms to look at the flag.
template <typename Done> bool WaitOnLoop(pa_threaded_mainloop* loop, Done done, const std::atomic<bool>* giveUp)
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    constexpr pa_usec_t kLook = 100000;
    const auto wake = [](pa_mainloop_api* mainLoop, pa_time_event* event, const struct timeval*, void* data) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(data), 0);
        timeval next{};
        mainLoop->time_restart(event, pa_timeval_add(pa_gettimeofday(&next), kLook));
    };
    timeval first{};
    pa_time_event* look =
        giveUp ? api->time_new(api, pa_timeval_add(pa_gettimeofday(&first), kLook), wake, loop) : nullptr;
    bool ended = false;
    while (!(ended = done()) && !(giveUp && giveUp->load()))
        pa_threaded_mainloop_wait(loop);
    if (look)
        api->time_free(look);
    return ended;
}

// Waits, with the loop's lock held, until the connection is ready; false with the server's reason when it fails,
// or at once when *giveUp is set. The context's state callback must signal the loop.
inline bool WaitUntilConnected(pa_threaded_mainloop* loop, pa_context* context, std::string& reason,
                               const std::atomic<bool>* giveUp = nullptr)
{
    const auto settled = [context] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || ContextIsOver(state);
    };
    if (!WaitOnLoop(loop, settled, giveUp)) {
        reason = "given up";
        return false;
    }
    if (pa_context_get_state(context) == PA_CONTEXT_READY)
        return true;
    reason = pa_strerror(pa_context_errno(context));
    return false;
}

// Ends the connection without another call of its state callback. With the loop's lock held.
inline void DisconnectContext(pa_context*& context)
{
    if (!context)
        return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}
