#include "midi/FootSwitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PedalCase {
    const char* what;
    std::vector<unsigned char> message;
    bool down;
    PedalEvent event;
};

// The sustain pedal of any channel and any key are the switch; a half-pedal's stream and other controllers are not.
TEST(FootSwitchMessages, PressAndReleaseComeFromThePedalOrAnyKey)
{
    const PedalCase cases[] = {
        {"sustain down", {0xB0, 64, 127}, false, PedalEvent::Press},
        {"sustain down on channel 10", {0xB9, 64, 100}, false, PedalEvent::Press},
        {"sustain up", {0xB0, 64, 0}, true, PedalEvent::Release},
        {"a half-pedal's next value while down", {0xB0, 64, 90}, true, PedalEvent::None},
        {"a value under half while up", {0xB0, 64, 20}, false, PedalEvent::None},
        {"the modulation wheel", {0xB0, 1, 127}, false, PedalEvent::None},
        {"a key", {0x90, 60, 80}, false, PedalEvent::KeyPress},
        {"its note-off", {0x80, 60, 0}, true, PedalEvent::Release},
        {"a note-on at velocity 0", {0x90, 60, 0}, true, PedalEvent::Release},
        {"a program change", {0xC0, 5}, false, PedalEvent::None},
    };
    for (const PedalCase& c : cases)
        EXPECT_EQ(PedalEventOf(c.message.data(), c.message.size(), c.down), c.event) << c.what;
}

// A port is the same port under the client and port numbers of another plugging-in, and only then.
TEST(FootSwitchPorts, NumbersOfAnotherPluggingInAreTheSamePort)
{
    EXPECT_TRUE(SameMidiPort("Pedal Board:Pedal 20:0", "Pedal Board:Pedal 24:0"));
    EXPECT_TRUE(SameMidiPort("test-pedal:out", "test-pedal:out"));
    EXPECT_FALSE(SameMidiPort("Pedal Board:Pedal 20:0", "Pedal Board:Pedal 20:1 extra"));
    EXPECT_FALSE(SameMidiPort("Keys:Keys 20:0", "Pedal:Pedal 20:0"));
    EXPECT_FALSE(SameMidiPort("Pedal 2", "Pedal 3", false)) << "a name ending in a number is no port number";
    // Where RtMidi numbers the ports by their place in the list (Windows), the number goes with the place.
    EXPECT_TRUE(SameMidiPort("USB Pedal 1", "USB Pedal 0", true));
    EXPECT_FALSE(SameMidiPort("USB Pedal 1", "USB Keys 1", true));
    EXPECT_TRUE(SameMidiPort("Pedal Board:Pedal 20:0", "Pedal Board:Pedal 24:0", true));
}

} // namespace
