// Options > Listen to Guitar through the real window and a real sound server: a strummed shape is heard during the
// guess time, a wrong one is not, and nothing is recorded while the item is off.

#include "WindowFixture.h"

#include "PluckedNote.h"
#include "PrivatePulseServer.h"
#include "RenderedStrum.h"

#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"

#include "app/listening/CGuitarInputDlg.h"
#include "app/listening/CTunerDlg.h"
#include "app/module/ModuleLoader.h"
#include "history/HistoryDatabase.h"
#include "midi/SystemMidiOut.h"

#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

class ListenToGuitar : public WindowTest {
protected:
    QAction* Item() const { return window->MenuCommand(Cmd::ListenToGuitar); }
    QLabel* FoundReadout() const
    {
        for (QLabel* label : window->ClientArea()->findChildren<QLabel*>()) {
            if (label->accessibleName() == QStringLiteral("Found by ear"))
                return label;
        }
        return nullptr;
    }

    // The sounding notes of the chord on show, one moved by `shift` semitones at `position` if asked.
    ChordListener::Notes ChordOnShow(int position = -1, int shift = 0) const
    {
        ChordListener::Notes notes{};
        for (int i = 0; i < 4; ++i) {
            const VoicingNote& note = window->Voicer().NoteAt(i);
            notes[static_cast<std::size_t>(i)] = PitchAt(note.string, note.fret) + (i == position ? shift : 0);
        }
        return notes;
    }

    // A run of one known shape, Cmaj7 drop 2 from the A string (C3 G3 B3 E4), with a 20 s guess time that the
    // strums fit in.
    void StartCmaj7Run()
    {
        Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(20);
        SelectOnly(Ctl::Roots, {0});
        SelectOnly(Ctl::ChordFlavors, {0});
        SelectOnly(Ctl::Strings, {1});
        SelectOnly(Ctl::Inversions, {0});
        window->OnStart();
    }

    void Strum(const ChordListener::Notes& notes)
    {
        const std::vector<float> signal = RenderedStrum(notes);
        ASSERT_FALSE(signal.empty()) << "no General MIDI soundfont";
        ASSERT_TRUE(PrivatePulseServer::Play(signal.data(), signal.size()));
    }
};
// The same with a real server of its own (sound or MIDI): the tests that take real time.
using ListenToGuitarOnAServer = ListenToGuitar;

TEST_F(ListenToGuitarOnAServer, HearsTheRightShapeDuringTheGuessTimeAndNotAWrongOne)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();

    EXPECT_FALSE(Item()->isChecked()) << "off by default";
    QMenu* run = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->title() == QStringLiteral("&Run"))
            run = menu;
    }
    ASSERT_NE(run, nullptr);
    run->popup(window->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(300);
    run->hide();
    window->OnStart();
    QTest::qWait(300);
    EXPECT_EQ(PrivatePulseServer::Recorders(), "") << "the item is off, its menu opened: nothing records";
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0") << "and the counter is as it always was";
    window->OnStop();

    Item()->trigger();
    ASSERT_TRUE(Item()->isChecked());
    StartCmaj7Run();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    ASSERT_EQ(ChordOnShow(), (ChordListener::Notes{48, 55, 59, 64}));
    Strum(ChordOnShow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    EXPECT_EQ(window->Run().Outcome().Heard(), (ChordListener::Flags{true, true, true, true}));
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0") << "the chords practised, as always";
    EXPECT_EQ(FoundReadout()->text(), "Found by ear: 1 of 1");
    EXPECT_TRUE(FoundReadout()->isVisible());
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("Heard: "));
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("Chords found by ear: 1 of 1"));
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains(". Found by ear")) << "this chord was found";

    // A new chord, played with its second note a semitone flat: rings for what was right, no find, and the F#
    // played for the G marked on the D string (named with sharps, as the chord is).
    window->OnStop();
    Get<TrackBar>(Ctl::PickFlatKeys)->setValue(0);
    window->OnStart();
    EXPECT_EQ(window->Run().Outcome().Heard(), ChordListener::Flags{});
    Strum(ChordOnShow(1, -1));
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().Marks()[1] == 54; }, 3000));
    EXPECT_EQ(window->Run().Outcome().ChordsFound(), 1);
    EXPECT_FALSE(window->Run().Outcome().Heard()[1]);
    EXPECT_EQ(window->Run().Outcome().Marks(), (std::array<int, 4>{0, 54, 0, 0}));
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("4th String (D): F# (#11) heard, G wanted"))
        << window->ClientArea()->accessibleDescription().toStdString();
    EXPECT_EQ(FoundReadout()->text(), "Found by ear: 1 of 2") << "found against listened, never above it";
    EXPECT_FALSE(window->ClientArea()->accessibleDescription().contains(". Found by ear"));

    // Off again: the listening stops and the counter is as before.
    Item()->trigger();
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_FALSE(FoundReadout()->isVisible());
    window->OnStop();
}

// Options > Next Chord When Found: the shape strummed right shows all its dots at once, and two ticks later the next
// chord comes, without waiting out the guess time and the hints.
TEST_F(ListenToGuitarOnAServer, WithNextChordWhenFoundAFoundChordShowsItsDotsThenMovesOn)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();

    Item()->trigger();
    window->MenuCommand(Cmd::NextChordWhenFound)->trigger();
    StartCmaj7Run();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    Strum(ChordOnShow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    EXPECT_EQ(window->ChordsPracticed(), 0) << "found in the guess time";
    for (const HintSlot& slot : window->Hints())
        EXPECT_FALSE(slot.Empty()) << "every dot shows once the chord is found";
    // The window's own timer ticks too, so only the moment's end is pinned here (its length by the session's
    // rules): two ticks at most, far inside the 20 s guess time.
    Tick(2);
    EXPECT_EQ(window->ChordsPracticed(), 1) << "the next chord came";
    window->OnStop();
}

// A sound server that crashes and comes back on the same socket: the next chord listens again, without the
// player touching the item.
TEST_F(ListenToGuitarOnAServer, ListeningComesBackWithACrashedServer)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();

    Item()->trigger();
    StartCmaj7Run();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    window->OnStop();

    server.CrashAndRestart();
    ASSERT_TRUE(server.Ready()) << server.Log();
    window->OnStart(); // the next chord
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000))
        << "no recording stream on the server that came back";
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_EQ(Item()->text(), QStringLiteral("&Listen to Guitar"));
    Strum(ChordOnShow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    window->OnStop();
}

TEST_F(ListenToGuitar, WithoutAnInputTheItemSaysWhyAndARunGoesOn)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    // The first tick opens Guitar Input... at once, where an input is chosen; cancelled, the item says why.
    std::vector<QString> asked;
    ModalSeam::AnswerDialogsWith([&asked](QDialog& dialog) {
        asked.push_back(dialog.windowTitle());
        return int(QDialog::Rejected);
    });
    Item()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return !asked.empty(); }, 5000)) << "no Guitar Input dialog";
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("Ostrel - Guitar Input")});
    EXPECT_FALSE(Item()->isEnabled());
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_TRUE(Item()->statusTip().contains("no sound server")) << Item()->statusTip().toStdString();
    // The reason where it is seen: in the item's text, which screen readers read, and whole on pointing at it.
    EXPECT_TRUE(Item()->text().contains("No Audio Input")) << Item()->text().toStdString();
    EXPECT_TRUE(Item()->toolTip().contains("no sound server")) << Item()->toolTip().toStdString();

    SelectOnly(Ctl::ChordTones, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    window->OnStart();
    Tick(2);
    EXPECT_FALSE(window->Hints()[0].Empty() && window->Hints()[1].Empty() && window->Hints()[2].Empty() &&
                 window->Hints()[3].Empty())
        << "the first hint came as without listening";
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
}

// The interface chosen before is plugged in after the start: the item stays ticked and says so, listening starts
// once the input is there, and the choice is kept.
TEST_F(ListenToGuitarOnAServer, AChosenInputNotThereAtTheStartIsWaitedFor)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    WriteSettingsFile("[tesk]\nlistenToGuitar=1\nguitarInput=usb_guitar\n");
    Restart();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Item()->text().contains("Not There"); }, 5000))
        << Item()->text().toStdString();
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_TRUE(Item()->isEnabled());
    ASSERT_EQ(RunCommand("pactl load-module module-remap-source source_name=usb_guitar master=guitar.monitor "
                         "source_properties=device.description=USB_Guitar >/dev/null"),
              0);
    StartCmaj7Run(); // the chord's change looks for the input again
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Item()->text() == QStringLiteral("&Listen to Guitar"); }, 3000))
        << Item()->text().toStdString();
    Strum(ChordOnShow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    window->OnStop();
    window->close();
    EXPECT_TRUE(ReadSettingsFile().contains("listenToGuitar=1")) << ReadSettingsFile().toStdString();
    EXPECT_TRUE(ReadSettingsFile().contains("guitarInput=usb_guitar"));
}

TEST_F(ListenToGuitar, IsKeptInItsOwnKeyOnlyOnceTicked)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_FALSE(ReadSettingsFile().contains("listenToGuitar"));

    // Ticked in the file, and no input this time: the item is off for now, and the file keeps the choice.
    WriteSettingsFile("[tesk]\nlistenToGuitar=1\n");
    Restart();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Item()->isEnabled(); }, 5000));
    EXPECT_FALSE(Item()->isChecked());
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("listenToGuitar=1"));
}

} // namespace

// With Keep Practice History ticked, a chord found by ear is recorded as found, with the time from the chord change
// to the find; one listened to and not found, as not found.
TEST_F(ListenToGuitarOnAServer, TheRecordKeepsEachFindAndItsTime)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    const std::string path =
        (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ostrel/history.sqlite")
            .toStdString();
    std::filesystem::remove(path);

    window->MenuCommand(Cmd::KeepHistory)->trigger();
    Item()->trigger();
    StartCmaj7Run();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    QTest::qWait(400);
    Strum(ChordOnShow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    window->OnStop();
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    window->OnStart();
    // Listened to (sound comes from the input), and its guess time ends unheard: ticks until the first hint.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsListened() == 2; }, 3000));
    for (int i = 0; i < 5 && std::all_of(window->Hints().begin(), window->Hints().end(),
                                         [](const HintSlot& slot) { return slot.Empty(); });
         ++i)
        Tick();
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    window.reset();

    std::string message;
    const auto history = HistoryDatabase::OpenToRead(path, message);
    ASSERT_TRUE(history) << message;
    std::vector<ChordRecord> records;
    history->ForEach([&records](const ChordRecord& r) { records.push_back(r); });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].result, ChordResult::Found);
    EXPECT_GT(records[0].findMs, 400) << "the strum came 0.4 s after the change at the earliest";
    EXPECT_LT(records[0].findMs, 5000);
    EXPECT_EQ(records[1].result, ChordResult::NotFound);
    EXPECT_EQ(records[1].findMs, -1);
}

// Speakers and microphone in one: the program's built-in synthesizer plays into the sink whose monitor the
// microphone records. Its own whole chord, four seconds before the change, and its release and reverb after it,
// must never count, though the same chord comes again; once each guess time is over, its notes show as missing.
TEST(ListenToGuitarBesideTheSpeakers, TheProgramsOwnChordIsNeverHeard)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    ModalSeam::AnswerDialogsWith([](QDialog&) { return QDialog::Accepted; });
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tesk.ini");
    SystemMidiOut midi(SynthConfig{}, OpenSynthFromModule, ListPortsFromModule);
    COstrelDlg window(midi, SystemInputDevices());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);

    qobject_cast<TrackBar*>(window.Control(Ctl::ChangeChordEvery))->setValue(1);
    window.MenuCommand(Cmd::ListenToGuitar)->trigger();
    window.OnStart();
    float loudest = 0;
    bool heardAny = false, missingShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* level = window.ClientArea()->findChild<QProgressBar*>();
        loudest = std::max(loudest, level && level->isVisible() ? static_cast<float>(level->value()) : 0.0f);
        for (bool heard : window.Run().Outcome().Heard())
            heardAny = heardAny || heard;
        missingShown = missingShown || window.ClientArea()->accessibleDescription().contains("Not heard: ");
    });
    watch.start(20);
    // Three chord changes, in real time: each chord's guess time begins four seconds after its whole chord sounded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ChordsPracticed() == 3; }, 60000));
    // The last guess time, listened to once sound comes for it (later on a busy machine) and a second more.
    (void)QTest::qWaitFor([&] { return window.Run().Outcome().ChordsListened() > 3; }, 5000);
    QTest::qWait(1000);
    // Read before the stop: a chord stopped within its guess time with nothing played is not counted as listened.
    const int listened = window.Run().Outcome().ChordsListened();
    window.OnStop();
    EXPECT_FALSE(heardAny);
    EXPECT_EQ(window.Run().Outcome().ChordsFound(), 0);
    EXPECT_GT(listened, 3);
    EXPECT_TRUE(missingShown);
    EXPECT_GT(loudest, 20) << "the program's tail reached the microphone above -40 dBFS";
    ModalSeam::AnswerDialogsWith({});
}

// Ticked with no input to listen with, the item opens Guitar Input... at once; the input chosen there is listened
// to, the item ticked, without a second click.
TEST_F(ListenToGuitarOnAServer, TheFirstTickWithoutAnInputOpensGuitarInputAndListensToTheOneChosen)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    ASSERT_EQ(RunCommand("pactl set-default-source guitar.monitor"), 0);
    int asked = 0;
    ModalSeam::AnswerDialogsWith([&asked](QDialog& dialog) {
        ++asked;
        auto& inputDialog = dynamic_cast<CGuitarInputDlg&>(dialog);
        if (!QTest::qWaitFor([&] { return inputDialog.InputList()->isEnabled(); }, 5000))
            return int(QDialog::Rejected);
        for (int row = 0; row < inputDialog.InputList()->count(); ++row) {
            if (inputDialog.InputList()->item(row)->text() == "Guitar_Microphone")
                inputDialog.InputList()->setCurrentRow(row);
        }
        return int(QDialog::Accepted);
    });
    Item()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return asked > 0; }, 5000)) << "the tick did not open Guitar Input...";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Item()->isChecked() && Item()->isEnabled(); }, 5000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Item()->text(), QStringLiteral("&Listen to Guitar"));
    StartCmaj7Run();
    Strum(ChordOnShow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000))
        << "the chosen input is listened to";
    window->OnStop();
    ModalSeam::AnswerDialogsWith({});
}

// Options > Guitar Input...: the server's inputs by their desktop names; with the desktop's default on the monitor of
// an output, the item says there is no guitar input and why; the microphone chosen in the dialog is listened to
// and kept in its own key.
TEST_F(ListenToGuitarOnAServer, TheInputIsChosenAndAMonitorIsNeverTakenByDefault)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    ASSERT_EQ(RunCommand("pactl set-default-source guitar.monitor"), 0);

    bool asked = false;
    ModalSeam::AnswerDialogsWith([&asked](QDialog&) {
        asked = true;
        return int(QDialog::Rejected);
    });
    Item()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return asked; }, 5000)) << "the tick did not open Guitar Input...";
    EXPECT_FALSE(Item()->isEnabled());
    EXPECT_TRUE(Item()->text().contains("No Audio Input"));
    EXPECT_TRUE(Item()->toolTip().contains("records what the computer plays")) << Item()->toolTip().toStdString();

    QStringList rows;
    QString levelWord;
    ModalSeam::AnswerDialogsWith([&rows, &levelWord](QDialog& dialog) {
        auto& inputDialog = dynamic_cast<CGuitarInputDlg&>(dialog);
        if (!QTest::qWaitFor([&] { return inputDialog.InputList()->isEnabled(); }, 5000))
            return int(QDialog::Rejected);
        for (int row = 0; row < inputDialog.InputList()->count(); ++row)
            rows << inputDialog.InputList()->item(row)->text();
        inputDialog.InputList()->setCurrentRow(rows.indexOf("Guitar_Microphone"));
        // The meter records the highlighted input: a strum shows on it, with a word on its level.
        const std::vector<float> signal = RenderedStrum({48, 55, 59, 64});
        PrivatePulseServer::Play(signal.data(), signal.size());
        QTest::qWait(200);
        levelWord = inputDialog.LevelWord()->text();
        return int(QDialog::Accepted);
    });
    window->MenuCommand(Cmd::GuitarInput)->trigger();
    EXPECT_EQ(rows, (QStringList{"Desktop default (Monitor of Null Output)",
                                 "Monitor of Null Output (what the computer plays)", "Guitar_Microphone"}));
    EXPECT_EQ(levelWord, "Good level");
    EXPECT_TRUE(Item()->isEnabled()) << "another input: the item is tried again";
    Item()->setChecked(true);
    StartCmaj7Run();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000));
    // The default is still the monitor, which is refused: a find is the microphone's.
    Strum(ChordOnShow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->Run().Outcome().ChordsFound() == 1; }, 3000));
    window->OnStop();
    window->close();
    EXPECT_TRUE(ReadSettingsFile().contains("guitarInput=guitar_mic")) << ReadSettingsFile().toStdString();
}

namespace {

// Run > Tune Guitar... through the real window and a real sound server: an A string plucked 20 cents flat is read as
// such, the reading is held a moment after the string dies away, and closing the tuner stops its recording.
TEST_F(ListenToGuitarOnAServer, TuneGuitarReadsAPluckedStringAndStopsRecordingWhenClosed)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    PluckedNote note;
    note.hertz = 110 * std::pow(2.0, -20 / 1200.0);
    note.seconds = 1.5;
    const std::vector<float> pluck = note.Render();
    QString shownString, shownCents, state, held, afterwards;
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        auto& tuner = dynamic_cast<CTunerDlg&>(dialog);
        if (!QTest::qWaitFor([] { return !PrivatePulseServer::Recorders().empty(); }, 5000))
            return int(QDialog::Rejected);
        std::thread player([&pluck] { PrivatePulseServer::Play(pluck.data(), pluck.size()); });
        (void)QTest::qWaitFor([&] { return tuner.StringText()->text() == QStringLiteral("5  A2"); }, 5000);
        QTest::qWait(600); // the pluck read for half a second
        shownString = tuner.StringText()->text();
        shownCents = tuner.CentsText()->text();
        player.join();
        state = tuner.StateText()->text();
        held = tuner.StringText()->text();
        (void)QTest::qWaitFor([&] { return tuner.StringText()->text() == QStringLiteral("Pluck a string"); }, 3000);
        afterwards = tuner.StringText()->text();
        return int(QDialog::Rejected);
    });
    window->MenuCommand(Cmd::TuneGuitar)->trigger();
    ModalSeam::AnswerDialogsWith({});
    EXPECT_EQ(shownString, QStringLiteral("5  A2"));
    // "−20.0 cents, flat: tune up", within a cent or two of the pluck (the server's resampling included).
    ASSERT_TRUE(shownCents.endsWith(QStringLiteral(" cents, flat: tune up"))) << shownCents.toStdString();
    const double cents = shownCents.section(' ', 0, 0).mid(1).toDouble();
    EXPECT_NEAR(cents, 20, 1.0) << shownCents.toStdString();
    EXPECT_EQ(state, QStringLiteral("Listening to the guitar input"));
    EXPECT_EQ(held, QStringLiteral("5  A2")) << "the reading is held as the string stops";
    EXPECT_EQ(afterwards, QStringLiteral("Pluck a string"));
    EXPECT_TRUE(QTest::qWaitFor([] { return PrivatePulseServer::Recorders().empty(); }, 3000))
        << "the closed tuner still records";
}

TEST_F(ListenToGuitar, TuneGuitarWithoutASoundServerSaysWhy)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/ostrel-native", 1);
    QString state, shown;
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        auto& tuner = dynamic_cast<CTunerDlg&>(dialog);
        (void)QTest::qWaitFor([&] { return tuner.StateText()->text().startsWith("Cannot listen: "); }, 5000);
        state = tuner.StateText()->text();
        shown = tuner.StringText()->text();
        return int(QDialog::Rejected);
    });
    window->MenuCommand(Cmd::TuneGuitar)->trigger();
    ModalSeam::AnswerDialogsWith({});
    EXPECT_TRUE(state.startsWith("Cannot listen: ") && state.contains("no sound server")) << state.toStdString();
    EXPECT_EQ(shown, QStringLiteral("Pluck a string"));
}

TEST(TunerWords, SayTheCentsAndWhichWayToTurn)
{
    const auto words = [](double cents) { return CTunerDlg::CentsWords(Tuner::Reading{110, 5, 45, cents}); };
    EXPECT_EQ(words(-20.04), QStringLiteral("−20.0 cents, flat: tune up"));
    EXPECT_EQ(words(7.25), QStringLiteral("+7.3 cents, sharp: tune down"));
    EXPECT_EQ(words(-1.5), QStringLiteral("In tune (−1.5 cents)"));
    EXPECT_EQ(words(-0.04), QStringLiteral("In tune (+0.0 cents)")) << "no minus sign on a rounded zero";
    EXPECT_EQ(CTunerDlg::CentsWords(std::nullopt), QString());
    EXPECT_EQ(CTunerDlg::StringWords(Tuner::Reading{82.4, 6, 40, 0}), QStringLiteral("6  E2"));
}

} // namespace
