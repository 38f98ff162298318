#include "midi/BuiltInSynth.h"

#include "midi/MidiOutDevices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// -80 dBFS: below this the reverb tail is inaudible at any sane listening level.
constexpr float kAudible = 1e-4f;
// Messages that wait for the synthesizer to be ready or for a program change; far more than the program sends
// in that time.
constexpr std::size_t kQueuedMessages = 64;

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SynthConfig WithGiveUp(SynthConfig config, const std::atomic<bool>* giveUp)
{
    config.giveUp = giveUp;
    return config;
}

bool IsProgramChange(std::uint32_t message)
{
    return (message & 0xF0) == 0xC0;
}

bool IsSoundingNoteOn(std::uint32_t message)
{
    return (message & 0xF0) == 0x90 && ((message >> 16) & 0x7F) != 0;
}

} // namespace

std::unique_ptr<BuiltInSynth> BuiltInSynth::Open(const SynthConfig& config, SynthOpener open)
{
    std::unique_ptr<BuiltInSynth> synth(new BuiltInSynth(config, open));
    synth->worker = std::thread(&BuiltInSynth::Run, synth.get());
    return synth;
}

std::unique_ptr<BuiltInSynth> BuiltInSynth::OpenAndWait(const SynthConfig& config, std::string& reason,
                                                        SynthOpener open)
{
    std::unique_ptr<BuiltInSynth> synth = Open(config, open);
    if (!synth->WaitUntilReady(reason))
        return nullptr;
    return synth;
}

BuiltInSynth::BuiltInSynth(const SynthConfig& synthConfig, SynthOpener opener)
    : config(WithGiveUp(synthConfig, &closing))
    , open(opener)
{
    lastAudibleNs = NowNs();
}

BuiltInSynth::~BuiltInSynth()
{
    closing = true; // an open still waiting for the sound server gives up, whatever the server does
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
    output.reset(); // before the engine it renders from
}

// A program change reads its instrument's samples from the soundfont, which takes from milliseconds to seconds:
// it is played on the synthesizer's own thread, and the messages after it wait for it there, in order.
bool BuiltInSynth::Send(std::uint32_t message)
{
    const std::lock_guard lock(mutex);
    if (state == State::Failed)
        return false;
    if (state == State::Loading || playingQueued || !queued.empty() || IsProgramChange(message)) {
        if (queued.size() < kQueuedMessages)
            queued.push_back(message);
        wake.notify_all();
        // A note that waits for its instrument takes the output now, as one that plays at once does. A lost
        // output is left to the synthesizer's thread: its voices are ended there, where the engine is free.
        return state == State::Loading || output->Lost() || TakeOutputFor(message);
    }
    return SendReady(message);
}

bool BuiltInSynth::SendReady(std::uint32_t message)
{
    const bool delivered = TakeOutputFor(message);
    engine->Handle(message);
    return delivered;
}

bool BuiltInSynth::TakeOutputFor(std::uint32_t message)
{
    bool delivered = true;
    if (IsSoundingNoteOn(message)) {
        onsetMarkFrame = framesRendered.load();
        onsetMarkNs = NowNs();
        lastAudibleNs = NowNs(); // the note is about to sound: do not let go of the output now
        if (!output->Holds() || output->Lost()) {
            // Voices that a lost server never played would all sound at once when it is back.
            if (output->Lost())
                engine->AllSoundsOff();
            std::string reason;
            delivered = output->Start(reason);
            wake.notify_all();
        }
    }
    return delivered;
}

void BuiltInSynth::WhenFailed(std::function<void()> handler)
{
    std::unique_lock lock(mutex);
    if (state != State::Failed) {
        onFailure = std::move(handler);
        return;
    }
    lock.unlock();
    if (handler)
        handler();
}

bool BuiltInSynth::Failed() const
{
    const std::lock_guard lock(mutex);
    return state == State::Failed;
}

bool BuiltInSynth::WaitUntilReady(std::string& reason)
{
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return state != State::Loading; });
    reason = failure;
    return state == State::Ready;
}

bool BuiltInSynth::HoldsAudioOutput() const
{
    const std::lock_guard lock(mutex);
    return state == State::Ready && output->Holds();
}

std::string BuiltInSynth::AudioDriver() const
{
    const std::lock_guard lock(mutex);
    return state == State::Ready ? output->Name() : "";
}

BuiltInSynth::Onset BuiltInSynth::LastOnset() const
{
    Onset onset;
    const std::int64_t ns = onsetNs.load();
    if (ns >= 0) {
        onset.milliseconds = static_cast<double>(ns) / 1e6;
        onset.frames = onsetFrames.load();
    }
    return onset;
}

void BuiltInSynth::Run()
{
    std::string reason;
    const bool loaded = Load(reason);
#if defined(__GLIBC__)
    // Reading the soundfont leaves over a MB freed but still held by this thread's heap, for good.
    malloc_trim(0);
#endif
    std::unique_lock lock(mutex);
    if (!loaded && closing) {
        state = State::Failed; // given up on the way out: nobody to tell
        return;
    }
    if (!loaded) {
        state = State::Failed;
        failure = reason;
        ReportUnopenedDevice(0, reason);
        std::function<void()> handler = std::move(onFailure);
        wake.notify_all();
        lock.unlock();
        if (handler)
            handler();
        return;
    }
    state = State::Ready;
    // Channel 1 gets GM's first sound unless it was told one: the engine gives none by itself.
    if (std::none_of(queued.begin(), queued.end(), IsProgramChange))
        queued.insert(queued.begin(), 0xC0);
    wake.notify_all();
    Serve(lock);
}

void BuiltInSynth::PlayQueued(std::unique_lock<std::mutex>& lock)
{
    playingQueued = true;
    while (!queued.empty()) {
        const std::uint32_t message = queued.front();
        queued.erase(queued.begin());
        if (IsProgramChange(message)) {
            lock.unlock();
            engine->Handle(message);
            lock.lock();
        } else {
            SendReady(message);
        }
    }
    playingQueued = false;
}

bool BuiltInSynth::Load(std::string& reason)
{
    SynthParts parts;
    if (!open(config, *this, parts, reason))
        return false;
    engine = std::move(parts.engine);
    output = std::move(parts.output);
    return true;
}

void BuiltInSynth::Render(int frames, float* left, float* right, int step)
{
    engine->Render(frames, left, right, step);

    int firstAudible = -1;
    for (int i = 0; i < frames; ++i) {
        if (std::fabs(left[i * step]) > kAudible || std::fabs(right[i * step]) > kAudible) {
            firstAudible = i;
            break;
        }
    }
    const std::int64_t start = framesRendered.fetch_add(frames);
    if (firstAudible >= 0) {
        const std::int64_t now = NowNs();
        lastAudibleNs = now;
        const std::int64_t mark = onsetMarkNs.exchange(-1);
        if (mark >= 0) {
            onsetNs = now - mark;
            onsetFrames = start + firstAudible - onsetMarkFrame.load();
        }
    }
}

// Plays what waits in the queue, and lets go of a held output after a stretch of silence: it renders all the
// time. An output whose server went away renders nothing, so its voices never end: it is let go too, and the
// next note takes a new one.
void BuiltInSynth::Serve(std::unique_lock<std::mutex>& lock)
{
    const std::int64_t releaseNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(config.releaseAudioAfter).count();
    while (!stopping) {
        if (!queued.empty()) {
            PlayQueued(lock);
            continue;
        }
        if (!output->Holds()) {
            wake.wait(lock, [this] { return stopping || output->Holds() || !queued.empty(); });
            continue;
        }
        wake.wait_for(lock, config.releaseAudioAfter / 4);
        const bool silent = output->Lost() || engine->ActiveVoices() == 0;
        if (queued.empty() && output->Holds() && silent && NowNs() - lastAudibleNs.load() >= releaseNs)
            output->Stop();
    }
}
