/*
 * Finds MIDI input ports through RtMidi and turns one port's messages into pedal events. Listing
 * and opening share the same search, which yields a connected client along with its port names;
 * listing keeps only the names. Opening picks a name, opens that port on the same client and hands
 * the client to an object whose callback passes pedal events to the handler on RtMidi's thread.
 */
#include "audio/AudioLibraryLog.h"
#include "midi/FootSwitch.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

// RtMidi prints to std::cerr and throws from its constructor when an API cannot start: kept off the terminal.
std::unique_ptr<RtMidiIn> Connect(RtMidi::Api api)
{
    std::ostringstream swallowed;
    // The whole process shares this buffer pointer, so it has to be put back before swallowed goes
    // out of scope, also when the constructor throws.
    std::streambuf* const terminal = std::cerr.rdbuf(swallowed.rdbuf());
    std::unique_ptr<RtMidiIn> in;
    try {
        in = std::make_unique<RtMidiIn>(api, "Ostrel foot switch");
        // From here on RtMidi reports errors to this empty callback instead of printing or
        // throwing them.
        in->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
    } catch (const RtMidiError&) {
        in.reset();
    }
    std::cerr.rdbuf(terminal);
    return in;
}

// The first API with input ports, and their names.
std::unique_ptr<RtMidiIn> ConnectWithPorts(std::vector<std::string>& names)
{
    RouteAudioLibraryLogs();
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK, RtMidi::MACOSX_CORE, RtMidi::WINDOWS_MM}) {
        if (std::find(compiled.begin(), compiled.end(), api) == compiled.end())
            continue;
        std::unique_ptr<RtMidiIn> in = Connect(api);
        if (!in)
            continue;
        names.clear();
        for (unsigned i = 0; i < in->getPortCount(); ++i)
            names.push_back(in->getPortName(i));
        if (!names.empty()) {
            TakeAudioLibraryError();
            return in;
        }
    }
    TakeAudioLibraryError();
    return nullptr;
}

class RtMidiFootSwitch final : public FootSwitch {
public:
    RtMidiFootSwitch(std::unique_ptr<RtMidiIn> port, OnPedal pedal)
        : in(std::move(port))
        , onPedal(std::move(pedal))
    {
        in->ignoreTypes(true, true, true); // no SysEx, timing or active sensing
        in->setCallback(&RtMidiFootSwitch::OnMessage, this);
    }
    ~RtMidiFootSwitch() override
    {
        // Stopped here because members are destroyed in reverse order: onPedal would go before in,
        // while messages could still arrive.
        in->cancelCallback();
        in->closePort();
    }

private:
    static void OnMessage(double, std::vector<unsigned char>* message, void* data)
    {
        auto* self = static_cast<RtMidiFootSwitch*>(data);
        const PedalEvent event = PedalEventOf(message->data(), message->size(), self->down);
        if (event == PedalEvent::None)
            return;
        // Kept for judging the next message, and updated even when there is no handler.
        self->down = event != PedalEvent::Release;
        if (self->onPedal)
            self->onPedal(event);
    }

    std::unique_ptr<RtMidiIn> in;
    OnPedal onPedal;
    bool down = false; // on RtMidi's thread only
};

} // namespace

std::vector<std::string> ListMidiInputPorts()
{
    std::vector<std::string> names;
    ConnectWithPorts(names);
    return names;
}

std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal, std::string& reason)
{
    std::vector<std::string> names;
    std::unique_ptr<RtMidiIn> in = ConnectWithPorts(names);
    auto found = std::find(names.begin(), names.end(), port);
    // The looser comparison runs only when no name matches exactly, so it cannot win over an exact
    // match later in the list.
    if (found == names.end()) {
        found =
            std::find_if(names.begin(), names.end(), [&](const std::string& name) { return SameMidiPort(name, port); });
    }
    if (!in || found == names.end()) {
        reason = "the MIDI input " + port + " is not there";
        return nullptr;
    }
    try {
        // The position in names is RtMidi's port number: the third name opens port 2.
        in->openPort(static_cast<unsigned>(found - names.begin()), "Foot switch");
    } catch (const RtMidiError& error) {
        reason = "the MIDI input " + port + " refused: " + error.getMessage();
        return nullptr;
    }
    // With the error callback set, a failed openPort can return normally, so the port's state is
    // checked too.
    if (!in->isPortOpen()) {
        reason = "the MIDI input " + port + " refused the connection";
        return nullptr;
    }
    return std::make_unique<RtMidiFootSwitch>(std::move(in), std::move(onPedal));
}
