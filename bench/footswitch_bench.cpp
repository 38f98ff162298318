// A foot switch's press to the run's reaction: a JACK client of the bench's own sends the sustain pedal down, and
// the clock runs from the JACK cycle that sends it to the window's run having moved on (started, then the next
// chord on each press). Needs a JACK server (bench/footswitch-bench starts a private one).
//   footswitch_bench [PRESSES]   (default 50)

#include "app/COstrelDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/module/ModuleLoader.h"
#include "midi/MidiOutDevices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class NoMidiOut final : public MidiOutDevices {
public:
    int Count() override { return 0; }
    std::optional<std::string> Name(int) override { return std::nullopt; }
    std::unique_ptr<MidiOutPort> Open(int) override { return nullptr; }
};

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Pedal {
    jack_port_t* port = nullptr;
    std::atomic<int> pending{-1}; // the controller value to send next cycle
    std::atomic<std::int64_t> sentAt{0};
};

int Process(jack_nframes_t frames, void* data)
{
    auto* pedal = static_cast<Pedal*>(data);
    void* buffer = jack_port_get_buffer(pedal->port, frames);
    jack_midi_clear_buffer(buffer);
    const int value = pedal->pending.exchange(-1);
    if (value >= 0) {
        if (jack_midi_data_t* message = jack_midi_event_reserve(buffer, 0, 3)) {
            message[0] = 0xB0;
            message[1] = 64;
            message[2] = static_cast<jack_midi_data_t>(value);
            pedal->sentAt = Now();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int presses = argc > 1 ? std::atoi(argv[1]) : 50;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString config = QDir::tempPath() + "/ostrel-footswitch-bench";
    QDir(config).removeRecursively();
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QApplication app(argc, argv);

    Pedal pedal;
    jack_client_t* client = jack_client_open("bench-pedal", JackNoStartServer, nullptr);
    if (!client) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    pedal.port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, &pedal);
    jack_activate(client);

    std::string port;
    for (const std::string& name : ListMidiInputsFromModule()) {
        if (name.find("bench-pedal") != std::string::npos)
            port = name;
    }
    if (port.empty()) {
        std::fprintf(stderr, "the bench's pedal port is not listed\n");
        return 1;
    }
    QFile settings(config + "/tesk.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write(QByteArray("[tesk]\nuseMidi=0\nfootSwitch=") + QByteArray::fromStdString(port) + "\n");
    settings.close();

    NoMidiOut midi;
    COstrelDlg window(midi);
    window.show();
    const auto waitFor = [&](auto done, int milliseconds) {
        const std::int64_t end = Now() + std::int64_t{milliseconds} * 1000000;
        while (!done() && Now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return done();
    };
    if (!waitFor([&] { return window.MenuCommand(Cmd::FootSwitch)->text().contains("bench-pedal"); }, 5000)) {
        std::fprintf(stderr, "the foot switch did not open: %s\n",
                     window.MenuCommand(Cmd::FootSwitch)->toolTip().toStdString().c_str());
        return 1;
    }

    std::vector<double> reactions;
    for (int press = 0; press < presses; ++press) {
        const int before = window.ChordsPracticed();
        const bool wasRunning = window.Timeline().GetState() != PracticeTimeline::Idle;
        pedal.sentAt = 0;
        pedal.pending = 127;
        const bool reacted = waitFor(
            [&] {
                return wasRunning ? window.ChordsPracticed() > before
                                  : window.Timeline().GetState() != PracticeTimeline::Idle;
            },
            1000);
        const std::int64_t at = Now();
        if (!reacted || pedal.sentAt == 0) {
            std::fprintf(stderr, "press %d: no reaction within a second\n", press);
            return 1;
        }
        reactions.push_back(static_cast<double>(at - pedal.sentAt) / 1e6);
        pedal.pending = 0;
        waitFor([] { return false; }, 150); // released; the next press comes a little later
    }
    jack_client_close(client);
    std::sort(reactions.begin(), reactions.end());
    const auto at = [&](double share) { return reactions[static_cast<std::size_t>(share * (reactions.size() - 1))]; };
    std::printf("foot switch press to the run's reaction, %zu presses: median %.2f ms, 90th %.2f ms, max %.2f ms "
                "(goal < 50 ms)\n",
                reactions.size(), at(0.5), at(0.9), reactions.back());
    return 0;
}
