// The main window's costs (offscreen):
//   window_bench                    one paint of the whole client area; the timer tick that changes the chord
//   window_bench --drift-minutes=N  the stopwatch against the wall clock over N minutes of the real timer

#include "NoMidiOut.h"
#include "app/COstrelDlg.h"
#include "app/InputDevices.h"
#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void SelectAllRows(COstrelDlg& window)
{
    for (int list : {Ctl::ChordFlavors, Ctl::Strings, Ctl::Inversions, Ctl::Roots})
        qobject_cast<QListWidget*>(window.Control(list))->selectAll();
    auto* tones = qobject_cast<QListWidget*>(window.Control(Ctl::ChordTones));
    tones->clearSelection();
    tones->item(0)->setSelected(true);
}

// The whole client area once: picture, three texts, four dots, legend. A frame at 60 Hz allows 16 ms; we aim
// for 4 ms.
void BM_PaintClientArea(benchmark::State& state)
{
    DisplayState display;
    display.picture = QImage(QStringLiteral(":/fretboard.png"));
    display.chordTitle = QStringLiteral("Ebmin7b5");
    display.stringSetLabel = QStringLiteral("4th String (D)");
    display.outerToneText = QStringLiteral("3rd in Bass");
    const char* names[] = {"Gb", "Bbb", "Db", "Eb"};
    for (int i = 0; i < 4; ++i) {
        display.slots[static_cast<std::size_t>(i)].string = 2 + i;
        display.slots[static_cast<std::size_t>(i)].fret = 4 + i % 2;
        display.slots[static_cast<std::size_t>(i)].tone = i;
        std::snprintf(display.slots[static_cast<std::size_t>(i)].name.data(), 10, "%s", names[i]);
    }
    QImage target(828, 479, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        PaintDisplay(painter, target.size(), display);
    }
}
BENCHMARK(BM_PaintClientArea)->Unit(benchmark::kMillisecond);

// With one tone at 1 s / 1 s every seventh tick changes the chord: choice, voicing, texts, repaint request; with
// the argument 1, Keep Practice History ticked as well (the record handed to its writer's thread).
void BM_ChordChangingTick(benchmark::State& state)
{
    NoMidiOut midi;
    COstrelDlg window(midi, SystemInputDevices());
    window.show();
    SelectAllRows(window);
    if (state.range(0) == 1)
        window.MenuCommand(Cmd::KeepHistory)->setChecked(true);
    // A chord of seven ticks whatever the settings file holds: shown, one hint, the play, four to the change.
    for (int slider : {Ctl::ChangeChordEvery, Ctl::UpdateHintEvery})
        qobject_cast<TrackBar*>(window.Control(slider))->setValue(1);
    window.OnStart();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 6; ++i)
            window.OnTimer(999);
        const int before = window.ChordsPracticed();
        state.ResumeTiming();
        window.OnTimer(999);
        if (window.ChordsPracticed() != before + 1)
            state.SkipWithError("the measured tick did not change the chord");
    }
}
BENCHMARK(BM_ChordChangingTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Watches the stopwatch readout every 5 ms and notes when each second appears: the n-th second should appear n
// seconds after Start. The drift is how late the last one came, first against last.
int MeasureDrift(int minutes)
{
    NoMidiOut midi;
    COstrelDlg window(midi, SystemInputDevices());
    window.show();
    SelectAllRows(window);
    auto* readout = qobject_cast<QLabel*>(window.Control(Ctl::StopwatchReadout));
    QElapsedTimer wall;
    window.OnStart();
    wall.start();
    QString shown = readout->text();
    qint64 firstLate = -1;
    qint64 lastLate = 0;
    int seconds = 0;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (readout->text() == shown)
            return;
        shown = readout->text();
        ++seconds;
        lastLate = wall.elapsed() - seconds * 1000LL;
        if (firstLate < 0)
            firstLate = lastLate;
        if (seconds >= minutes * 60) {
            std::printf("stopwatch %s after %.3f s of wall clock: drift %lld ms over the run "
                        "(first second %lld ms late, last %lld ms late)\n",
                        qPrintable(shown), static_cast<double>(wall.elapsed()) / 1000.0, lastLate - firstLate,
                        firstLate, lastLate);
            QApplication::quit();
        }
    });
    poll.start(5);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The practice history the bench keeps is its own, not the user's.
    char data[] = "/tmp/ostrel-window-bench-XXXXXX";
    if (mkdtemp(data))
        setenv("XDG_DATA_HOME", data, 1);
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--drift-minutes=", 16) == 0)
            return MeasureDrift(std::atoi(argv[i] + 16));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
