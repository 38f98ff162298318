// Run > Start/Stop Key: while ticked, Page Down (what a page-turning foot pedal sends) starts and stops a run
// wherever the focus is; unticked, the key is the focused control's as it always was.

#include "WindowFixture.h"

#include "app/MainDialogTemplate.h"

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
    window->OnPedal(true);
    window->OnPedal(false);
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->ChordsPracticed(), 0);
    window->OnPedal(true);
    window->OnPedal(false);
    EXPECT_TRUE(Running());
    EXPECT_EQ(window->ChordsPracticed(), 1) << "the next chord came at once";
    window->OnPedal(true);
    QTest::qWait(1300);
    EXPECT_FALSE(Running()) << "held for a second";

    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_FALSE(ReadSettingsFile().contains("footSwitch")) << "none chosen: the file is as it was";
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board\n");
    Restart();
    EXPECT_EQ(window->MenuCommand(Cmd::FootSwitch)->text(), "&Foot Switch (Not Connected)...");
    EXPECT_FALSE(window->MenuCommand(Cmd::FootSwitch)->toolTip().isEmpty()) << "and why, when pointed at";
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("footSwitch=Pedal Board")) << "a switch unplugged for now stays chosen";
}

} // namespace
