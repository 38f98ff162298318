// The Midi group, the device dialog and the start-up opening, on a recording MIDI output.

#include "WindowFixture.h"

#include "app/CMidiDeviceDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"

namespace {

using Message = RecordingMidiOut::Message;

// These tests drive the real main window on a recording MIDI output and compare the devices
// opened, the messages sent and the dialogs shown with exact lists. A test first sets how the
// output behaves, such as which devices refuse or fail later, then clicks, triggers a menu command
// or restarts. The output outlives the window and its records pile up, so they are cleared just
// before the step under test where earlier traffic would get in the way. Dialogs are answered by a
// handler that has to be installed before the dialog opens.
class MidiControls : public WindowTest {
protected:
    // Answers the device dialog: picks a row (or none) and ends with OK or Cancel; records what it showed.
    void AnswerDeviceDialog(int row, bool ok)
    {
        // The handler runs later, when a dialog opens, so row and ok are captured by value. An
        // error box gets the same answer: its title is recorded and the cast below skips the rest.
        ModalSeam::AnswerDialogsWith([this, row, ok](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* devices = qobject_cast<CMidiDeviceDlg*>(&dialog)) {
                QComboBox* list = devices->DeviceList();
                listed.clear();
                for (int i = 0; i < list->count(); ++i)
                    listed << list->itemText(i);
                // Read before the row is changed, so this is the window's own preselection; a
                // combo box gives -1 when no row is current.
                preselected = list->currentIndex();
                listEnabled = list->isEnabled();
                if (row >= 0) {
                    list->setCurrentIndex(row);
                    // Setting the index from code does not emit activated, which Qt keeps for a
                    // user's choice, so it is emitted by hand.
                    Q_EMIT list->activated(row);
                }
            }
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
    }

    bool MidiOn() const { return Get<QCheckBox>(Ctl::UseMidi)->isChecked(); }
    // A box the user switched off is unchecked but still enabled; only the disabled state tells a
    // failure from that.
    bool MidiFailed() const { return !MidiOn() && !window->Control(Ctl::UseMidi)->isEnabled(); }

    QStringList listed;
    // Neither a row nor the -1 of an empty choice, so a dialog that was never shown cannot pass
    // for one.
    int preselected = -2;
    bool listEnabled = false;
};

TEST_F(MidiControls, AFirstRunOpensDeviceZeroWithTheJazzGuitar)
{
    EXPECT_EQ(midi.opened, std::vector<int>{0});
    EXPECT_EQ(midi.sent, (std::vector<Message>{{0, RecordingMidiOut::Program(26)}}));
    EXPECT_TRUE(shownDialogs.empty());
}

TEST_F(MidiControls, TheDeviceOpensOnlyOnceTheWindowIsShown)
{
    // The old window goes before the record is cleared, so nothing it did can count for the new
    // one.
    window.reset();
    midi.opened.clear();
    window = std::make_unique<COstrelDlg>(midi, *inputs);
    // Delivers everything posted so far; an opening queued by the constructor would show up here.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(midi.opened.empty()) << "the synthesizer's load would slow the window's start";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->grab();
    // Grabbing forces a paint, and a call queued to the window arrives as a MetaCall event, so
    // this runs what the paint queued without waiting for the event loop.
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    EXPECT_EQ(midi.opened, std::vector<int>{0});
    window->grab();
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    EXPECT_EQ(midi.opened, std::vector<int>{0}) << "opened once, not at every paint";
}

TEST_F(MidiControls, ADeviceThatWillNotOpenIsReportedOnceAndMidiStaysOffForTheRun)
{
    midi.refusing = {0};
    midi.sent.clear();
    Restart();
    // The whole list is compared, so a second message would fail here too.
    ASSERT_EQ(shownDialogs, std::vector<QString>{"Tesk - Error"});
    EXPECT_TRUE(MidiFailed());
    EXPECT_FALSE(window->MenuCommand(Cmd::SelectMidiDevice)->isEnabled());
    EXPECT_FALSE(window->Control(Ctl::Instrument)->isEnabled());

    // Practice goes on without sound.
    SelectOnly(Ctl::ChordTones, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    window->OnStart();
    Tick(3);
    // Each empty hint adds 1, so 3 of 4 means that exactly one hint is on show: the run advances
    // without a device.
    EXPECT_EQ(window->Hints()[0].Empty() + window->Hints()[1].Empty() + window->Hints()[2].Empty() +
                  window->Hints()[3].Empty(),
              3);
    // Cleared before the restart, so this covers both the start and the practice run.
    EXPECT_TRUE(midi.sent.empty());

    // The next start does not try again.
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("useMidi=0\n"));
    Restart();
    // Device 0 still refuses, so another attempt would bring the error back; the stored useMidi=0
    // prevents it.
    EXPECT_TRUE(shownDialogs.empty());
    EXPECT_FALSE(MidiOn());
}

TEST_F(MidiControls, ADeviceThatFailsAfterTheWindowIsUpIsReportedOnceOverIt)
{
    // Unlike a refusal, the opening itself succeeds here and the failure comes when
    // FailInBackground is called.
    midi.failingLater = {0};
    Restart();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(shownDialogs.empty()) << "the window waited for the device";
    EXPECT_TRUE(MidiOn());

    midi.FailInBackground();
    EXPECT_TRUE(shownDialogs.empty()) << "the failure was handled off the window's thread";
    // The failure has to reach the window through its event queue, since a dialog belongs on the
    // window's thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs, std::vector<QString>{"Tesk - Error"});
    EXPECT_TRUE(MidiFailed());
    EXPECT_EQ(midi.openPorts, 0);
    midi.FailInBackground();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs.size(), 1u);
}

TEST_F(MidiControls, AFailureOfADeviceClosedSinceIsNoNews)
{
    midi.failingLater = {0};
    Restart();
    // The user switches away before device 0 fails: its failure arrives for a device no longer in use.
    midi.FailInBackground();
    // The failure is already queued but not yet delivered. Processing events before the switch
    // would report it for a device still in use and miss the case.
    AnswerDeviceDialog(1, true);
    window->OnSelectMidiDevice();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownDialogs, std::vector<QString>{"Tesk - Select MIDI Device"});
    EXPECT_TRUE(MidiOn());
    EXPECT_EQ(window->GetMidiDevice(), 1);
}

TEST_F(MidiControls, TheMessageHasItsExactWords)
{
    QString text;
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            text = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->buttons().size());
        return QDialog::Accepted;
    });
    // Set after the start has opened device 0, so the first click closes a working device and the
    // second meets the refusal.
    midi.refusing = {0};
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton); // off
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton); // on: fails
    EXPECT_EQ(text, "Tesk - Error|Unable to initialize MIDI.  MIDI will not be available|1");
    EXPECT_TRUE(MidiFailed());
}

TEST_F(MidiControls, UseMidiClosesAndReopensTheDevice)
{
    window->OnTune(0);
    midi.sent.clear();
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton);
    EXPECT_EQ(midi.sent, (std::vector<Message>{{0, RecordingMidiOut::NoteOff(40)}})) << "closing stops the note";
    EXPECT_EQ(midi.openPorts, 0);
    midi.sent.clear();
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton);
    EXPECT_EQ(midi.openPorts, 1);
    // The instrument is sent again because a newly opened port has not been told of the choice.
    EXPECT_EQ(midi.sent, (std::vector<Message>{{0, RecordingMidiOut::Program(26)}}));
}

TEST_F(MidiControls, InstrumentVolumeAndTuneButtons)
{
    auto* instruments = Get<QComboBox>(Ctl::Instrument);
    instruments->setFocus();
    midi.sent.clear();
    // The key moves the list one row down, from program 26 to 27.
    QTest::keyClick(instruments, Qt::Key_Down);
    EXPECT_EQ(midi.sent, (std::vector<Message>{{0, RecordingMidiOut::Program(27)}}));

    auto* volume = Get<TrackBar>(Ctl::Volume);
    volume->setValue(64); // as the keyboard would
    EXPECT_EQ(Label(Ctl::VolumeReadout)->text(), "64");
    midi.sent.clear();
    const int open[] = {40, 45, 50, 55, 59, 64};
    // Relies on the six tuning buttons having consecutive ids from TuneLoE, in the order of the
    // notes above.
    for (int string = 0; string < 6; ++string)
        QTest::mouseClick(window->Control(Ctl::TuneLoE + string), Qt::LeftButton);
    // Six messages for six clicks: a new string does not stop those still sounding. The volume,
    // 64, is the velocity of each note.
    ASSERT_EQ(midi.sent.size(), 6u);
    for (int string = 0; string < 6; ++string)
        EXPECT_EQ(midi.sent[static_cast<std::size_t>(string)].bytes, RecordingMidiOut::NoteOn(open[string], 64));
    Tick(10);
    // Six note-ons and six note-offs.
    EXPECT_EQ(midi.sent.size(), 12u) << "each open string stops 10 ticks later";

    // The value a click near the left edge gives depends on the widget's size, so the readout is
    // compared with the bar and not with a fixed number.
    QTest::mouseClick(volume, Qt::LeftButton, Qt::NoModifier, QPoint(2, volume->height() / 2));
    EXPECT_EQ(Label(Ctl::VolumeReadout)->text(), QString::number(volume->value()));
}

TEST_F(MidiControls, TheDeviceDialogListsEveryDeviceAndSwitchesToTheChosenOne)
{
    window->OnTune(5);
    AnswerDeviceDialog(2, true);
    window->MenuCommand(Cmd::SelectMidiDevice)->trigger();
    EXPECT_EQ(shownDialogs.back(), "Tesk - Select MIDI Device");
    EXPECT_EQ(listed, (QStringList{"Recorder 0", "Recorder 1", "Recorder 2"}));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(midi.opened, (std::vector<int>{0, 2}));
    // The last two messages show the order: the old device is silenced before the new one gets its
    // instrument.
    EXPECT_EQ(midi.sent.end()[-2], (Message{0, RecordingMidiOut::NoteOff(64)})) << "the old device's note stops";
    EXPECT_EQ(midi.sent.back(), (Message{2, RecordingMidiOut::Program(26)}));
    EXPECT_EQ(window->GetMidiDevice(), 2);
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("midiDevice=2\n"));
}

TEST_F(MidiControls, CancelChangesNothingAndTheSameDeviceIsOpenedAgain)
{
    AnswerDeviceDialog(1, false);
    window->MenuCommand(Cmd::SelectMidiDevice)->trigger();
    EXPECT_EQ(midi.opened, std::vector<int>{0});
    EXPECT_EQ(window->GetMidiDevice(), 0);

    midi.sent.clear();
    AnswerDeviceDialog(-1, true); // OK on the device already open
    window->MenuCommand(Cmd::SelectMidiDevice)->trigger();
    EXPECT_EQ(midi.opened, (std::vector<int>{0, 0}));
    // No note was sounding, so closing adds no note-off and the instrument is all that is sent.
    EXPECT_EQ(midi.sent, (std::vector<Message>{{0, RecordingMidiOut::Program(26)}}));
}

TEST_F(MidiControls, AStoredDeviceWithoutARowIsKeptAndAFailedSwitchTurnsMidiOff)
{
    WriteSettingsFile("[tesk]\nmidiDevice=7\nuseMidi=0\n");
    Restart();
    // Three devices exist, 0 to 2, and useMidi=0 kept the start from trying, so this click is the
    // first attempt.
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton); // device 7 does not open
    EXPECT_TRUE(MidiFailed());

    WriteSettingsFile("[tesk]\nmidiDevice=7\nuseMidi=0\n");
    Restart();
    // Devices 0 to 7 now exist, so the stored 7 can open.
    midi.deviceCount = 8;
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton);
    ASSERT_TRUE(MidiOn());
    midi.deviceCount = 3; // device 7 went away
    midi.refusing = {7};
    AnswerDeviceDialog(-1, true);
    window->MenuCommand(Cmd::SelectMidiDevice)->trigger();
    EXPECT_EQ(preselected, -1) << "no row for device 7";
    // OK with no row chosen keeps the device in use and does not fall back to row 0.
    EXPECT_EQ(window->GetMidiDevice(), 7);
    EXPECT_EQ(shownDialogs.back(), "Tesk - Error");
    EXPECT_TRUE(MidiFailed());
}

TEST_F(MidiControls, WithNoDeviceAtAllTheListIsEmptyAndOkGivesDeviceZero)
{
    // Device 0 is open from the start; only the list and the reopening after OK meet the missing
    // devices.
    midi.deviceCount = 0;
    AnswerDeviceDialog(-1, true);
    window->MenuCommand(Cmd::SelectMidiDevice)->trigger();
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(window->GetMidiDevice(), 0);
    EXPECT_TRUE(MidiFailed());
}

} // namespace
