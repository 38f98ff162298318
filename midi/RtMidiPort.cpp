#include "midi/RtMidiPort.h"

#include "audio/AudioLibraryLog.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <sstream>

#if __has_include(<jack/jack.h>)
#include <jack/jack.h>
#define OSTREL_HAVE_JACK 1
#endif

// Whether the JACK server that a port was opened on has gone away. RtMidi keeps its JACK client to itself, and
// once the server is dead and another client has failed to open (a listing of the ports does that), libjack's
// shared state is gone: touching the old client then crashes. So a client of its own listens for the shutdown.
class JackServerWatch {
public:
    JackServerWatch()
    {
#ifdef OSTREL_HAVE_JACK
        client = jack_client_open("Ostrel-watch", JackNoStartServer, nullptr);
        if (client)
            jack_on_shutdown(client, &JackServerWatch::OnShutdown, this);
#endif
    }
    ~JackServerWatch()
    {
#ifdef OSTREL_HAVE_JACK
        if (client)
            jack_client_close(client);
#endif
    }
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    bool ServerGone() const
    {
        return gone;
    }

private:
    static void OnShutdown(void* data)
    {
        static_cast<JackServerWatch*>(data)->gone = true;
    }

#ifdef OSTREL_HAVE_JACK
    jack_client_t* client = nullptr;
#endif
    std::atomic<bool> gone{false};
};

namespace {

constexpr const char* kClientName = "Ostrel";

void IgnoreError(RtMidiError::Type, const std::string&, void*)
{
}

// RtMidi prints to std::cerr and throws from its constructor when an API cannot start (no ALSA sequencer, say);
// afterwards its errors go to the callback. Its text is kept off the terminal.
std::unique_ptr<RtMidiOut> Connect(RtMidi::Api api, RtMidiErrorCallback onError, void* data)
{
    std::ostringstream swallowed;
    std::streambuf* const terminal = std::cerr.rdbuf(swallowed.rdbuf());
    std::unique_ptr<RtMidiOut> out;
    try {
        out = std::make_unique<RtMidiOut>(api, kClientName);
        out->setErrorCallback(onError, data);
    } catch (const RtMidiError&) {
        out.reset();
    }
    std::cerr.rdbuf(terminal);
    return out;
}

std::vector<std::string> PortNames(RtMidiOut& out)
{
    std::vector<std::string> names;
    const unsigned count = out.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        names.push_back(out.getPortName(i));
    return names;
}

} // namespace

RtMidiPort::Lister::Lister()
{
    RouteAudioLibraryLogs();
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    for (RtMidi::Api candidate : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK, RtMidi::MACOSX_CORE, RtMidi::WINDOWS_MM}) {
        if (std::find(compiled.begin(), compiled.end(), candidate) == compiled.end())
            continue;
        std::unique_ptr<RtMidiOut> out = Connect(candidate, IgnoreError, nullptr);
        if (!out)
            continue;
        std::vector<std::string> names = PortNames(*out);
        if (api == RtMidi::UNSPECIFIED || !names.empty()) {
            api = candidate;
            ports = std::move(names);
        }
        if (!ports.empty())
            break;
    }
    TakeAudioLibraryError();
}

std::unique_ptr<MidiOutPort> RtMidiPort::Lister::Open(int port, std::string& reason) const
{
    // RtMidi only warns about a port number it does not have, and then reports it open.
    if (port < 0 || port >= static_cast<int>(ports.size())) {
        reason = "no such MIDI port";
        return nullptr;
    }
    std::unique_ptr<RtMidiOut> out = Connect(api, IgnoreError, nullptr);
    if (!out || out->getPortCount() <= static_cast<unsigned>(port) ||
        out->getPortName(static_cast<unsigned>(port)) != ports[static_cast<std::size_t>(port)]) {
        reason = "the MIDI port " + ports[static_cast<std::size_t>(port)] + " is gone";
        return nullptr;
    }
    std::unique_ptr<RtMidiPort> opened(new RtMidiPort(std::move(out)));
    if (api == RtMidi::UNIX_JACK)
        opened->jackWatch = std::make_unique<JackServerWatch>();
    opened->out->setErrorCallback(&RtMidiPort::OnError, opened.get());
    opened->out->openPort(static_cast<unsigned>(port), kClientName);
    if (opened->failed || !opened->out->isPortOpen()) {
        reason = "the MIDI port " + ports[static_cast<std::size_t>(port)] + " refused the connection";
        return nullptr;
    }
    return opened;
}

RtMidiPort::RtMidiPort(std::unique_ptr<RtMidiOut> midiOut)
    : out(std::move(midiOut))
{
}

RtMidiPort::~RtMidiPort()
{
    if (jackWatch && jackWatch->ServerGone()) {
        // Clients of a dead server are never closed, only kept (still reachable) for the rest of the process.
        static auto* const orphans =
            new std::vector<std::pair<std::unique_ptr<RtMidiOut>, std::unique_ptr<JackServerWatch>>>;
        orphans->emplace_back(std::move(out), std::move(jackWatch));
        return;
    }
    out->closePort();
}

bool RtMidiPort::Send(std::uint32_t message)
{
    const unsigned char bytes[3] = {static_cast<unsigned char>(message), static_cast<unsigned char>(message >> 8),
                                    static_cast<unsigned char>(message >> 16)};
    // Program change and channel pressure carry one data byte, the other channel messages two.
    const int status = bytes[0] & 0xF0;
    const std::size_t size = (status == 0xC0 || status == 0xD0) ? 2 : 3;
    failed = false;
    out->sendMessage(bytes, size);
    return !failed;
}

void RtMidiPort::OnError(RtMidiError::Type type, const std::string&, void* data)
{
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        static_cast<RtMidiPort*>(data)->failed = true;
}

std::unique_ptr<SystemPorts> ListRtMidiPorts()
{
    return std::make_unique<RtMidiPort::Lister>();
}
