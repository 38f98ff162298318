#include "listen/GuitarListener.h"

#include <vector>

#include <algorithm>
#include <cmath>

GuitarListener::GuitarListener(std::function<void()> changed, std::string inputName)
    : onChange(std::move(changed))
    , source(std::move(inputName))
{
    analysis = std::thread(&GuitarListener::Analyse, this);
}

GuitarListener::~GuitarListener()
{
    givingUp = true; // a connection still being made gives up, whatever the server does
    if (connecting.joinable())
        connecting.join();
    std::unique_ptr<GuitarInput> closing;
    {
        const std::lock_guard lock(mutex);
        closing = std::move(input);
    }
    closing.reset(); // no capture from here on
    stopping = true;
    samplesWaiting = true;
    samplesWaiting.notify_one();
    analysis.join();
}

void GuitarListener::Connect()
{
    const std::lock_guard lock(mutex);
    if (availability == Availability::Unknown && !connectingNow) // once: a lost input reconnects from Listen
        StartConnecting();
}

void GuitarListener::StartConnecting()
{
    if (connecting.joinable())
        connecting.join(); // over: connectingNow was false
    connectingNow = true;
    connecting = std::thread([this] {
        std::string why;
        // A loss is told at once (the item reads "Input Lost" mid-chord); the next chord looks for the input again.
        // Only atomics here: the connection's thread holds its lock, which Listen takes under the mutex.
        std::unique_ptr<GuitarInput> opened = GuitarInput::Connect(
            [this](const float* samples, std::size_t count) { Capture(samples, count); }, source, why, &givingUp,
            [this] {
                if (givingUp)
                    return;
                availability = Availability::Lost;
                level = 0;
                if (onChange)
                    onChange();
            });
        if (givingUp)
            return; // nobody is told: the window is going
        {
            const std::lock_guard lock(mutex);
            connectingNow = false;
            reason = why;
            const bool again = availability == Availability::Lost;
            input = std::move(opened);
            // An input that was there once is waited for: the next chord tries again. So is one the player chose
            // that is not there yet (the interface plugged in after the start): not there is not gone for good.
            availability = input                      ? Availability::Available
                           : again || !source.empty() ? Availability::Lost
                                                      : Availability::Unavailable;
            // A chord asked for while connecting is listened for from now.
            if (input && listening)
                input->Open();
        }
        if (onChange)
            onChange();
    });
}

std::string GuitarListener::Reason() const
{
    const std::lock_guard lock(mutex);
    if (availability == Availability::Lost && (reason.empty() || input))
        return "the sound server or the audio input went away";
    return reason;
}

void GuitarListener::Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted, int away)
{
    std::unique_ptr<GuitarInput> gone; // let go once the lock is
    const std::lock_guard lock(mutex);
    pendingNotes = notes;
    pendingWanted = wanted;
    pendingTwelveAway = away;
    use = Use::Chord;
    generation = generation + 1;
    listening = true;
    if (input && input->Lost()) {
        // The server or the input went away since the last chord: a new connection, off this thread.
        gone = std::move(input);
        reason = "the sound server or the audio input went away";
        availability = Availability::Lost;
    }
    if (input)
        input->Open();
    else if (availability == Availability::Lost && !connectingNow)
        StartConnecting();
}

void GuitarListener::Stop()
{
    const std::lock_guard lock(mutex);
    listening = false;
    if (input)
        input->Close();
    level = 0;
}

void GuitarListener::Meter()
{
    const std::lock_guard lock(mutex);
    use = Use::Meter;
    listening = true;
    if (input)
        input->Open();
}

void GuitarListener::Tune()
{
    const std::lock_guard lock(mutex);
    use = Use::Tune;
    tuneGeneration = tuneGeneration + 1;
    {
        const std::lock_guard forget(resultMutex);
        tuning.reset();
    }
    listening = true;
    if (input)
        input->Open();
}

std::optional<Tuner::Reading> GuitarListener::Tuning() const
{
    const std::lock_guard lock(resultMutex);
    return tuning;
}

ChordListener::Hearing GuitarListener::Now() const
{
    const std::lock_guard lock(resultMutex);
    return resultGeneration == generation ? result : ChordListener::Hearing{};
}

void GuitarListener::Capture(const float* samples, std::size_t count)
{
    captured.Write(samples, count);
    samplesWaiting = true;
    samplesWaiting.notify_one();
}

void GuitarListener::Analyse()
{
    std::vector<float> block(4096);
    while (true) {
        samplesWaiting.wait(false);
        samplesWaiting = false;
        if (stopping)
            return;
        while (const std::size_t count = captured.Read(block.data(), block.size()))
            Consume(block.data(), count);
    }
}

void GuitarListener::Consume(const float* samples, std::size_t count)
{
    // The peak, held and falling by half every 100 ms or so: a meter's needle.
    float peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    const auto fall = static_cast<float>(std::pow(0.5, static_cast<double>(count) / (0.1 * GuitarInput::kSampleRate)));
    level = std::max(peak, level * fall);
    if (use == Use::Meter)
        return;
    if (use == Use::Tune) {
        if (tuneGeneration != tunedGeneration) {
            tuner.Reset();
            tunedGeneration = tuneGeneration;
        }
        tuner.Feed(samples, count);
        bool changed = false;
        {
            const std::lock_guard lock(resultMutex);
            changed = tuning != tuner.Now();
            tuning = tuner.Now();
        }
        if (changed && onChange)
            onChange();
        return;
    }
    const std::uint32_t current = generation;
    if (current != listenedGeneration) {
        const std::lock_guard lock(mutex);
        listener.Listen(pendingNotes, pendingWanted, pendingTwelveAway);
        listenedGeneration = generation;
    }
    listener.Feed(samples, count);
    const ChordListener::Hearing& heard = listener.Now();
    bool changed = false;
    {
        const std::lock_guard lock(resultMutex);
        changed = resultGeneration != listenedGeneration || !(result == heard);
        resultGeneration = listenedGeneration;
        result = heard;
    }
    if (changed && onChange)
        onChange();
}
