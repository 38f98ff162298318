// Options > Keep Practice History through the real window: off by default and then nothing is written; on, every
// chord of a run is one record, graded with F7 and F8 when not listening; a damaged file is moved aside with one
// message and the run goes on.

#include "WindowFixture.h"

#include "app/record/CProgressDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "history/HistoryDatabase.h"

#include <sqlite3.h>

#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

// Practice runs go through the real window here, and what they leave behind is checked: the
// history file, the settings, the choice of the next chord, the progress window and the CSV
// export. Chords advance by ticks, while writing and reading the record finish later, so tests
// wait for a condition or destroy the window before they look. Tests that need a past write
// records straight to the file, and do so before the command that reads it. One narrow selection
// of shapes keeps the expected records and percentages exact.
class PracticeHistory : public WindowTest {
protected:
    void SetUp() override
    {
        // The folder goes before the base class sets up the window, so neither the window nor a
        // check can meet records of an earlier test.
        std::filesystem::remove_all(std::filesystem::path(HistoryPath()).parent_path());
        WindowTest::SetUp();
    }
    // Records as an earlier Ostrel wrote them.
    static void Write(const std::vector<ChordRecord>& records)
    {
        HistoryDatabase::Problem problem{};
        std::string message;
        // SetUp removed the folder, so it has to be made again before the database can be opened.
        std::filesystem::create_directories(std::filesystem::path(HistoryPath()).parent_path());
        const auto history = HistoryDatabase::Open(HistoryPath(), problem, message);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on and
        // fails at its own checks.
        ASSERT_NE(history, nullptr) << message;
        for (const ChordRecord& record : records)
            ASSERT_TRUE(history->Append(record, message)) << message;
    }
    QAction* Item() const { return window->MenuCommand(Cmd::KeepHistory); }
    QLabel* GradeReadout() const
    {
        // Looked up by accessible name among all descendants of the client area; the result is
        // null if no label bears it, and callers use it unchecked.
        for (QLabel* label : window->ClientArea()->findChildren<QLabel*>()) {
            if (label->accessibleName() == QStringLiteral("Grade"))
                return label;
        }
        return nullptr;
    }
    // One shape, so the records can be checked: Cmaj7 drop 2 from the A string, root position, sharps.
    void OneShape()
    {
        SelectOnly(Ctl::Roots, {0});
        SelectOnly(Ctl::ChordFlavors, {0});
        SelectOnly(Ctl::Strings, {1});
        SelectOnly(Ctl::Inversions, {0});
        // The same 2 is expected back as guessSeconds in the records.
        Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(2);
    }
    // Ticks until the next chord is on show.
    void NextChord()
    {
        const int practised = window->ChordsPracticed();
        // The limit of 40 ticks keeps a run that has stopped advancing from hanging the test.
        // Reaching it reports nothing here; the caller's checks have to notice.
        for (int i = 0; i < 40 && window->ChordsPracticed() == practised; ++i)
            Tick();
    }
};

// A record of a million chords, ten thousand distinct changes among them, read ahead for Progress and for the focus
// schedule a second after the start: the window's going stops both readings and does not wait for them.
TEST_F(PracticeHistory, TheExitDoesNotWaitForALargeRecordToBeRead)
{
    Write({});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(HistoryPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                           "INSERT INTO chords (shown_at, root, flavor, string_set, inversion, guess_seconds, "
                           "hint_seconds, result, find_ms, prev_root, prev_flavor, prev_inversion) "
                           "SELECT 1765900000000 + i * 9000, 'C', i % 18, i % 3, i % 4, 5, 1, 1 + i % 4, 1500, "
                           "'D', (i / 10) % 18, (i / 180) % 4 FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    WriteSettingsFile("[tesk]\nkeepHistory=1\nfocusWeakShapes=1\n");
    Restart();
    QTest::qWait(1300); // the reading ahead is under way
    QElapsedTimer clock;
    clock.start();
    window.reset();
    EXPECT_LT(clock.elapsed(), 250) << "the exit waited for the record to be read";
}

TEST_F(PracticeHistory, OffByDefaultNothingIsWritten)
{
    EXPECT_FALSE(Item()->isChecked());
    OneShape();
    window->OnStart();
    NextChord();
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    // Not even an empty file may appear while the history is off.
    EXPECT_FALSE(std::filesystem::exists(HistoryPath()));
    // The untouched default leaves no key in the settings, not a keepHistory=0.
    EXPECT_FALSE(ReadSettingsFile().contains("keepHistory"));
}

TEST_F(PracticeHistory, EachChordIsARecordGradedWithTheKeys)
{
    Item()->trigger();
    OneShape();
    ASSERT_TRUE(GradeReadout()->isVisible()) << "the keys are shown while not listening";
    EXPECT_EQ(GradeReadout()->text(), "F7: Knew It   F8: Missed It");
    window->OnStart();
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(GradeReadout()->text(), "Graded: knew it");
    NextChord();
    EXPECT_EQ(GradeReadout()->text(), "F7: Knew It   F8: Missed It") << "a new chord, not graded yet";
    QTest::keyClick(window.get(), Qt::Key_F8);
    NextChord();
    window->OnStop(); // the third chord, ungraded
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("keepHistory=1"));
    window.reset(); // all written

    const std::vector<ChordRecord> records = HistoryRecords();
    ASSERT_EQ(records.size(), 3u);
    const ChordResult results[] = {ChordResult::Knew, ChordResult::Missed, ChordResult::Ungraded};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].result, results[i]) << i;
        EXPECT_EQ(records[i].root, "C");
        EXPECT_EQ(records[i].flavor, 0);
        EXPECT_EQ(records[i].stringSet, 1);
        EXPECT_EQ(records[i].inversion, 0);
        EXPECT_EQ(records[i].guessSeconds, 2);
        if (records[i].result == ChordResult::Knew) {
            EXPECT_GE(records[i].findMs, 0) << "the moment F7 was pressed";
        } else {
            EXPECT_EQ(records[i].findMs, -1);
        }
        EXPECT_GT(records[i].shownAt, 1700000000000);
    }
    EXPECT_LE(records[0].shownAt, records[1].shownAt);
}

TEST_F(PracticeHistory, ADamagedFileIsMovedAsideWithOneMessageAndTheRunGoesOn)
{
    std::filesystem::create_directories(std::filesystem::path(HistoryPath()).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // history is switched on.
    std::ofstream(HistoryPath()) << "not a database";
    Item()->trigger();
    OneShape();
    window->OnStart();
    // The damage is reported some time after the start, so the event loop runs until the message
    // comes, for 3 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shownDialogs.empty(); }, 3000));
    ASSERT_EQ(shownDialogs.size(), 1u);
    EXPECT_EQ(shownDialogs[0], "Ostrel - Practice History");
    NextChord();
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    window.reset();
    // One chord ended by NextChord and one by OnStop: the chord on show while the file was being
    // replaced is not lost.
    EXPECT_EQ(HistoryRecords().size(), 2u) << "the new file keeps the run";
    int aside = 0;
    // A find result of 0 means the name begins with this prefix, and each such file adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HistoryPath()).parent_path()))
        aside += entry.path().filename().string().find("history.sqlite.damaged-") == 0;
    EXPECT_EQ(aside, 1);
}

// Options > Focus on Weak Shapes: the draw stays within the selections, tries every shape, and brings back the one
// missed before those known; off, it is the session's own.
TEST_F(PracticeHistory, FocusOnWeakShapesBringsBackTheMissedShapeFirst)
{
    EXPECT_FALSE(window->MenuCommand(Cmd::FocusWeakShapes)->isChecked()) << "off by default";
    window->MenuCommand(Cmd::FocusWeakShapes)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Run().Focus().Shapes() != nullptr; }, 3000));
    SelectOnly(Ctl::Roots, {0, 5});
    SelectOnly(Ctl::ChordFlavors, {0});
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0, 3});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(2);
    EXPECT_TRUE(GradeReadout()->isVisible()) << "the grade keys feed the schedule";
    const auto shapeOnShow = [this] {
        return std::tuple(window->Voicer().NoteAt(0).string, window->ChordTitle(), window->Voicer().NoteAt(0).tone);
    };
    window->OnStart();
    std::vector<decltype(shapeOnShow())> shapes;
    for (int chord = 0; chord < 4; ++chord) {
        shapes.push_back(shapeOnShow());
        EXPECT_TRUE(window->ChordTitle() == "Cmaj7" || window->ChordTitle() == "Fmaj7") << window->ChordTitle();
        EXPECT_EQ(window->Voicer().NoteAt(0).string, 1) << "the A string's sets only";
        QTest::keyClick(window.get(), chord == 0 ? Qt::Key_F8 : Qt::Key_F7);
        NextChord();
    }
    std::vector<decltype(shapeOnShow())> distinct = shapes;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 4) << "each shape tried once";
    EXPECT_EQ(shapeOnShow(), shapes[0]) << "the missed shape comes back before the known ones";
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("focusWeakShapes=1"));
    EXPECT_FALSE(std::filesystem::exists(HistoryPath())) << "the schedule keeps no file of its own";
}

// The schedule starts from the record, read beside the window: a shape missed in earlier runs comes first.
TEST_F(PracticeHistory, FocusOnWeakShapesStartsFromTheRecord)
{
    std::vector<ChordRecord> records(6);
    const qint64 yesterday = QDateTime::currentMSecsSinceEpoch() - 86400000;
    for (std::size_t i = 0; i < records.size(); ++i) {
        ChordRecord& record = records[i]; // Cmaj7 from the A string: missed in root position, known in 3rd inversion
        record.shownAt = yesterday + static_cast<qint64>(i) * 10000;
        record.root = "C";
        record.stringSet = 1;
        record.inversion = i % 2 == 0 ? 0 : 3;
        record.guessSeconds = 5;
        record.hintSeconds = 1;
        record.result = i % 2 == 0 ? ChordResult::Missed : ChordResult::Knew;
    }
    Write(records);
    window->MenuCommand(Cmd::FocusWeakShapes)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Run().Focus().Shapes() != nullptr; }, 3000));
    SelectOnly(Ctl::Roots, {0});
    SelectOnly(Ctl::ChordFlavors, {0});
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0, 3});
    // The shape missed comes first; never the same chord twice in a row, so the other comes next; an ungraded chord
    // leaves the schedule as it was, so the missed one comes again after it.
    for (int run = 0; run < 4; ++run) {
        window->OnStart();
        EXPECT_EQ(window->ChordTitle(), "Cmaj7");
        EXPECT_EQ(window->Voicer().NoteAt(0).tone, run % 2 == 0 ? 0 : 3)
            << "run " << run << ": the root in the bass is the shape missed";
        window->OnStop();
    }
}

// Run > Progress... (F9) through the window: a run's records in the grid, the last run and the notes on thin
// data; a record of six days gets its trend, and Export CSV... writes every record.
TEST_F(PracticeHistory, ProgressShowsWhatTheRunsRecorded)
{
    QTest::keyClick(window.get(), Qt::Key_F9);
    ASSERT_NE(window->Find<RecordFeature>()->ProgressWindow(), nullptr);
    EXPECT_EQ(window->Find<RecordFeature>()->ProgressWindow()->Summary()->text(), "Reading the practice record...");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Find<RecordFeature>()->ProgressWindow()->Shown(); }, 3000));
    EXPECT_TRUE(window->Find<RecordFeature>()->ProgressWindow()->Summary()->text().startsWith("The practice record is empty."));
    EXPECT_EQ(window->Find<RecordFeature>()->ProgressWindow()->TrendNote()->text(), "No practice yet: the trend shows from 5 days on.");
    window->Find<RecordFeature>()->ProgressWindow()->close();
    // Closed at once, while it reads: the window goes, and the reading's call to show the record with it.
    window->MenuCommand(Cmd::Progress)->trigger();
    const QPointer<CProgressDlg> closing = window->Find<RecordFeature>()->ProgressWindow();
    closing->close();
    ASSERT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, 3000));
    window->activateWindow(); // as the desktop does when a window closes: the grade keys are the main window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    Item()->trigger();
    OneShape();
    window->OnStart();
    QTest::keyClick(window.get(), Qt::Key_F7);
    NextChord();
    QTest::keyClick(window.get(), Qt::Key_F8);
    NextChord();
    window->OnStop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return HistoryRecords().size() == 3; }, 3000));

    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->Summary()->text().startsWith("3 chords in the record, on 1 day since"))
        << progress->Summary()->text().toStdString();
    // Cmaj7 from the A string in root position: the flavor's row, the A string's first column.
    QTableWidgetItem* cell = progress->ShapeGrid()->item(0, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "50 %");
    EXPECT_EQ(cell->data(Qt::AccessibleTextRole).toString().toStdString(),
              "maj7, 5th String (A), Root in Bass: 3 chords, known 1 of 2 (50 %), median time to find 0.0 s; too few "
              "graded to say");
    EXPECT_EQ(cell->toolTip(), cell->data(Qt::AccessibleTextRole).toString());
    int cells = 0;
    for (int row = 0; row < progress->ShapeGrid()->rowCount(); ++row) {
        for (int column = 0; column < progress->ShapeGrid()->columnCount(); ++column)
            cells += progress->ShapeGrid()->item(row, column) != nullptr;
    }
    EXPECT_EQ(cells, 1) << "only the shape practised";
    const QString lastRun = progress->LastRun()->text();
    EXPECT_TRUE(lastRun.contains(": 3 chords, known 1 of 2 (50 %), median time to find 0.0 s."))
        << "the time of the knew it pressed: " << lastRun.toStdString();
    EXPECT_TRUE(lastRun.contains("Cmaj7 (5th String (A), Root in Bass): missed")) << lastRun.toStdString();
    EXPECT_EQ(progress->Weakest()->topLevelItem(0)->text(0), "No shape has 3 graded chords yet.");
    EXPECT_FALSE(progress->Trend()->isVisible()) << "no trend through one day";
    EXPECT_EQ(progress->TrendNote()->text(), "1 day of practice so far: the trend shows from 5 days on.");
}

// A set beyond the original three is recorded by its number and shows in Progress once the record holds it: its
// columns appear, the others beyond the three stay hidden, and its name says the voicing.
TEST_F(PracticeHistory, ProgressShowsASetBeyondTheThreeOnceRecorded)
{
    window->MenuCommand(Cmd::AllStringSets)->trigger();
    Item()->trigger();
    OneShape();
    SelectOnly(Ctl::Strings, {4});
    window->OnStart();
    QTest::keyClick(window.get(), Qt::Key_F7);
    window->OnStop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return HistoryRecords().size() == 1; }, 3000));
    EXPECT_EQ(HistoryRecords()[0].stringSet, 4);

    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    QTableWidget* grid = progress->ShapeGrid();
    ASSERT_EQ(grid->columnCount(), 28);
    for (const int column : {0, 11})
        EXPECT_FALSE(grid->isColumnHidden(column)) << column;
    for (const int column : {12, 15, 20, 27})
        EXPECT_TRUE(grid->isColumnHidden(column)) << column;
    for (const int column : {16, 19})
        EXPECT_FALSE(grid->isColumnHidden(column)) << column;
    QTableWidgetItem* cell = grid->item(0, 16);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->toolTip().startsWith("maj7, 5th String (A) Drop-3, Root in Bass: 1 chord"))
        << cell->toolTip().toStdString();
    progress->close();
}

// A file that is not a practice history is named in one line and left as it is: only keeping the record moves
// a damaged file aside.
TEST_F(PracticeHistory, ProgressSaysWhenTheRecordCannotBeRead)
{
    std::filesystem::create_directories(std::filesystem::path(HistoryPath()).parent_path());
    std::ofstream(HistoryPath()) << "not a database";
    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    EXPECT_EQ(progress->Summary()->text().toStdString(), "The practice record cannot be read: " + HistoryPath() +
                                                             " is not a practice history: file is not a database.");
    std::ifstream file(HistoryPath());
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "not a database");
    EXPECT_TRUE(shownDialogs.empty()) << "the window itself says it";
}

TEST_F(PracticeHistory, ProgressDrawsTheTrendOfSixDaysAndExportsEveryRecord)
{
    std::vector<ChordRecord> records;
    const std::int64_t start = QDateTime(QDate(2026, 12, 1), QTime(19, 0)).toMSecsSinceEpoch();
    for (int day = 0; day < 6; ++day) {
        for (int chord = 0; chord < 3; ++chord) {
            ChordRecord& r = records.emplace_back();
            r.shownAt = start + day * 86400000LL + chord * 9000;
            r.root = chord == 0 ? "F#" : "Bb";
            r.flavor = 2;
            r.stringSet = 2;
            r.inversion = 1;
            r.guessSeconds = 5;
            r.hintSeconds = 1;
            r.result = chord < day % 3 + 1 ? ChordResult::Found : ChordResult::NotFound;
            r.findMs = r.result == ChordResult::Found ? 1000 + 100 * day : -1;
        }
    }
    Write(records);
    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    EXPECT_TRUE(progress->Trend()->isVisible());
    const QStringList days = progress->Trend()->accessibleDescription().split('\n');
    ASSERT_EQ(days.size(), 6);
    EXPECT_EQ(days[0], "1 Dec: 3 chords, known 1 of 3 (33 %), median time to find 1.0 s");
    EXPECT_EQ(days[5], "6 Dec: 3 chords, known 3 of 3 (100 %), median time to find 1.5 s");
    EXPECT_EQ(progress->Weakest()->topLevelItem(0)->text(0), "min7, 4th String (D), 3rd in Bass");
    EXPECT_EQ(progress->Weakest()->topLevelItem(0)->text(1), "12 of 18");
    // By root: Bb found half the time, F# every time.
    ASSERT_EQ(progress->Roots()->topLevelItemCount(), 2);
    EXPECT_EQ(progress->Roots()->topLevelItem(0)->text(0), "A#/Bb");
    EXPECT_EQ(progress->Roots()->topLevelItem(0)->text(1), "6 of 12");
    EXPECT_EQ(progress->Roots()->topLevelItem(1)->text(0), "F#/Gb");
    EXPECT_EQ(progress->Roots()->topLevelItem(1)->text(1), "6 of 6");

    const QString file = QDir::temp().filePath("ostrel-export-test.csv");
    QFile::remove(file);
    QString said;
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        shownDialogs.push_back(dialog.windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(file);
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            said = box->text();
        return QDialog::Accepted;
    });
    for (QPushButton* button : progress->findChildren<QPushButton*>()) {
        if (button->text() == "&Export CSV...")
            button->click();
    }
    // Written off the window's thread, and said once written.
    ASSERT_TRUE(QTest::qWaitFor([&said] { return !said.isEmpty(); }, 5000));
    EXPECT_EQ(said, "18 records were exported to " + file + ".");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n");
    ASSERT_EQ(lines.size(), 1 + 18 + 1) << "a header, a line per record, and the last line's end";
    EXPECT_EQ(lines[0].toStdString(), "shown_at,root,flavor,string_set,inversion,guess_seconds,hint_seconds,result,"
                                      "find_ms,prev_root,prev_flavor,prev_inversion,bass_string,bass_tone");
    EXPECT_EQ(lines[1].toStdString(), "2026-12-01T19:00:00,F#,min7,2,1,5,1,found,1000,,,,4th String (D),3rd in Bass");
    EXPECT_EQ(lines[2].toStdString(), "2026-12-01T19:00:09,Bb,min7,2,1,5,1,not found,,,,,4th String (D),3rd in Bass");
    csv.remove();

    shownDialogs.clear();
    EXPECT_FALSE(progress->ExportCsv("/nonexistent-folder/history.csv"));
    EXPECT_EQ(shownDialogs, std::vector<QString>{"Ostrel - Export Practice History"}) << "said, not silent";
}

} // namespace
