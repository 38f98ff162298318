/*
 * Streams an AudioSource to a PulseAudio server from a threaded main loop. Connect sets up the
 * loop and the server connection; Start and Stop then record whether a stream is wanted. Start
 * leaves the work to Reconcile on the loop's thread, while Stop drops the stream itself and keeps
 * the connection. The state shared between threads is guarded by the loop's lock, which the
 * library already holds while it runs the callbacks, so these take no lock of their own.
 */
#include "midi/PulseAudioOutput.h"

#include "audio/PulseAudioClient.h"

#include <pulse/timeval.h>

namespace {

constexpr const char* kName = "Ostrel";

} // namespace

PulseAudioOutput::PulseAudioOutput(AudioSource& audioSource, double rate, int latency)
    : source(audioSource)
    , sampleRate(rate)
    , latencyMs(latency)
{
}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::Connect(AudioSource& source, double sampleRate, int latencyMs,
                                                            std::string& reason, const std::atomic<bool>* giveUp)
{
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(source, sampleRate, latencyMs));
    output->loop = StartPulseLoop("ostrel-audio");
    if (!output->loop) {
        reason = "PulseAudio's main loop could not start";
        return nullptr;
    }
    // Declared after output, so on a failed connection the lock is released before the destructor
    // runs and takes it again.
    const PulseLoopLock lock(output->loop);
    output->NewContext();
    if (!WaitUntilConnected(output->loop, output->context, reason, giveUp))
        return nullptr;
    return output;
}

PulseAudioOutput::~PulseAudioOutput()
{
    if (!loop)
        return;
    {
        const PulseLoopLock lock(loop);
        // A reconciliation still queued on the loop's thread must find nothing wanted, or it would connect anew.
        wanted = false;
        DropStream();
        DisconnectContext(context);
    }
    // Stopping waits for the loop's thread to end, so the lock must be released by now or the two
    // would deadlock.
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

bool PulseAudioOutput::Start(std::string&)
{
    const PulseLoopLock lock(loop);
    wanted = true;
    // The work, a new connection included, happens on the loop's thread: nothing here waits for the server.
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop), &PulseAudioOutput::OnReconcile, this);
    // True means only that the request is queued; a connection or stream that fails later shows up
    // in lost.
    return true;
}

void PulseAudioOutput::Stop()
{
    const PulseLoopLock lock(loop);
    wanted = false;
    // Letting go on purpose also clears an earlier loss.
    lost = false;
    DropStream();
}

void PulseAudioOutput::NewContext()
{
    DisconnectContext(context);
    context = ConnectOstrelContext(loop, "music", &PulseAudioOutput::OnContextState, this);
}

// Brings the stream in line with what is wanted: one while held, none otherwise.
void PulseAudioOutput::Reconcile()
{
    if (!wanted) {
        DropStream();
        return;
    }
    // A context that has failed or ended cannot be reused, so a fresh one replaces it.
    if (ContextIsOver(pa_context_get_state(context))) {
        NewContext();
        return; // OnContextState comes back here once the server answers
    }
    // While the context is still connecting there is nothing to do yet: its READY state calls this
    // again. An existing stream is kept, so repeated starts do not open a second one.
    if (pa_context_get_state(context) != PA_CONTEXT_READY || stream)
        return;

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 2};
    pa_proplist* properties = NewOstrelProperties("music");
    stream = pa_stream_new_with_proplist(context, kName, &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream) {
        lost = true;
        return;
    }
    pa_stream_set_state_callback(stream, &PulseAudioOutput::OnStreamState, this);
    pa_stream_set_write_callback(stream, &PulseAudioOutput::OnWrite, this);
    // The whole latency as the stream's buffer, asked for in quarters: the server comes back for more when a
    // quarter has been played, so a busy machine has three quarters of the latency to get us scheduled.
    const std::uint32_t bytes =
        static_cast<std::uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(latencyMs) * PA_USEC_PER_MSEC, &spec));
    // The fields are maxlength, tlength, prebuf, minreq and fragsize, where -1 leaves the choice
    // to the server. At 48000 Hz and 40 ms, tlength is 1920 frames of 8 bytes = 15360 and minreq
    // is 3840.
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), bytes, static_cast<std::uint32_t>(-1), bytes / 4,
                                    static_cast<std::uint32_t>(-1)};
    if (pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        DropStream();
        lost = true;
    }
}

void PulseAudioOutput::DropStream()
{
    if (!stream)
        return;
    // The callbacks go first: disconnecting ends the stream, and OnStreamState would otherwise
    // take that for a loss.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void PulseAudioOutput::OnContextState(pa_context* context, void* data)
{
    auto* self = static_cast<PulseAudioOutput*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        self->lost = false;
        self->Reconcile();
    } else if (ContextIsOver(state)) {
        // The stream belongs to the context that has just ended, so it goes too. No retry happens
        // here; the next Start queues a Reconcile, which makes a new context.
        self->DropStream();
        self->lost = true;
    }
    // Wakes a thread that is waiting on the loop for the connection's outcome.
    pa_threaded_mainloop_signal(self->loop, 0);
}

void PulseAudioOutput::OnStreamState(pa_stream* stream, void* data)
{
    auto* self = static_cast<PulseAudioOutput*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        self->DropStream();
        self->lost = true;
    }
}

void PulseAudioOutput::OnWrite(pa_stream* stream, std::size_t bytes, void* data)
{
    auto* self = static_cast<PulseAudioOutput*>(data);
    constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    // The server may provide less memory than asked for, so the request is filled in pieces until
    // less than one frame is left.
    while (bytes >= kFrameBytes) {
        void* buffer = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer)
            return;
        // Only whole frames are written, so left and right cannot swap places: 1003 bytes become
        // 1000, or 125 frames.
        size -= size % kFrameBytes;
        auto* frames = static_cast<float*>(buffer);
        // The samples are interleaved: right starts one float after left, and both advance by 2.
        self->source.Render(static_cast<int>(size / kFrameBytes), frames, frames + 1, 2);
        pa_stream_write(stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= size;
    }
}

void PulseAudioOutput::OnReconcile(pa_mainloop_api*, void* data)
{
    static_cast<PulseAudioOutput*>(data)->Reconcile();
}
