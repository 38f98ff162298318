// A foot switch's press to the run's reaction: a MIDI port of the bench's own on the JACK server sends the sustain
// pedal down, and the clock runs from the send to the window's run having moved on (started, then the next chord on
// each press): JACK's period, the switch's thread and the window's event loop. Needs a JACK server
// (bench/footswitch-bench starts a private one).
//   footswitch_bench [PRESSES]   (default 50)

#include "NoMidiOut.h"
#include "app/COstrelDlg.h"
#include "app/InputDevices.h"
#include "app/MainDialogTemplate.h"
#include "app/module/ModuleLoader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The order of the setup matters: the environment is set before Qt starts, the pedal's port exists
// before the inputs are listed, and the settings naming it are on disk before the window is built.
// Any step that fails ends the run with 1 and prints no figures.
int main(int argc, char** argv)
{
    const int presses = argc > 1 ? std::atoi(argv[1]) : 50;
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString config = QDir::tempPath() + "/ostrel-footswitch-bench";
    // Settings left by an earlier run would otherwise carry over into this one.
    QDir(config).removeRecursively();
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QApplication app(argc, argv);

    // Declared outside the try so that the port stays open until main returns.
    std::unique_ptr<RtMidiOut> pedal;
    try {
        pedal = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "bench-pedal");
        pedal->openVirtualPort("out");
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "no JACK server: %s\n", error.getMessage().c_str());
        return 1;
    }
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto sustain = [&pedal](unsigned char value) {
        // A control change on the first channel: controller 64 is the sustain pedal, 127 is down
        // and 0 is up.
        const std::vector<unsigned char> message{0xB0, 64, value};
        pedal->sendMessage(&message);
    };

    std::string port;
    for (const std::string& name : ListMidiInputsFromModule()) {
        // The listed name may hold more than the client's name, so a part is matched and the whole
        // name goes into the settings.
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
    COstrelDlg window(midi, SystemInputDevices());
    window.show();
    // Runs the window's events on this thread while it polls, without sleeping between looks, so a
    // reaction is seen soon after it happens. A condition that already holds returns at once, and
    // it is asked once more after the deadline.
    const auto waitFor = [&](auto done, int milliseconds) {
        const std::int64_t end = now() + std::int64_t{milliseconds} * 1000000;
        while (!done() && now() < end)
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
        // Both are read before the send: from idle, a press counts once the timeline leaves Idle;
        // in a run, once the chord count rises.
        const int before = window.ChordsPracticed();
        const bool wasRunning = window.Timeline().GetState() != PracticeTimeline::Idle;
        const std::int64_t sent = now();
        sustain(127);
        const bool reacted = waitFor(
            [&] {
                return wasRunning ? window.ChordsPracticed() > before
                                  : window.Timeline().GetState() != PracticeTimeline::Idle;
            },
            1000);
        const std::int64_t at = now();
        if (!reacted) {
            std::fprintf(stderr, "press %d: no reaction within a second\n", press);
            return 1;
        }
        reactions.push_back(static_cast<double>(at - sent) / 1e6);
        sustain(0);
        // The condition never holds, so this is a plain 150 ms pause that keeps events flowing,
        // outside the measured time.
        waitFor([] { return false; }, 150); // released; the next press comes a little later
    }
    std::sort(reactions.begin(), reactions.end());
    // The index is rounded down: with 50 presses, 0.9 * 49 = 44.1 takes index 44, the 45th
    // fastest.
    const auto at = [&](double share) { return reactions[static_cast<std::size_t>(share * (reactions.size() - 1))]; };
    std::printf("foot switch press to the run's reaction, %zu presses: median %.2f ms, 90th %.2f ms, max %.2f ms "
                "(goal < 50 ms)\n",
                reactions.size(), at(0.5), at(0.9), reactions.back());
    return 0;
}
