// The main window's practice record: with Run > Keep Practice History ticked, every chord of a run is written
// when it ends, with how its guess time went: found by ear or not, or the player's own grade (F7 knew it, F8
// missed it) when not listening.

#include "app/COstrelDlg.h"

#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "history/HistoryWriter.h"
#include "theory/NoteName.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QShortcut>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString kGradeKeys = QStringLiteral("F7: Knew It   F8: Missed It");

} // namespace

void COstrelDlg::OnKeepHistory(bool on)
{
    EndChordRecord();
    historyWriter.reset(); // what is waiting is written first
    if (on) {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/ostrel/history.sqlite");
        historyWriter = std::make_unique<HistoryWriter>(path.toStdString(), [this](const std::string& message) {
            const QString line = QString::fromStdString(message);
            QMetaObject::invokeMethod(
                this, [this, line] { ShowHistoryProblem(line); }, Qt::QueuedConnection);
        });
        if (session.Running())
            BeginChordRecord();
    }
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
    if (!historyWriter)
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
    if (historyWriter && chordRecord)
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
    const bool grading = historyWriter && !listenToGuitar;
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
