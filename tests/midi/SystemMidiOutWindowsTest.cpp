// The MIDI outputs on Windows: the system's own, numbered from 0 as the original program numbered them.

#include "midi/SystemMidiOut.h"

#include <gtest/gtest.h>

namespace {

struct Port final : MidiOutPort {
    bool Send(std::uint32_t) override { return true; }
};

// Names and Open share one numbering: port 0 opens, while port 1 is listed but refuses with a
// reason, so a busy port can be told from a number that isn't listed.
struct TwoPorts final : SystemPorts {
    std::vector<std::string> names{"Microsoft GS Wavetable Synth", "USB MIDI Interface 1"};
    const std::vector<std::string>& Names() const override { return names; }
    std::unique_ptr<MidiOutPort> Open(int port, std::string& reason) const override
    {
        if (port == 0)
            return std::make_unique<Port>();
        reason = "in use";
        return nullptr;
    }
};

std::unique_ptr<SystemPorts> ListTwo()
{
    return std::make_unique<TwoPorts>();
}

TEST(SystemMidiOutOnWindows, DeviceZeroIsTheSystemsFirstOutput)
{
    SystemMidiOut devices(SynthConfig{}, nullptr, ListTwo);
    // Two ports give a count of exactly 2, so no built-in synthesizer is listed ahead of them.
    EXPECT_EQ(devices.Count(), 2);
    EXPECT_EQ(devices.Name(0), "Microsoft GS Wavetable Synth");
    EXPECT_EQ(devices.Name(1), "USB MIDI Interface 1");
    EXPECT_EQ(devices.Name(2), std::nullopt);
    EXPECT_NE(devices.Open(0), nullptr);
    // If device numbers were shifted by one, device 1 would reach port 0 here and open.
    EXPECT_EQ(devices.Open(1), nullptr) << "a port that refuses is no device";
    EXPECT_EQ(devices.Open(5), nullptr);
}

} // namespace
