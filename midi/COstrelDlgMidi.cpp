// The main window's sound controls: Use Midi, the instrument, the volume, the tune buttons, the device.

#include "app/COstrelDlg.h"

#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "midi/GeneralMidiInstruments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

// Row numbers double as program numbers, because the list's current index goes straight to
// SetInstrument. Sorting or skipping entries here would select the wrong sound.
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

void COstrelDlg::OpenMidiAtStart()
{
    midiFailed = false;
    if (!useMidiBox->isChecked())
        return;
    // The program change has to follow the opening: without a device the message is lost, and the
    // built-in synthesizer's channels have no sound until they get one.
    if (player.OpenDevice(midiDeviceNumber))
        player.SetInstrument(instrumentList->currentIndex());
    else
        ReportMidiFailure();
}

void COstrelDlg::OnUseMidi()
{
    if (useMidiBox->isChecked()) {
        if (player.OpenDevice(midiDeviceNumber)) {
            player.SetInstrument(instrumentList->currentIndex());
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
    // With no device open this message is dropped; the next opening sends the selected row again.
    player.SetInstrument(instrumentList->currentIndex());
}

void COstrelDlg::OnVolumeReleased()
{
    SetReadout(volumeReadout, "%d", volume->value());
}

void COstrelDlg::OnTune(int string)
{
    // Fret 0 is the open string, and the slider's value goes out as the note's velocity.
    player.PlayNote(0, string, volume->value(), 10);
}

void COstrelDlg::OnSelectMidiDevice()
{
}
