// The Progress window with a large practice record: how long it takes to open (from the menu item to the window
// painted with the figures) and how much memory it adds to the main window's: with the history kept, as the record
// is read ahead and topped up, and once with the whole record read at the opening.
//   progress_bench [--records=N] [--platform=offscreen|xcb] [--screenshot=FILE]
// The record (100,000 chords by default) is made in a folder of the bench's own: a player practising about 250
// chords a day, 72 shapes of varied difficulty, each found more often and sooner as the days go by.

#include "NoMidiOut.h"
#include "app/COstrelDlg.h"
#include "app/InputDevices.h"
#include "app/record/CProgressDlg.h"
#include "app/record/RecordFeature.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "history/HistoryDatabase.h"
#include "history/ProgressReport.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kDayMs = 86400000;

// The resident set of this process, in KiB.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The simulated player's record, written in one transaction: the program's own writer takes one per chord.
bool MakeRecord(const std::string& path, int records)
{
    HistoryDatabase::Problem problem{};
    std::string message;
    if (!HistoryDatabase::Open(path, problem, message)) { // the schema
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO chords (shown_at, root, flavor, string_set, inversion, guess_seconds, "
                       "hint_seconds, result, find_ms) VALUES (?, ?, ?, ?, ?, 5, 1, ?, ?)",
                       -1, &insert, nullptr);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const char* const roots[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    constexpr int kFlavors[] = {0, 1, 2, 5, 6, 10};
    std::vector<double> difficulty(72);
    for (double& d : difficulty)
        d = unit(random);
    const int perDay = 250;
    const int dayCount = std::max(1, records / perDay);
    const std::int64_t today =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() /
        kDayMs * kDayMs;
    for (int i = 0; i < records; ++i) {
        const int day = i / perDay, inDay = i % perDay;
        // Evenings, in runs of 50 chords with a break of 10 minutes between.
        const std::int64_t shownAt =
            today - (dayCount - 1 - day) * kDayMs - 5 * 3600000 + inDay * 9000LL + inDay / 50 * 600000LL;
        const int shape = static_cast<int>(random() % 72);
        const double progress = static_cast<double>(day + 1) / dayCount;
        const double known = 1 / (1 + std::exp(-(6 * progress - 1 - 4 * difficulty[static_cast<std::size_t>(shape)])));
        const bool found = unit(random) < known;
        sqlite3_bind_int64(insert, 1, shownAt);
        sqlite3_bind_text(insert, 2, roots[random() % 12], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, kFlavors[shape / 12]);
        sqlite3_bind_int(insert, 4, shape / 4 % 3);
        sqlite3_bind_int(insert, 5, shape % 4);
        sqlite3_bind_int(insert, 6, static_cast<int>(found ? ChordResult::Found : ChordResult::NotFound));
        if (found)
            sqlite3_bind_int64(insert, 7, static_cast<std::int64_t>(800 + 4000 * (1 - known) * unit(random)));
        else
            sqlite3_bind_null(insert, 7);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    int records = 100000;
    std::string platform = "offscreen", screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            records = std::atoi(argv[i] + 10);
        else if (std::strncmp(argv[i], "--platform=", 11) == 0)
            platform = argv[i] + 11;
        else if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            screenshot = argv[i] + 13;
    }
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    char data[] = "/tmp/ostrel-progress-bench-XXXXXX";
    char config[] = "/tmp/ostrel-progress-bench-config-XXXXXX";
    if (!mkdtemp(data) || !mkdtemp(config))
        return 1;
    setenv("XDG_DATA_HOME", data, 1);
    setenv("XDG_CONFIG_HOME", config, 1);
    const std::string folder = std::string(data) + "/ostrel";
    std::filesystem::create_directories(folder);
    if (!MakeRecord(folder + "/history.sqlite", records))
        return 1;

    // The part that grows with the record: reading it and gathering the figures.
    QElapsedTimer reading;
    reading.start();
    {
        std::string message;
        ProgressReport report([](std::int64_t ms) { return ms / kDayMs; });
        HistoryDatabase::OpenToRead(folder + "/history.sqlite", message)->ForEach([&report](const ChordRecord& r) {
            report.Add(r);
        });
        report.LastRun();
        ProgressReport::Weakest(report.Shapes(), 10);
        report.Days();
    }
    const double readMs = static_cast<double>(reading.nsecsElapsed()) / 1e6;

    QApplication app(argc, argv);
    // Without a MIDI device the window says so once: answered here, as nobody reads it.
    ModalSeam::AnswerDialogsWith([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    NoMidiOut midi;
    const auto wait = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    // From the menu item to the window painted with the figures.
    const auto open = [](COstrelDlg& window) {
        if (window.Find<RecordFeature>()->ProgressWindow())
            window.Find<RecordFeature>()->ProgressWindow()->close();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window.MenuCommand(Cmd::Progress)->trigger();
        CProgressDlg* progress = window.Find<RecordFeature>()->ProgressWindow();
        while (!progress->Shown() || !progress->windowHandle() || !progress->windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        progress->repaint();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    };

    COstrelDlg window(midi, SystemInputDevices());
    window.show();
    QApplication::processEvents();
    // With the history kept, the record is read ahead a second after start-up.
    const long beforeAhead = ResidentKiB();
    window.MenuCommand(Cmd::KeepHistory)->trigger();
    wait(1500);
    const long kept = ResidentKiB() - beforeAhead;
    // The first opening also loads Qt Charts' code and fonts; between the later ones a run of 50 chords is written.
    const long before = ResidentKiB();
    const double first = open(window);
    std::vector<double> later;
    long added = 0;
    std::string message;
    HistoryDatabase::Problem problem{};
    const auto history = HistoryDatabase::Open(folder + "/history.sqlite", problem, message);
    for (int i = 0; i < 10; ++i) {
        ChordRecord chord;
        chord.root = "C";
        chord.guessSeconds = 5;
        chord.result = ChordResult::Found;
        for (int j = 0; j < 50; ++j) {
            chord.shownAt = QDateTime::currentMSecsSinceEpoch();
            chord.findMs = 1000 + 40 * j;
            history->Append(chord, message);
        }
        later.push_back(open(window));
        added = std::max(added, ResidentKiB() - before);
    }
    if (!screenshot.empty())
        window.Find<RecordFeature>()->ProgressWindow()->grab().save(QString::fromStdString(screenshot));
    window.Find<RecordFeature>()->ProgressWindow()->close();
    // Opened before the reading ahead, or with the history not kept: the whole record is read at the opening.
    COstrelDlg another(midi, SystemInputDevices());
    const double whole = open(another);

    std::sort(later.begin(), later.end());
    std::printf("Progress window with %d records (%s): first open %.1f ms, then median %.1f ms, slowest %.1f ms "
                "(goal < 150); opened with the whole record to read %.1f ms, of which reading and gathering %.1f "
                "ms; memory above the main window's %.1f MiB at most (goal < 20), the record kept by the main "
                "window %.1f MiB\n",
                records, platform.c_str(), first, later[later.size() / 2], later.back(), whole, readMs,
                static_cast<double>(added) / 1024, static_cast<double>(kept) / 1024);
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(config);
    return 0;
}
