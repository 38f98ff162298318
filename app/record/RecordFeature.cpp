#include "app/record/RecordFeature.h"

#include "app/DialogTemplate.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/features/FeatureMenus.h"
#include "app/features/SettingsTable.h"
#include "app/record/CProgressDlg.h"
#include "coach/Coach.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "history/KeptProgress.h"
#include "practice/FocusShapes.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kReadAheadAfterMs = 1000;
// A chord of this session that ended while the record was read for the schedule was shown within this long.
constexpr std::int64_t kRecentMs = 3600 * 1000;

// One definition of where the record lives, the command-line view's too.
QString HistoryPath()
{
    return QString::fromStdString(DefaultHistoryPath());
}

} // namespace

RecordFeature::RecordFeature(FeatureHost& featureHost)
    : host(featureHost)
{
    grade = new QLabel(host.ClientArea());
    grade->setGeometry(DialogUnitsToPixels(115, 110, 85, 8));
    grade->setAccessibleName(QStringLiteral("Grade"));
    grade->hide();
    host.Run().SetRecorder([this](const ChordRecord& record) {
        if (writer)
            writer->Append(record);
    });
}

RecordFeature::~RecordFeature() = default;

void RecordFeature::AddMenuItems(FeatureMenus& menus)
{
    knewKey = menus.Add(MenuPlace::RunNow, QStringLiteral("I &Knew It"), Cmd::KnewIt);
    knewKey->setShortcut(QKeySequence(Qt::Key_F7));
    missedKey = menus.Add(MenuPlace::RunNow, QStringLiteral("I &Missed It"), Cmd::MissedIt);
    missedKey->setShortcut(QKeySequence(Qt::Key_F8));
    knewKey->setEnabled(false);
    missedKey->setEnabled(false);
    connect(knewKey, &QAction::triggered, this, [this] { host.Run().Grade(true); });
    connect(missedKey, &QAction::triggered, this, [this] { host.Run().Grade(false); });
    QAction* progress = menus.Add(MenuPlace::RunBeside, QStringLiteral("P&rogress..."), Cmd::Progress);
    progress->setShortcut(QKeySequence(Qt::Key_F9));
    connect(progress, &QAction::triggered, this, &RecordFeature::OnProgress);
    keepItem = menus.Add(MenuPlace::Record, QStringLiteral("Keep Practice &History"), Cmd::KeepHistory, true);
    connect(keepItem, &QAction::toggled, this, &RecordFeature::OnKeepHistory);
    focusItem = menus.Add(MenuPlace::Record, QStringLiteral("F&ocus on Weak Shapes"), Cmd::FocusWeakShapes, true);
    connect(focusItem, &QAction::toggled, this, &RecordFeature::OnFocus);
}

void RecordFeature::AddSettingRows(SettingsTable& table)
{
    table.AddItem(Setting::KeepHistory, keepItem);
    table.AddItem(Setting::FocusWeakShapes, focusItem);
}

void RecordFeature::Painted(bool)
{
    ShowGrade();
}

void RecordFeature::Loaded()
{
    if (keepItem->isChecked())
        OnKeepHistory(true);
    if (focusItem->isChecked())
        OnFocus(true);
}

// The schedule starts from the practice record, when there is one, and goes on from this run's results. A long
// record takes a while to read (a twentieth of a second for 100,000 chords): it is read on a thread, and until it
// is in, chords are drawn as without the item and their results wait for it. The window never waits for it.
void RecordFeature::OnFocus(bool on)
{
    host.Run().SetFocus(on);
    // A reading still under way serves again: it reads the same file.
    if (on && !focusReading) {
        focusReading = true;
        const std::int64_t recentFrom = QDateTime::currentMSecsSinceEpoch() - kRecentMs;
        // Stopped by the window's going (the jthread's own stop), at the next record: the exit never waits.
        focusReader = std::jthread([this, recentFrom, path = HistoryPath().toStdString()](std::stop_token stop) {
            FocusShapes shapes;
            std::vector<std::int64_t> recent;
            std::string message;
            if (const auto history = HistoryDatabase::OpenToRead(path, message)) {
                history->ForEach(
                    [&](const ChordRecord& record) {
                        shapes.Replay(record);
                        if (record.shownAt >= recentFrom)
                            recent.push_back(record.shownAt);
                    },
                    0, stop);
            }
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, shapes = std::move(shapes), recent = std::move(recent)]() mutable {
                    focusReading = false;
                    host.Run().FocusRead(std::make_unique<FocusShapes>(std::move(shapes)), std::move(recent));
                },
                Qt::QueuedConnection);
        });
    }
    host.Redraw();
}

// A window beside the main one, showing the record as it is when opened.
void RecordFeature::OnProgress()
{
    if (progressWindow)
        progressWindow->close();
    progressWindow = new CProgressDlg(KeptRecord(), host.DialogParent());
    progressWindow->setAttribute(Qt::WA_DeleteOnClose);
    progressWindow->show();
    progressWindow->raise();
    progressWindow->activateWindow();
}

const std::shared_ptr<KeptProgress>& RecordFeature::KeptRecord()
{
    if (!keptProgress)
        keptProgress = CProgressDlg::KeepRecord(HistoryPath());
    return keptProgress;
}

CProgressDlg* RecordFeature::ProgressWindow() const
{
    return progressWindow;
}

void RecordFeature::OnKeepHistory(bool on)
{
    writer.reset(); // what is waiting is written first
    if (on) {
        writer = std::make_unique<HistoryWriter>(HistoryPath().toStdString(), [this](const std::string& message) {
            const QString line = QString::fromStdString(message);
            QMetaObject::invokeMethod(
                this, [this, line] { ShowProblem(line); }, Qt::QueuedConnection);
        });
        // The record is read ahead for Progress, once start-up has had its cores.
        QTimer::singleShot(kReadAheadAfterMs, this, [this] {
            if (writer)
                KeptRecord()->ReadAhead();
        });
    }
    host.Run().SetKeepingRecord(on);
    host.Redraw();
}

// Once per problem, in words: the run goes on as without the record.
void RecordFeature::ShowProblem(const QString& line)
{
    std::fprintf(stderr, "ostrel: %s\n", line.toLocal8Bit().constData());
    ModalSeam::ShowMessage(host.DialogParent(), QStringLiteral("Ostrel - Practice History"),
                           line[0].toUpper() + line.mid(1) + '.');
}

void RecordFeature::ShowGrade()
{
    const bool grading = host.Run().Grading();
    knewKey->setEnabled(grading);
    missedKey->setEnabled(grading);
    const RunReadouts readouts = host.Run().Readouts();
    grade->setVisible(readouts.showsGrade);
    if (!readouts.showsGrade)
        return;
    grade->setText(QString::fromStdString(readouts.grade));
    grade->setAccessibleDescription(grade->text());
}
