// The main window's foot switch: a MIDI input port whose sustain pedal or keys start the run, move it on to the
// next chord, and, held down for a second, stop it. The MIDI server is asked off the window's thread: a hung one
// (JACK stopped) never freezes the window.

#include "app/COstrelDlg.h"

#include "app/FootSwitchWatch.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace {

// How long the Foot Switch dialog waits for the MIDI inputs before it opens without them.
constexpr int kListingWaitMs = 700;
const QString kNoFootSwitch = QStringLiteral("None");

} // namespace

// The ports are listed on a thread. The dialog opens once they are in, or after a moment without them: a MIDI server
// that does not answer is named there, and what it lists later fills the dialog while it is open.
void COstrelDlg::OnFootSwitch()
{
    footSwitchAsked = true;
    QTimer::singleShot(kListingWaitMs, this, [this] {
        if (footSwitchAsked)
            ShowFootSwitchDialog();
    });
    if (listingPorts)
        return; // a listing still under way (a hung server) is not started again
    listingPorts = true;
    portLister.Start([this](const DeviceThread::Handle& handle) {
        std::vector<std::string> ports = inputDevices.MidiInputs();
        handle.Deliver([&] {
            QMetaObject::invokeMethod(
                this, [this, ports = std::move(ports)] { OnMidiInputsListed(ports); }, Qt::QueuedConnection);
        });
    });
}

void COstrelDlg::OnMidiInputsListed(const std::vector<std::string>& found)
{
    listingPorts = false;
    knownMidiInputs = found;
    if (footSwitchDialog)
        FillFootSwitchDialog(*footSwitchDialog);
    else if (footSwitchAsked)
        ShowFootSwitchDialog();
}

// What each gesture does now, as Foot Switch Actions has it.
QString COstrelDlg::FootSwitchLabel() const
{
    const auto does = [this](PedalGesture gesture) {
        const PedalAction action = pedalGestures.ActionOf(gesture);
        for (const PedalActionChoice& choice : kPedalActions) {
            if (choice.action == action)
                return QString::fromUtf8(choice.text).toLower();
        }
        return QString();
    };
    QString label = QStringLiteral("MIDI input of the foot switch. Its pedal pressed: %1; held for a second: %2; "
                                   "a key of it played: %3.")
                        .arg(does(PedalGesture::Press), does(PedalGesture::Hold), does(PedalGesture::Key));
    if (listingPorts)
        label += QStringLiteral("\n\nThe MIDI server does not answer: only the inputs known before are listed, "
                                "and the others come here once it does.");
    return label;
}

void COstrelDlg::FillFootSwitchDialog(QInputDialog& dialog) const
{
    const QString current = dialog.comboBoxItems().isEmpty()
                                ? (footSwitchPort.empty() ? kNoFootSwitch : QString::fromStdString(footSwitchPort))
                                : dialog.textValue();
    QStringList ports{kNoFootSwitch};
    for (const std::string& port : knownMidiInputs)
        ports << QString::fromStdString(port);
    const QString chosenBefore = QString::fromStdString(footSwitchPort);
    if (!chosenBefore.isEmpty() && !ports.contains(chosenBefore))
        ports << chosenBefore; // chosen before, not plugged in now
    dialog.setLabelText(FootSwitchLabel());
    dialog.setComboBoxItems(ports);
    dialog.setTextValue(current);
}

void COstrelDlg::ShowFootSwitchDialog()
{
    footSwitchAsked = false;
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Ostrel - Foot Switch"));
    FillFootSwitchDialog(dialog);
    footSwitchDialog = &dialog;
    const int result = ModalSeam::Run(dialog);
    footSwitchDialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    const QString chosen = dialog.textValue();
    footSwitchPort = chosen == kNoFootSwitch ? std::string() : chosen.toStdString();
    OpenFootSwitch();
}

void COstrelDlg::OpenFootSwitch()
{
    footSwitch.reset();
    QAction* item = MenuCommand(Cmd::FootSwitch);
    item->setText(QStringLiteral("&Foot Switch..."));
    item->setToolTip({});
    if (footSwitchPort.empty())
        return;
    footSwitch = std::make_unique<FootSwitchWatch>(
        inputDevices, footSwitchPort,
        [this](PedalEvent event) {
            QMetaObject::invokeMethod(
                this, [this, event] { OnPedal(event); }, Qt::QueuedConnection);
        },
        [this](bool connected, const std::string& reason) {
            QMetaObject::invokeMethod(
                this, [this, connected, why = QString::fromStdString(reason)] { ShowFootSwitchState(connected, why); },
                Qt::QueuedConnection);
        });
}

// The item says whether the switch works, and why not, where the player looks; a switch that comes back is used
// again by itself.
void COstrelDlg::ShowFootSwitchState(bool connected, const QString& reason)
{
    if (!footSwitch)
        return;
    QAction* item = MenuCommand(Cmd::FootSwitch);
    item->setText(connected ? QStringLiteral("&Foot Switch: %1...").arg(QString::fromStdString(footSwitchPort))
                            : QStringLiteral("&Foot Switch (Not Connected)..."));
    item->setToolTip(connected ? QString() : reason);
    if (!connected)
        pedalHeld.stop(); // a pedal pulled out while held is no hold
}

void COstrelDlg::OnPedal(PedalEvent event)
{
    pedalHeld.stop();
    if (event == PedalEvent::Release || event == PedalEvent::None)
        return;
    const bool wasRunning = session.Running();
    pressBroughtChord = false;
    DoPedalAction(pedalGestures.Pressed(event == PedalEvent::KeyPress));
    if (PedalGestures::TimesHold(wasRunning, session.Running())) {
        pedalHeld.setSingleShot(true);
        pedalHeld.start(PedalGestures::kHoldMs);
    }
}

void COstrelDlg::OnPedalHeld()
{
    const PedalAction hold = pedalGestures.ActionOf(PedalGesture::Hold);
    if (!footSwitch) {
        DoPedalAction(hold);
        return;
    }
    footSwitch->AskIfThere([this, hold, press = pedalGestures.Press()](bool there) {
        QMetaObject::invokeMethod(
            this,
            [this, hold, press, there] {
                if (pedalGestures.HoldCounts(press, there))
                    DoPedalAction(hold);
            },
            Qt::QueuedConnection);
    });
}

void COstrelDlg::DoPedalAction(PedalAction action)
{
    switch (action) {
    case PedalAction::Next:
        if (!session.Running())
            OnStart();
        else
            AskNextChord(true);
        break;
    case PedalAction::StartStop:
        // Held: the chord the press itself brought was never practised, and leaves no trace.
        if (session.Running())
            StopRun(pressBroughtChord);
        else
            OnStart();
        break;
    case PedalAction::Again:
        OnAgain();
        break;
    case PedalAction::KnewIt:
        if (knewKey->isEnabled())
            OnGrade(true);
        break;
    }
}

void COstrelDlg::ChoosePedalAction(PedalGesture gesture, const std::string& name)
{
    pedalGestures.Choose(gesture, name);
    const PedalAction action = pedalGestures.ActionOf(gesture);
    for (QAction* item : pedalActionMenus[static_cast<std::size_t>(gesture)]->actions())
        item->setChecked(item->data().toInt() == static_cast<int>(action));
}
