// The main window's practice record: with Options > Keep Practice History ticked, every chord of a run is written
// when it ends, with how its guess time went: found by ear or not, or the player's own grade (F7 knew it, F8
// missed it) when not listening. With Options > Focus on Weak Shapes ticked, the same results schedule the shapes.
// Run > Progress... shows what the record holds.

#include "app/COstrelDlg.h"
#include "app/PracticeView.h"

#include "app/CProgressDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "history/KeptProgress.h"
#include "practice/FocusShapes.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QShortcut>

#include <algorithm>
#include <cstdio>

namespace {

const QString kGradeKeys = QStringLiteral("F7: Knew It   F8: Missed It");
constexpr int kReadAheadAfterMs = 1000;
// A chord of this session that ended while the record was read for the schedule was shown within this long.
constexpr std::int64_t kRecentMs = 3600 * 1000;

// One definition of where the record lives, the command-line view's too.
QString HistoryPath()
{
    return QString::fromStdString(DefaultHistoryPath());
}

} // namespace

// The schedule starts from the practice record, when there is one, and goes on from this run's results. A long
// record takes a while to read (a twentieth of a second for 100,000 chords): it is read on a thread, and until it
// is in, chords are drawn as without the item and their results wait for it. The window never waits for it.
void COstrelDlg::OnFocusWeakShapes(bool on)
{
    if (on)
        focus.TurnOn();
    else
        focus.TurnOff();
    session.SetShapePicker(nullptr);
    if (on) {
        session.SetShapePicker([this](const PracticeChoices& choices) -> std::optional<ShapeChoice> {
            if (!focus.Shapes())
                return std::nullopt;
            const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000;
            return focus.Shapes()->Next(choices, now, static_cast<double>(random.Next() % 1000000) / 1e6);
        });
        // A reading still under way serves again: it reads the same file.
        if (!focusReading) {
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
                        OnFocusRead(std::make_unique<FocusShapes>(std::move(shapes)), std::move(recent));
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    UpdateGradeReadout();
}

void COstrelDlg::OnFocusRead(std::unique_ptr<FocusShapes> shapes, std::vector<std::int64_t> recentlyShown)
{
    focusReading = false;
    focus.Read(std::move(shapes), std::move(recentlyShown));
}

void COstrelDlg::OnChordEnded(const ChordRecord& record)
{
    // Focus on Weak Shapes in a progression: a change missed is played again at once, before the progression goes on.
    if (focus.On() && progressionChoice.follow && FocusSchedule::DrillsAgain(record))
        progressionRun.RepeatChange();
    focus.ChordEnded(record);
    if (historyWriter)
        historyWriter->Append(record);
}

// A window beside the main one, showing the record as it is when opened.
void COstrelDlg::OnProgress()
{
    if (progressWindow)
        progressWindow->close();
    progressWindow = new CProgressDlg(KeptRecord(), this);
    progressWindow->setAttribute(Qt::WA_DeleteOnClose);
    progressWindow->show();
    progressWindow->raise();
    progressWindow->activateWindow();
}

const std::shared_ptr<KeptProgress>& COstrelDlg::KeptRecord()
{
    if (!keptProgress)
        keptProgress = CProgressDlg::KeepRecord(HistoryPath());
    return keptProgress;
}

CProgressDlg* COstrelDlg::ProgressWindow() const
{
    return progressWindow;
}

void COstrelDlg::OnKeepHistory(bool on)
{
    historyWriter.reset(); // what is waiting is written first
    if (on) {
        historyWriter =
            std::make_unique<HistoryWriter>(HistoryPath().toStdString(), [this](const std::string& message) {
                const QString line = QString::fromStdString(message);
                QMetaObject::invokeMethod(
                    this, [this, line] { ShowHistoryProblem(line); }, Qt::QueuedConnection);
            });
        // The record is read ahead for Progress, once start-up has had its cores.
        QTimer::singleShot(kReadAheadAfterMs, this, [this] {
            if (historyWriter)
                KeptRecord()->ReadAhead();
        });
    }
    UpdateGradeReadout();
}

// Once per problem, in words: the run goes on as without the record.
void COstrelDlg::ShowHistoryProblem(const QString& line)
{
    std::fprintf(stderr, "ostrel: %s\n", line.toLocal8Bit().constData());
    ModalSeam::ShowMessage(this, QStringLiteral("Ostrel - Practice History"), line[0].toUpper() + line.mid(1) + '.');
}

void COstrelDlg::OnGrade(bool knew)
{
    session.Outcome().Grade(knew);
    UpdateGradeReadout();
    Repaint();
}

bool COstrelDlg::Overruled() const
{
    return Listening() && session.Outcome().OnShow() && session.Outcome().Graded();
}

// Listening, a grade overrules the ear for the chord on show, and shows where the count of finds was.
bool COstrelDlg::ShowsGrade() const
{
    return (historyWriter || focus.On()) && (!Listening() || Overruled());
}

// Without listening, the grade keys and this chord's grade, where the count of finds would be.
void COstrelDlg::KnewIt()
{
    if (knewKey->isEnabled())
        OnGrade(true);
}

void COstrelDlg::UpdateGradeReadout()
{
    if (practiceView)
        practiceView->update();
    const bool grading = ShowsGrade();
    gradeReadout->setVisible(grading);
    foundReadout->setVisible(Listening() && !grading);
    knewKey->setEnabled(historyWriter || focus.On());
    missedKey->setEnabled(historyWriter || focus.On());
    if (!grading)
        return;
    const ChordResult result = session.Outcome().OnShow() ? session.Outcome().Result() : ChordResult::Ungraded;
    const std::string graded = GradeWords(result);
    gradeReadout->setText(graded.empty() ? kGradeKeys : QString::fromStdString(graded));
    gradeReadout->setAccessibleDescription(gradeReadout->text());
}
