#include "midi/BuiltInSynth.h"

#include "midi/AudioLibraryLog.h"

#include <chrono>
#include <cmath>

namespace {

// -80 dBFS: below this the reverb tail is inaudible at any sane listening level.
constexpr float kAudible = 1e-4f;

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsSoundingNoteOn(std::uint32_t message)
{
    return (message & 0xF0) == 0x90 && ((message >> 16) & 0x7F) != 0;
}

} // namespace

std::unique_ptr<BuiltInSynth> BuiltInSynth::Open(const SynthConfig& config, std::string& reason)
{
    std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    if (!engine)
        return nullptr;
    std::unique_ptr<BuiltInSynth> synth(new BuiltInSynth(config, std::move(engine)));
    {
        const std::lock_guard lock(synth->mutex);
        if (!synth->TakeAudioOutput(reason))
            return nullptr;
    }
    synth->releaser = std::thread(&BuiltInSynth::ReleaseWhenSilent, synth.get());
    return synth;
}

BuiltInSynth::BuiltInSynth(const SynthConfig& synthConfig, std::unique_ptr<FluidSynthEngine> synthEngine)
    : config(synthConfig)
    , engine(std::move(synthEngine))
{
    lastAudibleNs = NowNs();
}

BuiltInSynth::~BuiltInSynth()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (releaser.joinable())
        releaser.join();
    driver.reset(); // before the engine it renders from
}

bool BuiltInSynth::Send(std::uint32_t message)
{
    const std::lock_guard lock(mutex);
    bool delivered = true;
    if (IsSoundingNoteOn(message)) {
        onsetMarkFrame = framesRendered.load();
        onsetMarkNs = NowNs();
        lastAudibleNs = NowNs(); // the note is about to sound: do not let go of the output now
        if (!driver) {
            std::string reason;
            delivered = TakeAudioOutput(reason);
            if (delivered)
                wake.notify_all();
        }
    }
    engine->Handle(message);
    return delivered;
}

bool BuiltInSynth::HoldsAudioOutput() const
{
    const std::lock_guard lock(mutex);
    return driver != nullptr;
}

std::string BuiltInSynth::AudioDriver() const
{
    const std::lock_guard lock(mutex);
    return driverName;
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

bool BuiltInSynth::TakeAudioOutput(std::string& reason)
{
    TakeAudioLibraryError();
    // The one that worked last time first, then the configured order.
    std::vector<std::string> order;
    if (!driverName.empty())
        order.push_back(driverName);
    for (const std::string& name : config.audioDrivers) {
        if (name != driverName)
            order.push_back(name);
    }
    for (const std::string& name : order) {
        fluid_settings_setstr(engine->Settings(), "audio.driver", name.c_str());
        driver.reset(new_fluid_audio_driver2(engine->Settings(), &BuiltInSynth::Process, this));
        if (driver) {
            driverName = name;
            TakeAudioLibraryError();
            return true;
        }
        const std::string error = TakeAudioLibraryError();
        if (!reason.empty())
            reason += "; ";
        reason += name + ": " + (error.empty() ? "unavailable" : error);
    }
    reason = "no audio output (" + reason + ")";
    return false;
}

int BuiltInSynth::Process(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[])
{
    auto* self = static_cast<BuiltInSynth*>(data);
    const int result = fluid_synth_process(self->engine->Synth(), frames, fxCount, fx, outCount, out);

    int firstAudible = -1;
    for (int channel = 0; channel < outCount && firstAudible < 0; ++channel) {
        for (int i = 0; i < frames; ++i) {
            if (std::fabs(out[channel][i]) > kAudible) {
                firstAudible = i;
                break;
            }
        }
    }
    const std::int64_t start = self->framesRendered.fetch_add(frames);
    if (firstAudible >= 0) {
        const std::int64_t now = NowNs();
        self->lastAudibleNs = now;
        const std::int64_t mark = self->onsetMarkNs.exchange(-1);
        if (mark >= 0) {
            self->onsetNs = now - mark;
            self->onsetFrames = start + firstAudible - self->onsetMarkFrame.load();
        }
    }
    return result;
}

void BuiltInSynth::ReleaseWhenSilent()
{
    const std::int64_t releaseNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(config.releaseAudioAfter).count();
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (!driver) {
            wake.wait(lock, [this] { return stopping || driver != nullptr; });
            continue;
        }
        wake.wait_for(lock, config.releaseAudioAfter / 4);
        if (driver && engine->ActiveVoices() == 0 && NowNs() - lastAudibleNs.load() >= releaseNs)
            driver.reset();
    }
}
