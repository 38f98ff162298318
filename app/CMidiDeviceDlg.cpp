/*
 * Offers the MIDI output devices in a drop-down and remembers the number of the one picked. The
 * constructor lays out the controls, then OnInitDialog fills the list; after that, only a pick by
 * the user changes the number. Cancel does not put the old number back, so the dialog's result
 * tells whether the choice counts.
 */
#include "app/CMidiDeviceDlg.h"

#include "app/DialogBuilder.h"
#include "app/DialogTemplate.h"
#include "midi/MidiOutDevices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

CMidiDeviceDlg::CMidiDeviceDlg(MidiOutDevices& devices, int currentDevice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Tesk - Select MIDI Device"));
    setFont(DialogFont());
    setFixedSize(DialogUnitsToPixels(0, 0, 167, 66).size());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DialogUnitsToPixels(90, 40, 50, 14));
    ok->setDefault(true);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(DialogUnitsToPixels(30, 40, 50, 14));
    // Keeps Cancel from becoming the default button when it gets the focus; Enter still means OK.
    cancel->setAutoDefault(false);
    cancel->setObjectName(QStringLiteral("2"));
    deviceList = new QComboBox(this);
    deviceList->setGeometry(DialogUnitsToPixels(25, 20, 129, kClosedDropDownHeight));
    deviceList->setObjectName(QStringLiteral("1005"));
    auto* label = new QLabel(QStringLiteral("Midi Device:"), this);
    label->setGeometry(DialogUnitsToPixels(25, 10, 105, 8));
    setTabOrder(ok, cancel);
    setTabOrder(cancel, deviceList);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike currentIndexChanged, activated fires only for the user's picks, so filling the list
    // and setting its row leave chosenDevice alone.
    connect(deviceList, &QComboBox::activated, this, &CMidiDeviceDlg::OnSelChangeDevice);
    OnInitDialog(devices, currentDevice);
}

void CMidiDeviceDlg::OnInitDialog(MidiOutDevices& devices, int currentDevice)
{
    const int count = devices.Count();
    if (count <= 0) {
        deviceList->setEnabled(false);
        // With no devices the number falls back to 0, whatever currentDevice was.
        chosenDevice = 0;
        return;
    }
    // A device whose name cannot be read still gets its row, so a row is always its device's number.
    for (int device = 0; device < count; ++device) {
        const std::optional<std::string> name = devices.Name(device);
        deviceList->addItem(name ? QString::fromStdString(*name) : QStringLiteral("MIDI device %1").arg(device));
    }
    chosenDevice = currentDevice;
    // Adding the first item to an empty combo box selects it, so an unknown device needs an
    // explicit -1 to show no row. With two devices and a currentDevice of 2, nothing is selected,
    // yet ChosenDevice still returns 2 until the user picks a row.
    deviceList->setCurrentIndex(currentDevice >= 0 && currentDevice < count ? currentDevice : -1);
}

void CMidiDeviceDlg::OnSelChangeDevice()
{
    chosenDevice = deviceList->currentIndex();
}
