// The main window's side of a practice run: the run's choices read from the controls, the run's events mapped to
// the controls and the repaint, and the painting of what is on show.

#include "app/COstrelDlg.h"

#include "app/DisplayPainter.h"
#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

// A list that a settings file or the player left without a selected row gets row 0, visibly, as a click would
// leave it, before the run reads it.
PracticeChoices COstrelDlg::ReadChoices()
{
    for (QListWidget* list : {stringsList, rootsList, chordFlavorsList, inversionsList, chordTonesList})
        KeepSelected(list);
    PracticeChoices choices;
    choices.strings = SelectedRows(stringsList);
    choices.roots = SelectedRows(rootsList);
    choices.flavors = SelectedRows(chordFlavorsList);
    choices.inversions = SelectedRows(inversionsList);
    for (int tone = 0; tone < 4 && tone < chordTonesList->count(); ++tone)
        choices.tones[static_cast<std::size_t>(tone)] = chordTonesList->item(tone)->isSelected();
    choices.flatPercent = pickFlatKeys->value();
    choices.reverseHints = reverseHintsBox->isChecked();
    choices.chordSeconds = changeChordEvery->value();
    choices.hintSeconds = updateHintEvery->value();
    return choices;
}

void COstrelDlg::OnStart()
{
    std::string refused;
    if (!coach->Start(refused))
        ModalSeam::ShowMessage(this, QStringLiteral("Ostrel - Progressions"), QString::fromStdString(refused));
}

void COstrelDlg::OnStop()
{
    coach->Stop();
}

void COstrelDlg::StopRun(bool withdrawChord)
{
    coach->Stop(withdrawChord);
}

void COstrelDlg::OnClear()
{
    coach->Clear();
}

void COstrelDlg::OnTimer(int timerId)
{
    if (timerId != 999)
        return;
    coach->Second();
    counterReadout->setText(QString::number(coach->Session().ChordsPracticed()));
    stopwatchReadout->setText(QString::fromStdString(coach->Session().Watch().Text()));
    player.Tick();
}

void COstrelDlg::OnRunEvent(RunEvent event)
{
    if (event == RunEvent::Started || event == RunEvent::Stopped)
        UpdateControlStates();
    counterReadout->setText(QString::number(coach->Session().ChordsPracticed()));
    // The chord stays on show when the run stops; one coming again is shown as it comes.
    if (event != RunEvent::Stopped && event != RunEvent::ChordAgain)
        Repaint();
}

int COstrelDlg::SecondLeftMs() const
{
    return timer999.isActive() ? timer999.remainingTime() : -1;
}

// In time the two intervals count beats.
void COstrelDlg::ChoicesChanged()
{
    ShowReadout(changeChordEvery);
    ShowReadout(updateHintEvery);
}

// Decoded when first painted, and only at the density the screen has: decoding both cost start-up 16 ms.
const QImage& COstrelDlg::FretboardPicture(qreal devicePixelRatio)
{
    const bool dense = devicePixelRatio > 1.5;
    QImage& picture = dense ? fretboardPicture2x : fretboardPicture;
    if (picture.isNull()) {
        picture = QImage(dense ? QStringLiteral(":/fretboard@2x.png") : QStringLiteral(":/fretboard.png"));
        picture.setDevicePixelRatio(dense ? 2 : 1);
    }
    return picture;
}

DisplayState COstrelDlg::ReadDisplay(double devicePixelRatio, bool view)
{
    DisplayState state;
    state.picture = FretboardPicture(devicePixelRatio);
    state.slots = coach->Session().Hints();
    state.heard = coach->HeardSlots();
    state.misplayed = coach->MisplayedSlots();
    state.missing = coach->MissingSlots();
    state.chordTitle = QString::fromStdString(coach->Session().ChordTitle());
    state.stringSetLabel = QString::fromStdString(coach->StringSetLabel());
    state.outerToneText = QString::fromStdString(coach->OuterToneText());
    state.legendFamily = coach->Session().LegendFamily();
    state.found = coach->Listening() && coach->Outcome().Found();
    state.text = clientArea->palette().color(QPalette::WindowText);
    state.progressionPlace = QString::fromStdString(coach->PlaceWords());
    for (const std::unique_ptr<Feature>& feature : features)
        feature->AddToDisplay(state, view);
    return state;
}

void COstrelDlg::OnPaint(QPainter& painter)
{
    PaintDisplay(painter, clientArea->size(), ReadDisplay(painter.device()->devicePixelRatioF(), false));
}

// Asks for the client area to be painted again, and tells screen readers what it now shows.
void COstrelDlg::Repaint()
{
    const std::string& title = coach->Session().ChordTitle();
    clientArea->setAccessibleName(title.empty() ? QStringLiteral("Fretboard") : QString::fromStdString(title));
    clientArea->setAccessibleDescription(QString::fromStdString(coach->Description()));
    clientArea->update();
    for (const std::unique_ptr<Feature>& feature : features)
        feature->Painted(true);
}

void COstrelDlg::Redraw()
{
    clientArea->update();
    for (const std::unique_ptr<Feature>& feature : features)
        feature->Painted(false);
}
