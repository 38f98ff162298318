#pragma once

#include <QDialog>

class MidiOutDevices;
class QComboBox;

// Template 131: the list of MIDI output devices, the current one preselected. Row r is device r.
class CMidiDeviceDlg : public QDialog {
    Q_OBJECT
public:
    CMidiDeviceDlg(MidiOutDevices& devices, int currentDevice, QWidget* parent = nullptr);

    int ChosenDevice() const { return chosenDevice; }
    QComboBox* DeviceList() const { return deviceList; }

private:
    void OnInitDialog(MidiOutDevices& devices, int currentDevice);
    void OnSelChangeDevice();

    QComboBox* deviceList = nullptr;
    int chosenDevice = 0;
};
