// Options > Start/Stop Key: while ticked, Page Down (what a page-turning foot pedal sends) starts and stops a run
// wherever the focus is; unticked, the key is the focused control's as it always was.

#include "JackServerName.h"
#include "WindowFixture.h"

#include "app/footswitch/FootSwitchFeature.h"

#include "app/practiceview/PracticeView.h"

#include <QMenu>

#include "ChildProcess.h"
#include "app/MainDialogTemplate.h"

#include <QInputDialog>

#include <rtmidi/RtMidi.h>

#include <cstdlib>
#include <unistd.h>

namespace {

class StartStopKey : public WindowTest {
protected:
    QAction* Item() const { return window->MenuCommand(Cmd::StartStopKey); }
    bool Running() const { return window->MenuCommand(Cmd::Stop)->isEnabled(); }

    // A key typed into a control of the window, as the desktop delivers it to the focused one.
    void PressPageDownIn(QWidget* widget)
    {
        window->activateWindow();
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_PageDown);
    }
};
// The same with a real server of its own (sound or MIDI): the tests that take real time.
using StartStopKeyOnJack = StartStopKey;

TEST_F(StartStopKey, StartsAndStopsWhereverTheFocusIsOnlyWhileTicked)
{
    EXPECT_FALSE(Item()->isChecked()) << "off by default";
    EXPECT_TRUE(Item()->text().contains("Page Down")) << "the menu shows the key";
    QListWidget* roots = List(Ctl::Roots);
    roots->setCurrentRow(0);
    PressPageDownIn(roots);
    EXPECT_FALSE(Running());
    EXPECT_GT(roots->currentRow(), 0) << "unticked, Page Down pages the focused list";

    Item()->trigger();
    for (QWidget* focus : {static_cast<QWidget*>(roots), window->Control(Ctl::Volume), window->Control(Ctl::Clear)}) {
        PressPageDownIn(focus);
        EXPECT_TRUE(Running()) << focus->metaObject()->className();
        PressPageDownIn(focus);
        EXPECT_FALSE(Running()) << focus->metaObject()->className();
    }
}

// Each hands-free item is off by default and kept in a key of its own, written only once the item was ticked.
TEST_F(StartStopKey, EachHandsFreeItemIsKeptInItsOwnKeyOnlyOnceTicked)
{
    const struct {
        int command;
        const char* key;
    } items[] = {{Cmd::StartStopKey, "startStopKey"}, {Cmd::NextChordWhenFound, "nextChordWhenFound"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.key);
        QFile::remove(SettingsPath());
        Restart();
        EXPECT_FALSE(window->MenuCommand(item.command)->isChecked()) << "off by default";
        window->MenuCommand(Cmd::Exit)->trigger();
        EXPECT_FALSE(ReadSettingsFile().contains(item.key));

        Restart();
        window->MenuCommand(item.command)->trigger();
        window->MenuCommand(Cmd::Exit)->trigger();
        EXPECT_TRUE(ReadSettingsFile().contains(QByteArray(item.key) + "=1"));

        Restart();
        EXPECT_TRUE(window->MenuCommand(item.command)->isChecked());
        window->MenuCommand(item.command)->trigger();
        window->MenuCommand(Cmd::Exit)->trigger();
        EXPECT_TRUE(ReadSettingsFile().contains(QByteArray(item.key) + "=0"));
    }
}

// The key is one of what page turners send, chosen under Start/Stop Key Is and kept once chosen; Space only where
// the focused control does not take it.
TEST_F(StartStopKey, TheKeyIsThePlayersChoice)
{
    const auto keyMenu = [this] {
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (menu->title() == "Start/Stop Key I&s")
                return menu;
        }
        return static_cast<QMenu*>(nullptr);
    };
    QMenu* keys = keyMenu();
    ASSERT_NE(keys, nullptr);
    QStringList texts;
    for (QAction* action : keys->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Page Down", "Page Up", "Right Arrow", "Left Arrow", "Down Arrow", "Up Arrow",
                                  "Space", "Play/Pause"}));
    EXPECT_TRUE(keys->actions()[0]->isChecked());

    Item()->trigger();
    keys->actions()[1]->trigger(); // Page Up
    EXPECT_EQ(Item()->text(), "Start/Stop &Key: Page Up");
    PressPageDownIn(List(Ctl::Roots));
    EXPECT_FALSE(Running()) << "Page Down is the list's again";
    window->Control(Ctl::Volume)->setFocus();
    QTest::keyClick(window->Control(Ctl::Volume), Qt::Key_PageUp);
    EXPECT_TRUE(Running());
    window->OnStop();
    // The pedal that sends it works in the practice view too.
    window->MenuCommand(Cmd::PracticeView)->trigger();
    ASSERT_NE(window->Find<PracticeViewFeature>()->View(), nullptr);
    QTest::keyClick(window->Find<PracticeViewFeature>()->View(), Qt::Key_PageUp);
    EXPECT_TRUE(Running()) << "Page Up in the view";
    QTest::keyClick(window->Find<PracticeViewFeature>()->View(), Qt::Key_PageUp);
    EXPECT_FALSE(Running());
    window->Find<PracticeViewFeature>()->View()->close();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("startStopKeyName=PageUp"));

    Restart();
    EXPECT_EQ(Item()->text(), "Start/Stop &Key: Page Up");
    keys = keyMenu();
    ASSERT_NE(keys, nullptr);
    keys->actions()[6]->trigger(); // Space
    QListWidget* roots = List(Ctl::Roots);
    roots->setFocus();
    roots->setCurrentRow(3);
    const bool selected = roots->item(3)->isSelected();
    QTest::keyClick(roots, Qt::Key_Space);
    EXPECT_FALSE(Running()) << "Space in a list is the list's";
    EXPECT_NE(roots->item(3)->isSelected(), selected);
    window->Control(Ctl::Volume)->setFocus();
    QTest::keyClick(window->Control(Ctl::Volume), Qt::Key_Space);
    EXPECT_TRUE(Running()) << "on a slider, Space starts the run";
    window->OnStop();
}

TEST_F(StartStopKey, TickedInTheFileTheKeyWorksFromTheStart)
{
    WriteSettingsFile("[tesk]\nstartStopKey=1\n");
    Restart();
    PressPageDownIn(List(Ctl::Strings));
    EXPECT_TRUE(Running());
}

// The foot switch: a press starts a stopped run, a press during a run brings the next chord at once, and a press
// held for a second stops the run. Chosen in its dialog, the port is kept in its own key.
TEST_F(StartStopKey, AFootSwitchStartsMovesOnAndStopsTheRun)
{
    window->Find<FootSwitchFeature>()->OnPedal(PedalEvent::Press);
    window->Find<FootSwitchFeature>()->OnPedal(PedalEvent::Release);
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->ChordsPracticed(), 0);
    window->Find<FootSwitchFeature>()->OnPedal(PedalEvent::Press);
    window->Find<FootSwitchFeature>()->OnPedal(PedalEvent::Release);
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->ChordsPracticed(), 1) << "the next chord came at once";
    window->Find<FootSwitchFeature>()->OnPedal(PedalEvent::Press);
    QTest::qWait(1300);
    EXPECT_FALSE(Running()) << "held for a second";

    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_FALSE(ReadSettingsFile().contains("footSwitch")) << "none chosen: the file is as it was";
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board\n");
    Restart();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return window->MenuCommand(Cmd::FootSwitch)->text() == "&Foot Switch (Not Connected)..."; }, 3000));
    EXPECT_FALSE(window->MenuCommand(Cmd::FootSwitch)->toolTip().isEmpty()) << "and why, when pointed at";
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("footSwitch=Pedal Board")) << "a switch unplugged for now stays chosen";
}

// The foot switch for real: a private JACK server, a sustain pedal on a port of the test's own, chosen in the
// foot switch dialog. Pressed, the run starts; pressed again and held, it moves on and then stops.
TEST_F(StartStopKeyOnJack, ASustainPedalOnAJackPortStartsAndStopsTheRun)
{
    if (!HaveProgram("jackd") || !HaveProgram("jack_lsp"))
        GTEST_SKIP() << "jackd and jack_lsp are needed for a real MIDI port";
    if (access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer, so JACK's ports are not the ones listed";
    const std::string dir = MakeTempDir();
    const std::string name = PrivateJackServerName();
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ChildProcess jack({"jackd", "-n", name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"},
                      dir + "/jackd.log");
    for (int i = 0; i < 100 && RunCommand("jack_lsp >/dev/null 2>&1") != 0; ++i)
        Sleep(50);
    if (RunCommand("jack_lsp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "JACK cannot run here: " << ReadFile(dir + "/jackd.log");
    // The pedal: a port of the test's own on the JACK server, sending controller 64.
    RtMidiOut pedal(RtMidi::UNIX_JACK, "test-pedal");
    pedal.openVirtualPort("out");
    const auto sustain = [&pedal](unsigned char value) {
        const std::vector<unsigned char> message{0xB0, 64, value};
        pedal.sendMessage(&message);
    };

    QStringList offered;
    ModalSeam::AnswerDialogsWith([&offered](QDialog& dialog) {
        auto& choice = dynamic_cast<QInputDialog&>(dialog);
        offered = choice.comboBoxItems();
        for (const QString& port : offered) {
            if (port.contains("test-pedal"))
                choice.setTextValue(port);
        }
        return int(QDialog::Accepted);
    });
    window->MenuCommand(Cmd::FootSwitch)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&offered] { return !offered.isEmpty(); }, 5000)) << "the ports, listed off the window";
    ASSERT_EQ(offered.first(), "None");
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return window->MenuCommand(Cmd::FootSwitch)->text().contains("test-pedal"); }, 5000))
        << window->MenuCommand(Cmd::FootSwitch)->toolTip().toStdString();

    sustain(127);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Running(); }, 2000));
    sustain(0);
    QTest::qWait(200);
    sustain(127);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->ChordsPracticed() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Running(); }, 3000)) << "held down, the pedal stops the run";
    sustain(0);
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("footSwitch=test-pedal")) << ReadSettingsFile().toStdString();
    RunCommand("rm -rf '" + dir + "'");
}

} // namespace
