// The main window's sound controls: Use Midi, the instrument, the volume, the tune buttons, the device.

#include "app/COstrelDlg.h"

#include "app/CMidiDeviceDlg.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "midi/GeneralMidiInstruments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

void COstrelDlg::FillInstrumentList()
{
    for (const char* name : kGeneralMidiInstruments)
        instrumentList->addItem(QString::fromUtf8(name));
}

void COstrelDlg::ReportMidiFailure()
{
    ModalSeam::ShowMessage(this, QStringLiteral("Tesk - Error"),
                           QStringLiteral("Unable to initialize MIDI.  MIDI will not be available"));
    midiFailed = true;
}

// Without an instrument row (a stored number the list does not have) no program change goes out: the device
// keeps the sound it has rather than getting a program number that is no MIDI data byte.
void COstrelDlg::ApplyInstrument()
{
    if (instrumentList->currentIndex() >= 0)
        player.SetInstrument(instrumentList->currentIndex());
    coach->VoiceOpened();
}

// The built-in synthesizer finishes opening after the window is up; when that fails, the user hears of it as
// of any failed open. A failure of a device that was closed since is no news.
void COstrelDlg::OnMidiDeviceFailed()
{
    if (!player.DeviceFailed())
        return;
    player.CloseDevice();
    ReportMidiFailure();
    UpdateControlStates();
}

void COstrelDlg::OpenMidiAtStart()
{
    midiFailed = false;
    if (!useMidiBox->isChecked())
        return;
    if (player.OpenDevice(midiDeviceNumber))
        ApplyInstrument();
    else
        ReportMidiFailure();
    UpdateControlStates();
}

void COstrelDlg::OnUseMidi()
{
    if (useMidiBox->isChecked()) {
        if (player.OpenDevice(midiDeviceNumber)) {
            ApplyInstrument();
            midiFailed = false;
        } else {
            ReportMidiFailure();
        }
    } else {
        player.CloseDevice();
    }
    UpdateControlStates();
}

void COstrelDlg::OnInstrumentChange()
{
    ApplyInstrument();
}

void COstrelDlg::OnVolumeReleased()
{
    ShowReadout(volume);
}

void COstrelDlg::OnTune(int string)
{
    player.PlayNote(0, string, volume->value(), CMidiNotePlayer::kNoteTicks);
}

void COstrelDlg::OnSelectMidiDevice()
{
    CMidiDeviceDlg dialog(midiDevices, GetMidiDevice(), this);
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return;
    if (player.SwitchDevice(dialog.ChosenDevice()))
        ApplyInstrument();
    else
        ReportMidiFailure();
    midiDeviceNumber = dialog.ChosenDevice();
    UpdateControlStates();
}
