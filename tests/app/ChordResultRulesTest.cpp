// The window's rules for a chord's result, with an input and a foot switch of the test's own: what the player
// reads beside the Stop button and what the record keeps, when the input comes and goes and the pedal is held.

#include "WindowFixture.h"

#include "app/footswitch/FootSwitchFeature.h"

#include "app/announce/Announcer.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "history/HistoryDatabase.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>

#include <filesystem>

namespace {

class ChordResultRules : public WindowTest {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(std::filesystem::path(HistoryPath()).parent_path());
        inputs = &fakeInputs;
        WindowTest::SetUp();
        window->StopTimer(); // the test's ticks alone: its waits for other threads move no chord on
        SelectOnly(Ctl::Roots, {0});
        SelectOnly(Ctl::ChordFlavors, {0});
        SelectOnly(Ctl::Strings, {1});
        SelectOnly(Ctl::Inversions, {0});
        Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(3);
    }
    // What the record holds once the window is gone (what waited is written).
    std::vector<ChordRecord> Records()
    {
        window.reset();
        return HistoryRecords();
    }
    void ListenAndKeepHistory()
    {
        window->MenuCommand(Cmd::KeepHistory)->trigger();
        window->MenuCommand(Cmd::ListenToGuitar)->trigger();
        ASSERT_NE(fakeInputs.listener, nullptr);
    }
    // The readout beside the Stop button of that accessible name, while shown; empty otherwise.
    QString Readout(const QString& name) const
    {
        for (QLabel* label : window->ClientArea()->findChildren<QLabel*>()) {
            if (label->accessibleName() == name && !label->isHidden())
                return label->text();
        }
        return {};
    }
    QString FoundText() const { return Readout(QStringLiteral("Found by ear")); }
    QString GradeText() const { return Readout(QStringLiteral("Grade")); }
    static ChordListener::Hearing Sound(std::int64_t ms, bool found = false)
    {
        ChordListener::Hearing hearing;
        hearing.audioMs = ms;
        hearing.found = found;
        hearing.heard = {true, true, true, found};
        return hearing;
    }
};

// The sound server restarts: the chord began without the input, the input came back, and the chord was found.
TEST_F(ChordResultRules, AFindAfterTheInputCameBackCountsAsListened)
{
    ListenAndKeepHistory();
    FakeGuitarListening& listener = *fakeInputs.listener;
    listener.availability = GuitarListening::Availability::Available;
    listener.Tell(); // heard once, then the server goes
    listener.availability = GuitarListening::Availability::Lost;
    window->OnStart();
    listener.Tell();
    EXPECT_TRUE(window->MenuCommand(Cmd::ListenToGuitar)->text().contains("Input Lost"));
    EXPECT_EQ(FoundText(), "Found by ear: 0 of 0");
    listener.availability = GuitarListening::Availability::Available;
    listener.Hears(Sound(200));
    EXPECT_EQ(FoundText(), "Found by ear: 0 of 1");
    listener.Hears(Sound(700, true));
    EXPECT_EQ(FoundText(), "Found by ear: 1 of 1");
    window->OnStop();
    const std::vector<ChordRecord> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].result, ChordResult::Found);
}

// Ticked in the settings file, listening counts from the first chord, as ticked by hand.
TEST_F(ChordResultRules, ListeningTickedInTheFileCountsFinds)
{
    WriteSettingsFile("[tesk]\nlistenToGuitar=1\n");
    Restart();
    window->StopTimer();
    ASSERT_NE(fakeInputs.listener, nullptr);
    window->OnStart();
    fakeInputs.listener->Hears(Sound(200));
    fakeInputs.listener->Hears(Sound(700, true));
    EXPECT_EQ(FoundText(), "Found by ear: 1 of 1");
}

// With the input lost, nobody listened: no "not heard" rings, nothing counted, and the record has no grade.
TEST_F(ChordResultRules, AChordWithNoSoundIsUngraded)
{
    ListenAndKeepHistory();
    fakeInputs.listener->availability = GuitarListening::Availability::Lost;
    window->OnStart();
    fakeInputs.listener->Tell();
    Tick(4); // past the guess time
    EXPECT_FALSE(window->Hints()[0].Empty()) << "the first hint is out";
    EXPECT_EQ(window->Run().Outcome().Missing(), (std::array<bool, 4>{}));
    EXPECT_FALSE(window->ClientArea()->accessibleDescription().contains("Not heard"));
    EXPECT_EQ(FoundText(), "Found by ear: 0 of 0");
    window->OnStop();

    // The same with sound, not found: the notes were missed.
    window->OnStart();
    fakeInputs.listener->availability = GuitarListening::Availability::Available;
    fakeInputs.listener->Hears(Sound(300));
    Tick(4);
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("Not heard"));
    EXPECT_EQ(FoundText(), "Found by ear: 0 of 1");
    window->OnStop();

    const std::vector<ChordRecord> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].result, ChordResult::Ungraded);
    EXPECT_EQ(records[1].result, ChordResult::NotFound);
}

// The foot switch: a press brings the next chord; held a second, the run stops and that chord leaves no record.
// F7 and F8 overrule the ear for the chord on show: the grade shows where the count of finds was, the record
// keeps it as the result with the ear's find time, and the next chord shows the count again.
TEST_F(ChordResultRules, TheGradeKeysOverruleTheEar)
{
    ListenAndKeepHistory();
    FakeGuitarListening& listener = *fakeInputs.listener;
    window->OnStart();
    listener.Hears(Sound(200));
    listener.Hears(Sound(700, true)); // found by ear, but the player knows a string buzzed
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_EQ(GradeText(), "Graded: missed it");
    EXPECT_TRUE(FoundText().isEmpty()) << "the grade shows where the count was";
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("Graded: missed it"));
    EXPECT_EQ(window->Run().Outcome().ChordsFound(), 1) << "the count of finds stays the ear's";
    window->OnStop();

    window->OnStart();
    listener.Hears(Sound(300)); // listened to, not found: the room is loud
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(GradeText(), "Graded: knew it");
    const int practised = window->ChordsPracticed();
    for (int i = 0; i < 40 && window->ChordsPracticed() == practised; ++i)
        Tick();
    EXPECT_TRUE(GradeText().isEmpty()) << "a new chord: the count again";
    EXPECT_TRUE(FoundText().startsWith("Found by ear"));
    window->OnStop();

    const std::vector<ChordRecord> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].result, ChordResult::Missed);
    EXPECT_GE(records[0].findMs, 0) << "with the ear's find time";
    EXPECT_EQ(records[1].result, ChordResult::Knew);
    EXPECT_GE(records[1].findMs, 0) << "not heard: the moment F7 was pressed";
    EXPECT_EQ(records[2].result, ChordResult::Ungraded) << "the last chord, neither heard nor graded";
}

TEST_F(ChordResultRules, AHoldOfTheFootSwitchWritesNoExtraChord)
{
    fakeInputs.SetPorts({"Pedal Board"});
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board\nkeepHistory=1\n");
    Restart();
    window->StopTimer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return fakeInputs.SwitchOpen(); }, 3000));
    fakeInputs.Press(true);
    fakeInputs.Press(false);
    ASSERT_TRUE(window->Timeline().GetState() != PracticeTimeline::Idle);
    fakeInputs.Press(true); // the next chord, and the hold begins
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Timeline().GetState() == PracticeTimeline::Idle; }, 3000));
    EXPECT_EQ(window->ChordsPracticed(), 1);
    EXPECT_EQ(Records().size(), 1u) << "the chord the press brought was never practised";
}

// The pedal's press, its hold and a key each do what the player chose under Foot Switch Actions, kept in a key each.
TEST_F(ChordResultRules, TheFootSwitchsGesturesDoWhatThePlayerChose)
{
    fakeInputs.SetPorts({"Pedal Board"});
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board\nkeepHistory=1\nfootSwitchPress=again\n");
    Restart();
    window->StopTimer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return fakeInputs.SwitchOpen(); }, 3000));
    QMenu* key = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->title() == "A &Key of the Foot Switch Played")
            key = menu;
    }
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->actions().size(), 4);
    EXPECT_TRUE(key->actions()[0]->isChecked()) << "a key brings the next chord, as it always did";
    key->actions()[3]->trigger(); // Knew It

    window->OnStart();
    const int fromItsStart = window->Timeline().StepsToFirstHint();
    Tick();                 // a second into the chord
    fakeInputs.Press(true); // again
    fakeInputs.Press(false);
    EXPECT_EQ(window->ChordsPracticed(), 0);
    EXPECT_EQ(window->Timeline().StepsToFirstHint(), fromItsStart) << "the chord from its start";
    fakeInputs.Press(true, true); // a key: knew it
    fakeInputs.Press(false);
    EXPECT_EQ(window->Run().Outcome().Result(), ChordResult::Knew);
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    const QByteArray file = ReadSettingsFile();
    EXPECT_TRUE(file.contains("footSwitchPress=again"));
    EXPECT_TRUE(file.contains("footSwitchKey=knewIt"));
    EXPECT_FALSE(file.contains("footSwitchHold")) << "never chosen";
    const std::vector<ChordRecord> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].result, ChordResult::Knew) << "the chord again is still the one chord";
}

// A USB pedal pulled out says so in the menu, and works again by itself once plugged back in.
TEST_F(ChordResultRules, AFootSwitchPluggedBackInWorksByItself)
{
    QAction* item = window->MenuCommand(Cmd::FootSwitch);
    fakeInputs.SetPorts({"Pedal Board:Pedal 20:0"});
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board:Pedal 20:0\n");
    Restart();
    window->StopTimer();
    item = window->MenuCommand(Cmd::FootSwitch);
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text() == "&Foot Switch: Pedal Board:Pedal 20:0..."; }, 3000));
    fakeInputs.SetPorts({});
    // Missing from two listings a second apart.
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text() == "&Foot Switch (Not Connected)..."; }, 5000));
    EXPECT_TRUE(item->toolTip().contains("went away")) << item->toolTip().toStdString();
    fakeInputs.Press(true); // nothing there to press
    EXPECT_EQ(window->Timeline().GetState(), PracticeTimeline::Idle);
    fakeInputs.SetPorts({"Pedal Board:Pedal 24:0"}); // back, under the numbers of a new plugging-in
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text().startsWith("&Foot Switch: "); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fakeInputs.SwitchOpen(); }, 3000));
    fakeInputs.Press(true);
    fakeInputs.Press(false);
    EXPECT_NE(window->Timeline().GetState(), PracticeTimeline::Idle) << "the pedal starts the run again";
}

// Pulled out while held down, the pedal sends no release: that is no hold, and the run goes on with its chord.
TEST_F(ChordResultRules, AFootSwitchPulledOutWhileHeldIsNoHold)
{
    fakeInputs.SetPorts({"Pedal Board:Pedal 20:0"});
    WriteSettingsFile("[tesk]\nfootSwitch=Pedal Board:Pedal 20:0\n");
    Restart();
    window->StopTimer();
    QAction* item = window->MenuCommand(Cmd::FootSwitch);
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text().startsWith("&Foot Switch: "); }, 3000));
    window->OnStart();
    fakeInputs.Press(true); // the next chord, and held...
    const std::string chord = window->ChordTitle();
    fakeInputs.SetPorts({}); // ...when the cable comes out
    QTest::qWait(1500);
    EXPECT_NE(window->Timeline().GetState(), PracticeTimeline::Idle) << "the run was stopped";
    EXPECT_EQ(window->ChordTitle(), chord);
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text() == "&Foot Switch (Not Connected)..."; }, 5000));
    EXPECT_NE(window->Timeline().GetState(), PracticeTimeline::Idle);

    fakeInputs.SetPorts({"Pedal Board:Pedal 20:0"}); // a real hold still stops
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->text().startsWith("&Foot Switch: "); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fakeInputs.SwitchOpen(); }, 3000));
    fakeInputs.Press(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Timeline().GetState() == PracticeTimeline::Idle; }, 3000));
    fakeInputs.Press(false);
}

// The dialog says what the pedal does as Foot Switch Actions has it, not as it did at first.
TEST_F(ChordResultRules, TheFootSwitchDialogSaysWhatTheGesturesDo)
{
    QString said;
    ModalSeam::AnswerDialogsWith([&said](QDialog& dialog) {
        said = dynamic_cast<QInputDialog&>(dialog).labelText();
        return int(QDialog::Rejected);
    });
    window->Find<FootSwitchFeature>()->ChoosePedalAction(PedalGesture::Hold, "again");
    window->MenuCommand(Cmd::FootSwitch)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&said] { return !said.isEmpty(); }, 3000));
    EXPECT_TRUE(said.contains("held for a second: same chord again")) << said.toStdString();
    EXPECT_TRUE(said.contains("pressed: next chord (starts a run)")) << said.toStdString();
}

// A MIDI server that answers nothing (a stopped JACK server) holds neither the window nor its going.
TEST_F(ChordResultRules, AHungMidiServerHoldsNeitherTheWindowNorTheExit)
{
    fakeInputs.Hang();
    window->MenuCommand(Cmd::FootSwitch)->trigger();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(100);
    window->OnStart(); // the window goes on meanwhile
    EXPECT_NE(window->Timeline().GetState(), PracticeTimeline::Idle);
    EXPECT_TRUE(shownDialogs.empty()) << "the dialog waits for the ports";
    // The dialog comes all the same, saying why the inputs are not there; asked again, it comes again.
    QString said;
    ModalSeam::AnswerDialogsWith([&said](QDialog& dialog) {
        said = dynamic_cast<QInputDialog&>(dialog).labelText();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(QTest::qWaitFor([&said] { return !said.isEmpty(); }, 3000));
    EXPECT_TRUE(said.contains("does not answer")) << said.toStdString();
    said.clear();
    window->MenuCommand(Cmd::FootSwitch)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&said] { return !said.isEmpty(); }, 3000));
    ModalSeam::AnswerDialogsWith([this](QDialog& dialog) {
        shownDialogs.push_back(dialog.windowTitle());
        return int(QDialog::Rejected);
    });
    shownDialogs.clear();
    clock.restart();
    window.reset();
    EXPECT_LT(clock.elapsed(), 2000) << "the window's going waited for the server";
    fakeInputs.GoOn(); // the thread given up on ends, and what it brings is dropped
    QTest::qWait(100);
    EXPECT_TRUE(shownDialogs.empty());
}

} // namespace

namespace {

// Options > Announce to Screen Reader: each new chord with its count, each mark, the find with the count of finds and
// the grade are said once, as they happen; unticked, nothing is.
TEST_F(ChordResultRules, AScreenReaderIsToldEachChordMarkFindAndGradeOnce)
{
    ListenAndKeepHistory();
    window->OnStart();
    fakeInputs.listener->Hears(Sound(200));
    EXPECT_EQ(window->findChild<Announcer*>(), nullptr) << "unticked, nothing is said";

    window->MenuCommand(Cmd::Announce)->trigger();
    Announcer* announcer = window->findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    // What it says from now on. (Offscreen there is no accessibility bus: the real window's test reads it there.)
    std::vector<QString> said{announcer->accessibleName()};
    QObject::connect(announcer, &Announcer::Said, [&said](const QString& line) { said.push_back(line); });
    EXPECT_EQ(said[0].toStdString(), "Cmaj7, 5th String (A), Root in Bass. Chords practiced: 0");
    ChordListener::Hearing slip = Sound(700);
    slip.misplayed = {0, 54, 0, 0}; // the fifth G3 played as F#3
    fakeInputs.listener->Hears(slip);
    slip.audioMs = 1300; // held long enough to be marked
    fakeInputs.listener->Hears(slip);
    slip.audioMs = 1500; // and again: not said again
    fakeInputs.listener->Hears(slip);
    fakeInputs.listener->Hears(Sound(1800, true));
    window->Run().Grade(false);
    for (int tick = 0; tick < 20 && window->Run().Outcome().ChordsListened() < 2; ++tick)
        Tick(1);
    ASSERT_EQ(said.size(), 5u);
    // Named by its interval from the root: the fifth's semitone below is the #11.
    EXPECT_EQ(said[1].toStdString(), "4th String (D): F# (#11) heard, G wanted");
    EXPECT_EQ(said[2].toStdString(), "Found by ear: 1 of 1");
    EXPECT_EQ(said[3].toStdString(), "Graded: missed it");
    EXPECT_EQ(said[4].toStdString(), "Cmaj7, 5th String (A), Root in Bass. Chords practiced: 1");
    window->Run().Again(); // the same chord from its start is said again, the count as it stands
    ASSERT_EQ(said.size(), 6u);
    EXPECT_EQ(said[5].toStdString(), said[4].toStdString());
    window->OnStop();
}

} // namespace
