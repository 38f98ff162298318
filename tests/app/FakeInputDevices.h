#pragma once

#include "app/InputDevices.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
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
    ChordListener::Hearing hearing;

    void Connect() override {}
    Availability GetAvailability() const override { return availability; }
    std::string Reason() const override { return reason; }
    void Listen(const ChordListener::Notes& chord, const ChordListener::Flags&) override
    {
        notes = chord;
        listening = true;
        ++listens;
        hearing = {};
    }
    void Stop() override { listening = false; }
    void Meter() override {}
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

// A foot switch the test presses.
class FakeFootSwitch final : public FootSwitch {
public:
    explicit FakeFootSwitch(FootSwitch::OnPedal pedal)
        : onPedal(std::move(pedal))
    {
    }
    FootSwitch::OnPedal onPedal;
};

class FakeInputDevices final : public InputDevices {
public:
    FakeGuitarListening* listener = nullptr; // the last one made, while the window has it
    std::vector<std::string> ports;          // the MIDI inputs there now
    FakeFootSwitch* footSwitch = nullptr;    // the last one opened

    std::unique_ptr<GuitarListening> NewGuitarListening(std::function<void()> onChange, const std::string&,
                                                        std::string&) override
    {
        auto made = std::make_unique<FakeGuitarListening>();
        made->onChange = std::move(onChange);
        listener = made.get();
        return made;
    }
    std::vector<std::string> MidiInputs() override { return ports; }
    std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal,
                                               std::string& reason) override
    {
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) {
            reason = "no MIDI input port is named " + port;
            return nullptr;
        }
        auto made = std::make_unique<FakeFootSwitch>(std::move(onPedal));
        footSwitch = made.get();
        return made;
    }
    void Press(bool down)
    {
        footSwitch->onPedal(down ? PedalEvent::Press : PedalEvent::Release);
        QCoreApplication::sendPostedEvents();
    }
};
