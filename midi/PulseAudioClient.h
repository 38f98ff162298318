#pragma once

#include <pulse/proplist.h>
#include <pulse/thread-mainloop.h>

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
