// The main window's practice record: with Run > Keep Practice History ticked, every chord of a run is written
// when it ends, with how its guess time went: found by ear or not, or the player's own grade (F7 knew it, F8
// missed it) when not listening. With Run > Focus on Weak Shapes ticked, the same results schedule the shapes.
// Run > Progress... shows what the record holds.

#include "app/COstrelDlg.h"

#include "app/CProgressDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "history/KeptProgress.h"
#include "history/PracticeFigures.h"
#include "practice/FocusShapes.h"
#include "theory/NoteName.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QShortcut>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString kGradeKeys = QStringLiteral("F7: Knew It   F8: Missed It");
constexpr int kReadAheadAfterMs = 1000;

QString HistoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ostrel/history.sqlite");
}

// What a chord's guess time says to the schedule; nothing when it went ungraded.
std::optional<int> QualityOf(const ChordRecord& record)
{
    if (record.result == ChordResult::Ungraded)
        return std::nullopt;
    return FocusDraw::Quality(PracticeFigures::Known(record.result), record.findMs, record.guessSeconds);
}

// A chord's result into the schedule; one left ungraded leaves it as it was.
void Schedule(FocusShapes& shapes, const ChordRecord& record)
{
    if (const std::optional<int> quality = QualityOf(record)) {
        shapes.Record({record.stringSet, PitchClassOfName(record.root), record.flavor, record.inversion},
                      static_cast<double>(record.shownAt) / 1000, *quality);
    }
}

} // namespace

// The schedule starts from the practice record, when there is one, and goes on from this run's results. A long
// record takes a while to read (a twentieth of a second for 100,000 chords): it is read on a thread, so start-up
// does not wait, and is waited for when the schedule is first wanted.
void COstrelDlg::OnFocusWeakShapes(bool on)
{
    session.SetShapePicker(nullptr);
    focusSeeding = {};
    focusShapes.reset();
    if (on) {
        focusSeeding = std::async(std::launch::async, [path = HistoryPath().toStdString()] {
            auto shapes = std::make_unique<FocusShapes>();
            std::string message;
            if (const auto history = HistoryDatabase::OpenToRead(path, message))
                history->ForEach([&shapes](const ChordRecord& record) { Schedule(*shapes, record); });
            return shapes;
        });
        session.SetShapePicker([this](const PracticeChoices& choices) {
            EndChordRecord(); // the chord before is over: its result counts for this draw
            const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000;
            return Focus().Next(choices, now, static_cast<double>(random.Next() % 1000000) / 1e6);
        });
    }
    if (session.Running() && !chordRecord)
        BeginChordRecord();
    UpdateGradeReadout();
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

bool COstrelDlg::FocusOn() const
{
    return focusShapes || focusSeeding.valid();
}

FocusShapes& COstrelDlg::Focus()
{
    if (focusSeeding.valid())
        focusShapes = focusSeeding.get();
    return *focusShapes;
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
    EndChordRecord();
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
    if (session.Running())
        BeginChordRecord(); // the rest of the chord on show still counts
    UpdateGradeReadout();
}

// Once per problem, in words: the run goes on as without the record.
void COstrelDlg::ShowHistoryProblem(const QString& line)
{
    std::fprintf(stderr, "ostrel: %s\n", line.toLocal8Bit().constData());
    ModalSeam::ShowMessage(this, QStringLiteral("Ostrel - Practice History"), line[0].toUpper() + line.mid(1) + '.');
}

void COstrelDlg::BeginChordRecord()
{
    if (!historyWriter && !FocusOn())
        return;
    ChordRecord record;
    record.shownAt = QDateTime::currentMSecsSinceEpoch();
    PitchClassName(session.Root(), session.UsesFlats(), record.root);
    record.flavor = session.Flavor();
    record.stringSet = session.StringSet();
    record.inversion = session.Inversion();
    record.guessSeconds = changeChordEvery->value();
    record.hintSeconds = updateHintEvery->value();
    chordRecord = record;
    sinceChordChange.start();
    UpdateGradeReadout();
}

void COstrelDlg::EndChordRecord()
{
    if (!chordRecord)
        return;
    // The schedule first: it waits for its reading of the record, which must not meet this chord there too.
    if (FocusOn())
        Schedule(Focus(), *chordRecord);
    if (historyWriter)
        historyWriter->Append(*chordRecord);
    chordRecord.reset();
}

void COstrelDlg::RecordFound()
{
    if (chordRecord) {
        chordRecord->result = ChordResult::Found;
        chordRecord->findMs = sinceChordChange.elapsed();
    }
}

void COstrelDlg::RecordGuessTimeOver()
{
    if (chordRecord && chordRecord->result == ChordResult::Ungraded && guessOver)
        chordRecord->result = ChordResult::NotFound;
}

void COstrelDlg::OnGrade(bool knew)
{
    if (!chordRecord || listenToGuitar)
        return;
    chordRecord->result = knew ? ChordResult::Knew : ChordResult::Missed;
    UpdateGradeReadout();
}

// Without listening, the grade keys and this chord's grade, where the count of finds would be.
void COstrelDlg::UpdateGradeReadout()
{
    const bool grading = (historyWriter || FocusOn()) && !listenToGuitar;
    gradeReadout->setVisible(grading);
    knewKey->setEnabled(grading);
    missedKey->setEnabled(grading);
    if (!grading)
        return;
    const ChordResult result = chordRecord ? chordRecord->result : ChordResult::Ungraded;
    gradeReadout->setText(result == ChordResult::Knew     ? QStringLiteral("Graded: knew it")
                          : result == ChordResult::Missed ? QStringLiteral("Graded: missed it")
                                                          : kGradeKeys);
}
