#pragma once

#include "midi/MidiOutDevices.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A stand-in for the system's MIDI outputs that records every message with the device it went to.
class RecordingMidiOut final : public MidiOutDevices {
public:
    struct Message {
        int device;
        std::uint32_t bytes;
        bool operator==(const Message&) const = default;
    };

    int deviceCount = 3;
    std::set<int> refusing;     // devices whose open fails
    std::set<int> failingLater; // devices that open, then fail in the background on FailInBackground()
    std::vector<Message> sent;
    std::vector<int> opened;
    int openPorts = 0;

    int Count() override { return deviceCount; }
    std::optional<std::string> Name(int device) override { return "Recorder " + std::to_string(device); }

    std::unique_ptr<MidiOutPort> Open(int device) override
    {
        if (device < 0 || device >= deviceCount || refusing.count(device))
            return nullptr;
        opened.push_back(device);
        return std::make_unique<Port>(*this, device);
    }

    // The open ports of failingLater fail, each telling its owner from a thread of its own, as a device that
    // finishes opening in the background does.
    void FailInBackground()
    {
        for (Port* port : live) {
            if (failingLater.count(port->device) && !port->failed) {
                port->failed = true;
                if (port->onFailure)
                    std::thread(port->onFailure).join();
            }
        }
    }

    static std::uint32_t NoteOn(int note, int velocity) { return 0x90u | note << 8 | velocity << 16; }
    static std::uint32_t NoteOff(int note) { return NoteOn(note, 0); }
    static std::uint32_t Program(int program) { return 0xC0u | program << 8; }

private:
    class Port final : public MidiOutPort {
    public:
        Port(RecordingMidiOut& recorder, int number)
            : owner(recorder)
            , device(number)
        {
            ++owner.openPorts;
            owner.live.insert(this);
        }
        ~Port() override
        {
            --owner.openPorts;
            owner.live.erase(this);
        }
        bool Send(std::uint32_t message) override
        {
            if (failed)
                return false;
            owner.sent.push_back({device, message});
            return true;
        }
        void WhenFailed(std::function<void()> handler) override { onFailure = std::move(handler); }
        bool Failed() const override { return failed; }

        RecordingMidiOut& owner;
        int device;
        bool failed = false;
        std::function<void()> onFailure;
    };

    std::set<Port*> live;
};
