// The main window's foot switch: a MIDI input port whose sustain pedal or keys start the run, move it on to the
// next chord, and, held down for a second, stop it.

#include "app/COstrelDlg.h"

#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"

#include <QAction>
#include <QInputDialog>

namespace {

constexpr int kHoldToStopMs = 1000;
const QString kNoFootSwitch = QStringLiteral("None");

} // namespace

void COstrelDlg::OnFootSwitch()
{
    QStringList ports{kNoFootSwitch};
    for (const std::string& port : inputDevices.MidiInputs())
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
    if (footSwitchPort.empty()) {
        item->setText(QStringLiteral("&Foot Switch..."));
        item->setToolTip({});
        return;
    }
    std::string reason;
    footSwitch = inputDevices.OpenFootSwitch(
        footSwitchPort,
        [this](PedalEvent event) {
            QMetaObject::invokeMethod(
                this, [this, event] { OnPedal(event == PedalEvent::Press); }, Qt::QueuedConnection);
        },
        reason);
    // The item says whether the switch works, and why not, where the player looks.
    item->setText(footSwitch ? QStringLiteral("&Foot Switch: %1...").arg(QString::fromStdString(footSwitchPort))
                             : QStringLiteral("&Foot Switch (Not Connected)..."));
    item->setToolTip(footSwitch ? QString() : QString::fromStdString(reason));
}

void COstrelDlg::OnPedal(bool pressed)
{
    if (!pressed) {
        pedalHeld.stop();
        return;
    }
    if (!session.Running()) {
        OnStart();
        return;
    }
    ShowTick(session.NextChordNow());
    pedalHeld.setSingleShot(true);
    pedalHeld.start(kHoldToStopMs);
}
