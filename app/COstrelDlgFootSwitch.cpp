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

namespace {

constexpr int kHoldToStopMs = 1000;
const QString kNoFootSwitch = QStringLiteral("None");

} // namespace

// The ports are listed on a thread; the dialog opens when they are in.
void COstrelDlg::OnFootSwitch()
{
    if (listingPorts)
        return;
    listingPorts = true;
    portLister.Start([this](const DeviceThread::Handle& handle) {
        std::vector<std::string> ports = inputDevices.MidiInputs();
        handle.Deliver([&] {
            QMetaObject::invokeMethod(
                this, [this, ports = std::move(ports)] { ChooseFootSwitch(ports); }, Qt::QueuedConnection);
        });
    });
}

void COstrelDlg::ChooseFootSwitch(const std::vector<std::string>& found)
{
    listingPorts = false;
    QStringList ports{kNoFootSwitch};
    for (const std::string& port : found)
        ports << QString::fromStdString(port);
    const QString current = QString::fromStdString(footSwitchPort);
    if (!current.isEmpty() && !ports.contains(current))
        ports << current; // chosen before, not plugged in now
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Ostrel - Foot Switch"));
    dialog.setLabelText(QStringLiteral("MIDI input whose pedal or keys start the run and move it on\n"
                                       "(held down for a second: stop):"));
    dialog.setComboBoxItems(ports);
    dialog.setTextValue(current.isEmpty() ? kNoFootSwitch : current);
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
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

// A hold is timed only from a press during a run that goes on: a press that starts or stops a run is no hold.
void COstrelDlg::OnPedal(PedalEvent event)
{
    pedalHeld.stop();
    if (event == PedalEvent::Release || event == PedalEvent::None)
        return;
    const PedalGesture gesture = event == PedalEvent::KeyPress ? PedalGesture::Key : PedalGesture::Press;
    const bool wasRunning = session.Running();
    pressBroughtChord = false;
    DoPedalAction(PedalActionNamed(pedalActionNames[static_cast<std::size_t>(gesture)], gesture));
    if (wasRunning && session.Running()) {
        pedalHeld.setSingleShot(true);
        pedalHeld.start(kHoldToStopMs);
    }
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
    const auto index = static_cast<std::size_t>(gesture);
    const PedalAction action = PedalActionNamed(name, gesture);
    pedalActionNames[index] = std::string();
    for (const PedalActionChoice& choice : kPedalActions) {
        if (name == choice.name)
            pedalActionNames[index] = name;
    }
    for (QAction* item : pedalActionMenus[index]->actions())
        item->setChecked(item->data().toInt() == static_cast<int>(action));
}
