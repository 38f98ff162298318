// The main window's listening to the guitar: the Run menu's item, the listening from each chord change to its
// first hint, the rings of the heard notes and the count of chords found.

#include "app/COstrelDlg.h"
#include "app/PracticeView.h"

#include "app/CGuitarInputDlg.h"
#include "app/CTunerDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "listen/InputLevel.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>

#include <tuple>

namespace {

// How long a found chord's dots stay on show before the next chord, in ticks.
constexpr int kFoundShownTicks = 2;

} // namespace

// The sound server is asked for an input only once the player ticks the item, now or in the settings. Until then
// the program does nothing it did not do before: no recording stream shows in the desktop's mixer.
void COstrelDlg::EnsureGuitarListener()
{
    if (guitarListener || !MenuCommand(Cmd::ListenToGuitar)->isEnabled())
        return;
    std::string reason;
    inputHeardOnce = false;
    guitarListener = inputDevices.NewGuitarListening(
        [this] { QMetaObject::invokeMethod(this, &COstrelDlg::OnGuitarHeard, Qt::QueuedConnection); }, guitarInputName,
        reason);
    if (!guitarListener) {
        DisableListening(QString::fromStdString(reason));
        return;
    }
    guitarListener->Connect();
}

// The item's state where the player looks: in its own text, which screen readers read too, and the whole reason
// when pointed at.
void COstrelDlg::ShowListenItemState(const QString& state, const QString& why)
{
    QAction* item = MenuCommand(Cmd::ListenToGuitar);
    item->setText(QStringLiteral("&Listen to Guitar") +
                  (state.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state)));
    item->setToolTip(why);
    item->setStatusTip(why);
}

void COstrelDlg::DisableListening(const QString& reason)
{
    QAction* item = MenuCommand(Cmd::ListenToGuitar);
    ShowListenItemState(QStringLiteral("No Audio Input"), QStringLiteral("No audio input to listen with: ") + reason);
    if (item->isChecked()) {
        const QSignalBlocker quiet(item);
        item->setChecked(false);
        session.Outcome().SetListening(false);
        UpdateCounterReadout();
    }
    item->setEnabled(false);
    // Ticked by the player with no input to listen with: the place to choose one opens at once.
    if (askForInput) {
        askForInput = false;
        QMetaObject::invokeMethod(this, &COstrelDlg::ChooseInputToListen, Qt::QueuedConnection);
    }
}

// The input chosen, the listening the player asked for starts with it; cancelled, the item keeps saying why not.
void COstrelDlg::ChooseInputToListen()
{
    if (!OnGuitarInput())
        return;
    QAction* item = MenuCommand(Cmd::ListenToGuitar);
    if (!item->isEnabled() || item->isChecked())
        return;
    askedForInput = true; // an input that fails again only says why
    item->setChecked(true);
}

void COstrelDlg::UpdateListenItem()
{
    QAction* item = MenuCommand(Cmd::ListenToGuitar);
    if (!guitarListener || !item->isEnabled())
        return;
    switch (guitarListener->GetAvailability()) {
    case GuitarListening::Availability::Unavailable:
        DisableListening(QString::fromStdString(guitarListener->Reason()));
        break;
    case GuitarListening::Availability::Lost:
        // Still ticked: each new chord looks for the input again, and listening comes back with it.
        ShowListenItemState(inputHeardOnce ? QStringLiteral("Input Lost") : QStringLiteral("Input Not There Yet"),
                            QStringLiteral("Listening starts once the input is there: ") +
                                QString::fromStdString(guitarListener->Reason()));
        break;
    case GuitarListening::Availability::Available:
        askForInput = false;
        inputHeardOnce = true;
        ShowListenItemState({}, {});
        break;
    default:
        break;
    }
}

// Another input: listening starts over on it, and an item greyed out for want of an input is tried again.
bool COstrelDlg::OnGuitarInput()
{
    CGuitarInputDlg dialog(guitarInputName, this);
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return false;
    // The same input chosen again is tried again when it is not being heard: it may have been plugged in since.
    const bool hearing =
        guitarListener && guitarListener->GetAvailability() == GuitarListening::Availability::Available;
    if (dialog.ChosenInput() == guitarInputName && hearing)
        return true;
    guitarInputName = dialog.ChosenInput();
    guitarListener.reset();
    QAction* item = MenuCommand(Cmd::ListenToGuitar);
    item->setEnabled(true);
    ShowListenItemState({}, {});
    if (Listening()) {
        EnsureGuitarListener();
        StartListening();
    }
    UpdateCounterReadout();
    return true;
}

// The tuner records on a connection of its own, so a run's listening goes on untouched behind it.
void COstrelDlg::OnTuneGuitar()
{
    std::string reason;
    std::unique_ptr<GuitarListening> tuning = inputDevices.NewGuitarListening({}, guitarInputName, reason);
    CTunerDlg dialog(std::move(tuning), QString::fromStdString(reason), this);
    ModalSeam::Run(dialog);
}

void COstrelDlg::ShowInputLevel()
{
    const bool shown =
        Listening() && guitarListener && guitarListener->GetAvailability() == GuitarListening::Availability::Available;
    inputLevel->setVisible(shown);
    if (!shown)
        return;
    const float level = guitarListener->Level();
    inputLevel->setValue(InputLevelDecibels(level));
}

void COstrelDlg::OnListenToGuitar(bool on)
{
    askForInput = on && !askedForInput;
    askedForInput = false;
    session.Outcome().SetListening(on);
    UpdateGradeReadout();
    if (on) {
        EnsureGuitarListener();
        // A chord already waiting for its first hint is listened for at once.
        StartListening();
    } else {
        StopListening();
        Repaint();
    }
    UpdateCounterReadout();
}

void COstrelDlg::StartListening()
{
    if (!Listening() || !guitarListener || !session.Outcome().InGuessTime())
        return;
    ChordListener::Notes notes{};
    ChordListener::Flags wanted{};
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = session.Voicer().NoteAt(position);
        notes[static_cast<std::size_t>(position)] = PitchAt(note.string, note.fret);
        wanted[static_cast<std::size_t>(position)] = session.ToneTicked(note.tone);
    }
    guitarListener->Listen(notes, wanted, session.Outcome().TwelveAway());
}

void COstrelDlg::StopListening()
{
    if (guitarListener)
        guitarListener->Stop();
}

// What the listener heard, brought to the window: from its own thread, through the event loop.
void COstrelDlg::OnGuitarHeard()
{
    UpdateListenItem();
    if (!Listening() || !guitarListener)
        return;
    const ChordListener::Hearing hearing = guitarListener->Now();
    ChordOutcome& outcome = session.Outcome();
    // What the window shows of the hearing: unchanged, nothing to repaint.
    const auto shown = [&outcome] {
        return std::tuple(outcome.Heard(), outcome.Marks(), outcome.ChordsListened(), outcome.PlayedTwelveAway());
    };
    const auto before = shown();
    HeardNow now;
    now.heard = hearing.heard;
    now.found = hearing.found;
    now.misplayed = hearing.misplayed;
    now.audioMs = hearing.audioMs;
    now.foundTwelveAway = hearing.foundTwelveAway;
    if (outcome.Hear(now)) {
        StopListening();
        // Hands-free: the player sees the shape confirmed, and the next chord comes without waiting out the hints.
        if (MenuCommand(Cmd::NextChordWhenFound)->isChecked())
            session.MoveOnAfter(kFoundShownTicks);
    } else if (before == shown()) {
        return;
    }
    UpdateCounterReadout();
    Repaint();
}

// The chords practised, as always; while listening, the chords found against those listened to, on a line of
// their own beside the Stop button (the counter's own place has no room for more).
void COstrelDlg::UpdateCounterReadout()
{
    counterReadout->setText(QString::number(session.ChordsPracticed()));
    foundReadout->setVisible(Listening() && !ShowsGrade());
    if (Listening() != levelTimer.isActive()) {
        if (Listening())
            levelTimer.start(100);
        else
            levelTimer.stop();
        ShowInputLevel();
    }
    foundReadout->setText(QString::fromStdString(
        FoundByEarWords(session.Outcome().ChordsFound(), session.Outcome().ChordsListened())));
    // Named for what it is, so a screen reader reads its text as its description.
    foundReadout->setAccessibleDescription(foundReadout->text());
    if (practiceView)
        practiceView->update();
}
