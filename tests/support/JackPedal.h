#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

// A sustain pedal on a JACK server: a client of the test's own with a MIDI output port "<name>:out" that sends
// controller 64 (down 127, up 0) on the next cycle after Press or Release. Remembers when the message went out.
class JackPedal {
public:
    explicit JackPedal(const std::string& name)
    {
        client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (!client)
            return;
        port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, &JackPedal::Process, this);
        jack_activate(client);
    }
    ~JackPedal()
    {
        if (client)
            jack_client_close(client);
    }
    JackPedal(const JackPedal&) = delete;
    JackPedal& operator=(const JackPedal&) = delete;

    bool Ready() const { return client && port; }
    void Press() { Send(127); }
    void Release() { Send(0); }
    // steady_clock nanoseconds of the cycle that sent the last message; 0 before it went out.
    std::int64_t SentAt() const { return sentAt; }

    static std::int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    void Send(int value)
    {
        sentAt = 0;
        pending = value;
    }
    static int Process(jack_nframes_t frames, void* data)
    {
        auto* self = static_cast<JackPedal*>(data);
        void* buffer = jack_port_get_buffer(self->port, frames);
        jack_midi_clear_buffer(buffer);
        const int value = self->pending.exchange(-1);
        if (value >= 0) {
            if (jack_midi_data_t* message = jack_midi_event_reserve(buffer, 0, 3)) {
                message[0] = 0xB0;
                message[1] = 64;
                message[2] = static_cast<jack_midi_data_t>(value);
                self->sentAt = Now();
            }
        }
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::atomic<int> pending{-1};
    std::atomic<std::int64_t> sentAt{0};
};
