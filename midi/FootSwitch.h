#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A foot switch on a MIDI input port: a USB MIDI pedal or controller. Its sustain pedal (controller 64) or any of
// its keys is the switch; a key's press is told apart, so that the two can do different things.
enum class PedalEvent { None, Press, Release, KeyPress };

// What one MIDI message does to the switch, given whether it is down now. A sustain pedal is down from 64 up,
// and a half-pedal's stream of values presses only once; a note-on with velocity 0 is a note-off.
inline PedalEvent PedalEventOf(const unsigned char* message, std::size_t size, bool down)
{
    if (size < 3)
        return PedalEvent::None;
    const unsigned kind = message[0] & 0xF0u;
    bool pressed = false;
    const bool key = kind == 0x90;
    if (kind == 0xB0 && message[1] == 64)
        pressed = message[2] >= 64;
    else if (kind == 0x90)
        pressed = message[2] > 0;
    else if (kind == 0x80)
        pressed = false;
    else
        return PedalEvent::None;
    if (pressed == down)
        return PedalEvent::None;
    return !pressed ? PedalEvent::Release : key ? PedalEvent::KeyPress : PedalEvent::Press;
}

// On Windows, RtMidi ends each port's name with the port's place in the list ("USB Pedal 1"), which changes with what
// else is plugged in.
#ifdef _WIN32
inline constexpr bool kMidiPortNamesEndInTheirIndex = true;
#else
inline constexpr bool kMidiPortNamesEndInTheirIndex = false;
#endif

// Whether two names are of one port: ALSA ends a port's name with client and port numbers ("Pedal:Pedal 20:0"),
// which change from one plugging-in to the next; RtMidi on Windows with the port's index.
inline bool SameMidiPort(const std::string& a, const std::string& b,
                         bool endInTheirIndex = kMidiPortNamesEndInTheirIndex)
{
    const auto withoutNumbers = [endInTheirIndex](const std::string& name) {
        const std::size_t space = name.rfind(' ');
        if (space == std::string::npos)
            return name;
        const std::string tail = name.substr(space + 1);
        const std::size_t colon = tail.find(':');
        const auto digits = [](const std::string& text) {
            return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        };
        if (colon == std::string::npos)
            return endInTheirIndex && digits(tail) ? name.substr(0, space) : name;
        if (!digits(tail.substr(0, colon)) || !digits(tail.substr(colon + 1)))
            return name;
        return name.substr(0, space);
    };
    return a == b || withoutNumbers(a) == withoutNumbers(b);
}

class FootSwitch {
public:
    // Called on the MIDI library's thread.
    using OnPedal = std::function<void(PedalEvent)>;
    virtual ~FootSwitch() = default;
};

// The system's MIDI input ports now (the ALSA sequencer's, else JACK's); never fails, the list may be empty.
std::vector<std::string> ListMidiInputPorts();
// Opens the port of that name (its client and port numbers, which change between starts, aside); nullptr with
// the reason when it is not there or refuses.
std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal, std::string& reason);
