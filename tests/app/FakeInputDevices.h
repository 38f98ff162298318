#pragma once

#include "app/InputDevices.h"

#include <QCoreApplication>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Listening without a sound server: the test says what is heard and whether the input is there, and the window
// is told as the real listener tells it, from "another thread" through its callback.
class FakeGuitarListening final : public GuitarListening {
public:
    Availability availability = Availability::Available;
    std::string reason;
    std::function<void()> onChange;
    bool listening = false;
    int listens = 0;
    ChordListener::Notes notes{};
    int twelveAway = 0;
    ChordListener::Hearing hearing;

    void Connect() override {}
    Availability GetAvailability() const override { return availability; }
    std::string Reason() const override { return reason; }
    using GuitarListening::Listen;
    void Listen(const ChordListener::Notes& chord, const ChordListener::Flags&, int away) override
    {
        notes = chord;
        twelveAway = away;
        listening = true;
        ++listens;
        hearing = {};
    }
    void Stop() override { listening = false; }
    void Meter() override {}
    void Tune() override {}
    std::optional<Tuner::Reading> Tuning() const override { return std::nullopt; }
    float Level() const override { return 0.5F; }
    ChordListener::Hearing Now() const override { return hearing; }

    // What the listener has heard now, after this much sound since the chord change; the window hears of it.
    void Hears(ChordListener::Hearing now)
    {
        hearing = now;
        Tell();
    }
    void Tell()
    {
        onChange();
        QCoreApplication::sendPostedEvents();
    }
};

class FakeInputDevices;

// A foot switch the test presses.
class FakeFootSwitch final : public FootSwitch {
public:
    FakeFootSwitch(FootSwitch::OnPedal pedal, FakeInputDevices& devices)
        : onPedal(std::move(pedal))
        , owner(devices)
    {
    }
    ~FakeFootSwitch() override;
    FootSwitch::OnPedal onPedal;
    FakeInputDevices& owner;
};

// The foot switch's calls come from the window's watching thread: the fake's state is guarded.
class FakeInputDevices final : public InputDevices {
public:
    FakeGuitarListening* listener = nullptr; // the last one made, while the window has it

    std::unique_ptr<GuitarListening> NewGuitarListening(std::function<void()> onChange, const std::string&,
                                                        std::string&) override
    {
        auto made = std::make_unique<FakeGuitarListening>();
        made->onChange = std::move(onChange);
        listener = made.get();
        return made;
    }
    std::vector<std::string> MidiInputs() override
    {
        std::unique_lock lock(mutex);
        answering.wait(lock, [this] { return !hung; }); // as a stopped JACK server keeps a new client waiting
        return ports;
    }
    // The MIDI server stops answering, and goes on.
    void Hang()
    {
        const std::lock_guard lock(mutex);
        hung = true;
    }
    void GoOn()
    {
        {
            const std::lock_guard lock(mutex);
            hung = false;
        }
        answering.notify_all();
    }
    std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal,
                                               std::string& reason) override
    {
        const std::lock_guard lock(mutex);
        if (std::none_of(ports.begin(), ports.end(), [&](const std::string& p) { return SameMidiPort(p, port); })) {
            reason = "no MIDI input port is named " + port;
            return nullptr;
        }
        auto made = std::make_unique<FakeFootSwitch>(std::move(onPedal), *this);
        footSwitch = made.get();
        return made;
    }

    // The MIDI inputs there now: a pedal plugged in or pulled out.
    void SetPorts(std::vector<std::string> now)
    {
        const std::lock_guard lock(mutex);
        ports = std::move(now);
    }
    bool SwitchOpen()
    {
        const std::lock_guard lock(mutex);
        return footSwitch != nullptr;
    }
    // The sustain pedal down or up; key: a key pressed instead.
    void Press(bool down, bool key = false)
    {
        FootSwitch::OnPedal pedal;
        {
            const std::lock_guard lock(mutex);
            if (footSwitch)
                pedal = footSwitch->onPedal;
        }
        if (pedal)
            pedal(!down ? PedalEvent::Release : key ? PedalEvent::KeyPress : PedalEvent::Press);
        QCoreApplication::sendPostedEvents();
    }
    void Closed(const FakeFootSwitch* which)
    {
        const std::lock_guard lock(mutex);
        if (footSwitch == which)
            footSwitch = nullptr;
    }

private:
    std::mutex mutex;
    std::condition_variable answering;
    bool hung = false;
    std::vector<std::string> ports;
    FakeFootSwitch* footSwitch = nullptr; // the one open now
};

inline FakeFootSwitch::~FakeFootSwitch()
{
    owner.Closed(this);
}
