/*
 * Lists the sound server's inputs by turning PulseAudio's callbacks into one blocking call. The
 * calling thread connects, sends two requests and waits, while the callbacks on the loop's thread
 * fill the list and signal it. Both answers must arrive for the call to succeed; after a failure
 * the list may be partly filled.
 */
#include "listen/AudioInputs.h"

#include "audio/PulseAudioClient.h"

#include <pulse/introspect.h>

namespace {

// Shared by the waiting thread and the callbacks, under the loop's lock. The two answers come
// separately, so each has its own flag.
struct Asking {
    pa_threaded_mainloop* loop = nullptr;
    AudioInputList* list = nullptr;
    bool serverDone = false;
    bool sourcesDone = false;
};

} // namespace

bool ListAudioInputs(AudioInputList& list, std::string& reason, const std::atomic<bool>* giveUp)
{
    list = {};
    pa_threaded_mainloop* loop = StartPulseLoop("ostrel-inputs");
    if (!loop) {
        reason = "PulseAudio's main loop could not start";
        return false;
    }
    Asking asking{loop, &list};
    bool answered = false;
    {
        // The lock lasts for this block only: stopping the loop joins its thread, which could not
        // finish while the lock was held here.
        const PulseLoopLock lock(loop);
        const auto signal = [](pa_context*, void* data) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(data), 0);
        };
        pa_context* context = ConnectOstrelContext(loop, "production", signal, loop);
        if (!WaitUntilConnected(loop, context, reason, giveUp)) {
            reason = "no sound server: " + reason;
        } else {
            const auto onServer = [](pa_context*, const pa_server_info* info, void* data) {
                auto* self = static_cast<Asking*>(data);
                if (info && info->default_source_name)
                    self->list->defaultName = info->default_source_name;
                self->serverDone = true;
                pa_threaded_mainloop_signal(self->loop, 0);
            };
            const auto onSource = [](pa_context*, const pa_source_info* info, int eol, void* data) {
                auto* self = static_cast<Asking*>(data);
                if (info) {
                    // The server's strings last only for the callback, so they are copied. A
                    // source without a description shows its name.
                    self->list->inputs.push_back({info->name, info->description ? info->description : info->name,
                                                  info->monitor_of_sink != PA_INVALID_INDEX});
                }
                // The closing call carries no source, only a nonzero eol.
                if (eol) {
                    self->sourcesDone = true;
                    pa_threaded_mainloop_signal(self->loop, 0);
                }
            };
            pa_operation_unref(pa_context_get_server_info(context, onServer, &asking));
            pa_operation_unref(pa_context_get_source_info_list(context, onSource, &asking));
            // A connection that drops meanwhile never answers: its end ends the wait too.
            const auto done = [&] {
                return (asking.serverDone && asking.sourcesDone) || ContextIsOver(pa_context_get_state(context));
            };
            // The flags are checked again because a dropped connection ends the wait as well.
            answered = WaitOnLoop(loop, done, giveUp) && asking.serverDone && asking.sourcesDone;
            if (!answered)
                reason = "the sound server did not answer";
        }
        DisconnectContext(context);
    }
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    return answered;
}
