// The main window's side of a practice run: the session's choices read from the controls, and what each tick
// of the session says mapped to the player, the listening and the repaint.

#include "app/COstrelDlg.h"
#include "app/ModalSeam.h"

#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/PracticeView.h"
#include "app/TrackBar.h"
#include "display/ToneWords.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::uint8_t kAccentClick = 76; // General MIDI's Hi Wood Block
constexpr std::uint8_t kClick = 77;       // and its Low Wood Block

} // namespace

std::string COstrelDlg::StringSetLabel() const
{
    return session.StringSet() < 0 ? std::string() : StringSetText(session.StringSet());
}

std::string COstrelDlg::OuterToneText() const
{
    if (session.FirstHintTone() < 0)
        return {};
    return FirstHintText(session.FirstHintTone(), session.LegendFamily(), session.ReverseHints());
}

// A list that a settings file or the player left without a selected row gets row 0, visibly, as a click would
// leave it, before the session reads it.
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
    choices.region = progressionChoice.progression.region;
    choices.beatsPerChord = InTime() ? progressionChoice.beatsPerChord : 0;
    choices.twelveFretsAlike = progressionChoice.follow || progressionChoice.progression.region != FretRegion{};
    return choices;
}

void COstrelDlg::OnStart()
{
    // The lists may have changed since the progression was chosen: led again on them, or refused before the run.
    std::string refused;
    if (!PrepareProgression(refused)) {
        ModalSeam::ShowMessage(this, QStringLiteral("Ostrel - Progressions"), QString::fromStdString(refused));
        return;
    }
    session.Start();
    if (InTime())
        StartBeats();
    UpdateGradeReadout();
    UpdateControlStates();
    StartListening();
    StartCountdown();
    Repaint();
}

void COstrelDlg::OnStop()
{
    StopRun(false);
}

void COstrelDlg::StopRun(bool withdrawChord)
{
    beatClock.Stop();
    beatGrid.Stop();
    StopListening();
    session.Stop(withdrawChord);
    UpdateControlStates();
    player.SilenceAll();
    player.EndClicks();
}

// The first hint comes with a step of the run: a tick of the one-second timer (the first whenever the timer next
// fires), or in time a beat.
void COstrelDlg::StartCountdown()
{
    if (!MenuCommand(Cmd::GuessCountdown)->isChecked() || !session.InGuessTime()) {
        countdown.End();
        countdownTimer.stop();
        return;
    }
    const int toNextStep =
        GuessCountdown::ToNextStep(InTime(), beatGrid.CountingIn(), BeatMs(),
                                   timer999.isActive() ? std::optional<int>(timer999.remainingTime()) : std::nullopt);
    countdown.Begin(SteadyMs(), toNextStep, InTime() ? BeatMs() : 1000, session.TicksLeftToGuess());
    countdownTimer.start(50);
}

double COstrelDlg::GuessLeft() const
{
    if (!MenuCommand(Cmd::GuessCountdown)->isChecked() || !session.InGuessTime())
        return -1;
    return countdown.ShareLeft(SteadyMs());
}

void COstrelDlg::ShowCountdown()
{
    if (GuessLeft() < 0)
        countdownTimer.stop();
    ClientArea()->update();
    if (practiceView)
        practiceView->update();
}

// In time, a chord asked for between beats comes on the next beat, so that the changes, and the click's accent on
// each chord's first beat, stay on the grid.
void COstrelDlg::OnAgain()
{
    if (!session.Running() || !beatGrid.Ask(BeatGrid::Does::Again, false))
        BringAgain();
}

void COstrelDlg::AskNextChord(bool byPedal)
{
    if (session.Running() && !beatGrid.Ask(BeatGrid::Does::NextChord, byPedal))
        BringNextChord(byPedal);
}

void COstrelDlg::BringAgain()
{
    announcements.Forget(); // said again, as it comes again
    ShowTick(session.Again());
}

void COstrelDlg::BringNextChord(bool byPedal)
{
    ShowTick(session.NextChordNow());
    pressBroughtChord = byPedal;
}

void COstrelDlg::OnClear()
{
    session.Clear();
}

void COstrelDlg::OnTimer(int timerId)
{
    if (timerId != 999)
        return;
    // In time, the beats step the run; the stopwatch and the notes' lengths keep to seconds.
    if (beatClock.Running())
        session.TickWatch();
    else
        ShowTick(session.Tick());
    stopwatchReadout->setText(QString::fromStdString(session.Watch().Text()));
    player.Tick();
}

// A bar of four counted in, then a step of the run on every beat; the click on the clock's own thread, so that a busy
// window never moves it.
void COstrelDlg::StartBeats()
{
    const bool click = progressionChoice.click && useMidiBox->isChecked();
    beatGrid.Start(progressionChoice.beatsPerChord);
    const int loud = progressionChoice.clickVolume;
    beatClock.Start(progressionChoice.bpm, [this, click, loud](std::int64_t beat) {
        // The wood blocks on the percussion channel, the high one on a chord's first beat.
        const bool accent = beatGrid.Click(beat);
        if (click)
            player.PlayClick(accent ? kAccentClick : kClick, static_cast<std::uint8_t>(accent ? loud : loud * 3 / 4));
        if (BeatGrid::StepsTheRun(beat))
            QMetaObject::invokeMethod(
                this, [this, beat] { OnBeat(beat); }, Qt::QueuedConnection);
    });
}

void COstrelDlg::OnBeat(std::int64_t beat)
{
    if (!beatClock.Running() || !session.Running())
        return;
    const BeatGrid::Beat does = beatGrid.OnBeat(beat);
    if (does.does == BeatGrid::Does::Step)
        ShowTick(session.Step());
    else if (does.does == BeatGrid::Does::Again)
        BringAgain();
    else if (does.does == BeatGrid::Does::NextChord)
        BringNextChord(does.byPedal);
}

// What a step of the run says, on the screen and in sound.
void COstrelDlg::ShowTick(const PracticeTick& tick)
{
    switch (tick.event) {
    case PracticeEvent::Reveal:
        // The program's own notes start now: the guess time, and the listening, are over.
        StopListening();
        Repaint();
        break;
    case PracticeEvent::NewChord:
        UpdateGradeReadout();
        StartListening();
        StartCountdown();
        Repaint();
        player.SilenceAll();
        break;
    default:
        break;
    }
    for (const VoicingNote& note : tick.notes)
        player.PlayNote(note.fret, note.string, volume->value(), CMidiNotePlayer::kNoteTicks);
    UpdateCounterReadout();
}
