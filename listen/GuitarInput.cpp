/*
 * Builds a recording in stages under the PulseAudio loop's lock: context, server info, source
 * info, then a corked stream, each stage waiting for the callbacks to report. The callbacks run on
 * the loop's thread, store their answers in the object they get as data, and signal the loop so
 * that the waiting thread looks again. Afterwards Open uncorks the stream, the read callback hands
 * blocks to the consumer, and the same callback corks the stream once the input is no longer
 * wanted. Teardown silences the stream's callbacks before the loop is stopped and freed.
 */
#include "listen/GuitarInput.h"

#include "audio/PulseAudioClient.h"

GuitarInput::GuitarInput(Consumer blockConsumer)
    : consumer(std::move(blockConsumer))
{
}

std::unique_ptr<GuitarInput> GuitarInput::Connect(Consumer consumer, const std::string& source, std::string& reason,
                                                  const std::atomic<bool>* giveUp, std::function<void()> onLost)
{
    std::unique_ptr<GuitarInput> input(new GuitarInput(std::move(consumer)));
    input->onLost = std::move(onLost);
    input->sourceName = source;
    input->loop = StartPulseLoop("ostrel-listen");
    if (!input->loop) {
        reason = "PulseAudio's main loop could not start";
        return nullptr;
    }
    // Declared after input, so on a failed return the lock is released first and the destructor
    // can then take it and stop the loop.
    const PulseLoopLock lock(input->loop);
    input->context = ConnectOstrelContext(input->loop, "production", &GuitarInput::OnContextState, input.get());
    if (!WaitUntilConnected(input->loop, input->context, reason, giveUp)) {
        reason = "no sound server: " + reason;
        return nullptr;
    }

    // A connection that drops meanwhile never answers: its end ends the wait too.
    pa_operation_unref(pa_context_get_server_info(input->context, &GuitarInput::OnServer, input.get()));
    // The wait ends on any answer, 0 or 1, or on a dead context; the checks after it tell these
    // apart, and sourceFound still at -1 means that the context died.
    pa_context* context = input->context;
    const auto looked = [&input, context] {
        return input->sourceFound >= 0 || ContextIsOver(pa_context_get_state(context));
    };
    if (!WaitOnLoop(input->loop, looked, giveUp)) {
        reason = "given up";
        return nullptr;
    }
    if (input->sourceFound < 0) {
        reason = "the sound server went away";
        return nullptr;
    }
    if (input->sourceFound == 0) {
        reason = source.empty() ? "the sound server has no audio input"
                                : "the chosen input (" + source + ") is not there: choose another in Guitar Input...";
        return nullptr;
    }
    // Without a microphone, a server's default input is often what its speakers play: that is no guitar.
    if (source.empty() && input->sourceIsMonitor) {
        reason = "the desktop's default input, " + input->sourceDescription +
                 ", records what the computer plays: choose the guitar's input in Guitar Input...";
        return nullptr;
    }

    // The server converts whatever the device delivers to this format, so OnRead can treat its
    // bytes as native mono floats.
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(kSampleRate), 1};
    input->stream = pa_stream_new(input->context, "Listening to the guitar", &spec, nullptr);
    if (!input->stream) {
        reason = pa_strerror(pa_context_errno(input->context));
        return nullptr;
    }
    pa_stream_set_read_callback(input->stream, &GuitarInput::OnRead, input.get());
    // Blocks of 50 ms: the analysis steps by that much.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // 48000 * 0.05 = 2400 samples, at 4 bytes each 9600 bytes.
    attributes.fragsize = static_cast<std::uint32_t>(kSampleRate * 0.05 * sizeof(float));
    // Pinned to its input: unplugged, it is lost and looked for again, never recorded from the speakers' monitor.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    // Set before the stream connects, so that no state change is missed by the wait below.
    pa_stream_set_state_callback(input->stream, &GuitarInput::OnStreamState, input.get());
    if (pa_stream_connect_record(input->stream, input->sourceName.c_str(), &attributes, flags) < 0) {
        reason = pa_strerror(pa_context_errno(input->context));
        return nullptr;
    }
    pa_stream* stream = input->stream;
    // Failure settles the wait as well as success; otherwise a refused stream would be waited for
    // until giveUp.
    const auto settled = [stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
    };
    if (!WaitOnLoop(input->loop, settled, giveUp)) {
        reason = "given up";
        return nullptr;
    }
    if (pa_stream_get_state(stream) != PA_STREAM_READY) {
        reason = std::string("the audio input cannot be recorded: ") + pa_strerror(pa_context_errno(input->context));
        return nullptr;
    }
    input->connected = true; // a failure from now on is a loss; before, it is the reason Connect gives
    return input;
}

GuitarInput::~GuitarInput()
{
    // Without a loop, Connect stopped before making a context or a stream.
    if (!loop)
        return;
    {
        // The inner scope ends the lock before the loop is stopped: stopping joins the loop's
        // thread, which needs that lock to finish.
        const PulseLoopLock lock(loop);
        if (stream) {
            // Cleared before disconnecting, or the resulting TERMINATED state would reach Lose and
            // report a deliberate close as a loss.
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        DisconnectContext(context);
    }
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void GuitarInput::Open()
{
    // Set before taking the lock, so that a read callback running meanwhile sees it and does not
    // cork.
    wanted = true;
    const PulseLoopLock lock(loop);
    // After a Close with no block since, the stream is still running: it is neither uncorked nor
    // flushed, and recording simply goes on.
    if (corked && pa_stream_get_state(stream) == PA_STREAM_READY) {
        pa_operation* operation = pa_stream_cork(stream, 0, nullptr, nullptr);
        if (operation)
            pa_operation_unref(operation);
        // Whatever the server kept from before is not this chord's.
        if ((operation = pa_stream_flush(stream, nullptr, nullptr)))
            pa_operation_unref(operation);
        corked = false;
    }
}

void GuitarInput::Lose()
{
    // The context and the stream can both report the same end; the exchange lets just the first
    // one through to onLost.
    if (lost.exchange(true) || !connected)
        return;
    if (onLost)
        onLost();
}

void GuitarInput::OnContextState(pa_context* context, void* data)
{
    auto* self = static_cast<GuitarInput*>(data);
    if (ContextIsOver(pa_context_get_state(context)))
        self->Lose();
    pa_threaded_mainloop_signal(self->loop, 0);
}

void GuitarInput::OnStreamState(pa_stream* stream, void* data)
{
    auto* self = static_cast<GuitarInput*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        self->Lose();
    pa_threaded_mainloop_signal(self->loop, 0);
}

void GuitarInput::OnServer(pa_context* context, const pa_server_info* info, void* data)
{
    auto* self = static_cast<GuitarInput*>(data);
    // A chosen name is kept; the server's default fills in only an empty one.
    if (self->sourceName.empty() && info && info->default_source_name)
        self->sourceName = info->default_source_name;
    // With no name there is nothing to query, so OnSource will not run: the answer is given here
    // to end Connect's wait.
    if (self->sourceName.empty()) {
        self->sourceFound = 0;
        pa_threaded_mainloop_signal(self->loop, 0);
        return;
    }
    // The second query starts from the first one's answer; sourceFound stays at -1, so Connect
    // keeps waiting.
    pa_operation_unref(
        pa_context_get_source_info_by_name(context, self->sourceName.c_str(), &GuitarInput::OnSource, self));
}

void GuitarInput::OnSource(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* self = static_cast<GuitarInput*>(data);
    if (info && self->sourceFound < 0) {
        self->sourceFound = 1;
        self->sourceIsMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
        self->sourceDescription = info->description ? info->description : info->name;
    }
    // The list ends with a call whose eol is nonzero, negative on an error. If no source came
    // before it, as for an unknown name, -1 becomes 0.
    if (eol) {
        if (self->sourceFound < 0)
            self->sourceFound = 0;
        pa_threaded_mainloop_signal(self->loop, 0);
    }
}

void GuitarInput::OnRead(pa_stream* stream, std::size_t, void* data)
{
    auto* self = static_cast<GuitarInput*>(data);
    const void* block = nullptr;
    std::size_t bytes = 0;
    // A peek giving zero bytes means an empty buffer, which must not be dropped, so the loop ends
    // there. A null block with a size is a gap in the recording: it is skipped but still dropped,
    // or the next peek would return it again.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &block, &bytes) == 0 && bytes > 0) {
        if (block && self->wanted)
            self->consumer(static_cast<const float*>(block), bytes / sizeof(float));
        pa_stream_drop(stream);
    }
    // Close only clears the flag; corking happens here, on the loop's thread with its lock held,
    // which also keeps corked in step with Open.
    if (!self->wanted && !self->corked) {
        pa_operation* operation = pa_stream_cork(stream, 1, nullptr, nullptr);
        if (operation)
            pa_operation_unref(operation);
        self->corked = true;
    }
}
