// Run > Progressions... through the real window: the run follows a progression key by key, each chord where the
// nearest shape puts it; keys with a chord that has no place in the frets are left out once the player agrees, a lone
// key is refused naming the chord; the choice is kept in keys of its own once made; a fret region places the drawn
// shapes too.

#include "WindowFixture.h"

#include "app/footswitch/FootSwitchFeature.h"

#include "PrivatePulseServer.h"

#include "app/record/CProgressDlg.h"
#include "app/progressions/CFretRegionDlg.h"
#include "app/progressions/CProgressionsDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "app/module/ModuleLoader.h"
#include "midi/SystemMidiOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

class Progressions : public WindowTest {
protected:
    // Opens the dialog of the menu command, lets `choose` set it, presses OK; what the dialog said when it stayed
    // open. A question it asks is answered with `answer` and kept in `asked`.
    template <class Dialog>
    QString ChooseIn(int command, const std::function<void(Dialog&)>& choose, int answer)
    {
        QString said;
        asked.clear();
        ModalSeam::AnswerDialogsWith([&](QDialog& shown) {
            if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
                asked = box->text();
                return answer;
            }
            auto& dialog = dynamic_cast<Dialog&>(shown);
            choose(dialog);
            dialog.accept();
            said = dialog.Problem()->text();
            return dialog.result();
        });
        window->MenuCommand(command)->trigger();
        ModalSeam::AnswerDialogsWith({});
        return said;
    }
    // Run > Progressions....
    QString Choose(const std::function<void(CProgressionsDlg&)>& choose, int answer = QMessageBox::Yes)
    {
        return ChooseIn(Cmd::Progressions, choose, answer);
    }
    // Options > Fret Region... set to these frets (1 to 17: the whole neck).
    QString ChooseFrets(int from, int to, int answer = QMessageBox::Yes)
    {
        return ChooseIn<CFretRegionDlg>(
            Cmd::FretRegion,
            [from, to](CFretRegionDlg& dialog) {
                dialog.WholeNeck()->setChecked(from == 1 && to == 17);
                dialog.FretsFrom()->setValue(from);
                dialog.FretsTo()->setValue(to);
            },
            answer);
    }
    // In time at this tempo and beats a chord, following ii-V-I (or drawing chords), with the click at this volume
    // (0 for none).
    QString ChooseInTime(int bpm, int beats, int clickVolume, bool follow = true)
    {
        return Choose([=](CProgressionsDlg& dialog) {
            dialog.FollowBox()->setChecked(follow);
            dialog.InTimeBox()->setChecked(true);
            dialog.Tempo()->setValue(bpm);
            dialog.BeatsPerChord()->setValue(beats);
            dialog.ClickBox()->setChecked(clickVolume > 0);
            if (clickVolume > 0)
                dialog.ClickVolume()->setValue(clickVolume);
        });
    }
    QString asked;
    // The chord titles of the run, chord after chord, the last left on show.
    std::vector<std::string> Chords(int count)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                const QString practised = Label(Ctl::CounterReadout)->text();
                for (int tick = 0; tick < 30 && Label(Ctl::CounterReadout)->text() == practised; ++tick)
                    Tick();
            }
            titles.push_back(window->ClientArea()->accessibleName().toStdString());
        }
        return titles;
    }
    std::string Frets() const
    {
        std::string text;
        for (int p = 0; p < 4; ++p)
            text += (p ? " " : "") + std::to_string(window->Voicer().NoteAt(p).fret);
        return text;
    }
};
// The same with a real server of its own (sound or MIDI): the tests that take real time.
using ProgressionsAtTheSink = Progressions;

TEST_F(Progressions, TheRunFollowsTheProgressionKeyByKeyAndTheChoiceIsKept)
{
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    const QString said = Choose([](CProgressionsDlg& dialog) {
        dialog.FollowBox()->setChecked(true);
        dialog.ProgressionList()->setCurrentIndex(0); // ii-V-I
        dialog.KeysList()->setCurrentIndex(1);        // all twelve
        dialog.KeyList()->setCurrentIndex(10);        // from Bb
    });
    EXPECT_EQ(said, QString());
    window->OnStart();
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("ii-V-I in Bb, 1 of 3"))
        << window->ClientArea()->accessibleDescription().toStdString();
    EXPECT_EQ(Chords(6), (std::vector<std::string>{"Cmin7", "F7", "Bbmaj7", "Fmin7", "Bb7", "Ebmaj7"}));
    window->OnStop();
    window->OnExit();
    const QByteArray saved = ReadSettingsFile();
    for (const char* line : {"progression=1", "progressionName=ii-V-I", "progressionKeys=all", "progressionKey=Bb",
                             "fretsFrom=1", "fretsTo=17"})
        EXPECT_TRUE(saved.contains(line)) << line << " in\n" << saved.toStdString();

    Restart();
    window->StopTimer();
    window->OnStart();
    EXPECT_EQ(window->ClientArea()->accessibleName(), "Cmin7") << "followed again after a restart";
    window->OnStop();
}

TEST_F(Progressions, KeysWithNoPlaceInTheFretsAreLeftOutOnlyWhenThePlayerAgrees)
{
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0});
    const auto allKeysFrets5To9 = [](CProgressionsDlg& dialog) {
        dialog.FollowBox()->setChecked(true);
        dialog.KeysList()->setCurrentIndex(1); // all twelve from C
    };
    ASSERT_EQ(ChooseFrets(5, 9), QString());
    EXPECT_EQ(window->MenuCommand(Cmd::FretRegion)->text(), "Fret Re&gion: Frets 5 to 9...");
    EXPECT_EQ(Choose(allKeysFrets5To9, QMessageBox::No), QString());
    EXPECT_TRUE(asked.startsWith("Within frets 5 to 9, ii-V-I has a place on the A string in 7 of the 12 keys. Left "
                                 "out: Bb (Bbmaj7), Db (Dbmaj7), B (Bmaj7), E (B7), A (Bmin7)."))
        << asked.toStdString();
    window->OnExit();
    EXPECT_FALSE(ReadSettingsFile().contains("progression")) << "not agreed: nothing chosen, nothing kept";

    Restart();
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    EXPECT_EQ(Choose(allKeysFrets5To9), QString());
    window->OnStart();
    EXPECT_EQ(Chords(7), (std::vector<std::string>{"Dmin7", "G7", "Cmaj7", "Gmin7", "C7", "Fmaj7", "Fmin7"}))
        << "F, then Eb: Bb is left out";
    window->OnStop();

    const QString said = Choose([](CProgressionsDlg& dialog) {
        dialog.KeysList()->setCurrentIndex(0);
        dialog.KeyList()->setCurrentIndex(10); // Bb alone
    });
    EXPECT_EQ(said, "Bbmaj7 has no shape on the A string within frets 5 to 9 (in Bb): widen the frets or choose "
                    "another bass string.");
    EXPECT_EQ(asked, QString());
}

TEST_F(Progressions, TypedChordsThatCannotBeReadAreNamed)
{
    const QString typed = Choose([](CProgressionsDlg& dialog) {
        dialog.FollowBox()->setChecked(true);
        dialog.ProgressionList()->setCurrentIndex(dialog.ProgressionList()->count() - 1);
        dialog.ChordsEdit()->setText(QStringLiteral("Dm7 G13 Cmaj7"));
    });
    EXPECT_TRUE(typed.startsWith("Cannot read \"G13\" as a chord.")) << typed.toStdString();

    // A symbol of thousands of letters is quoted by its start, and the dialog stays on the screen; the refusal goes
    // once the text is mended.
    QString said;
    int width = 0;
    ModalSeam::AnswerDialogsWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CProgressionsDlg&>(shown);
        dialog.FollowBox()->setChecked(true);
        dialog.ProgressionList()->setCurrentIndex(dialog.ProgressionList()->count() - 1);
        dialog.ChordsEdit()->setText(QString(3001, 'X'));
        dialog.accept();
        said = dialog.Problem()->text();
        dialog.adjustSize();
        width = dialog.width();
        dialog.ChordsEdit()->setText(QStringLiteral("Dm7 G7 Cmaj7"));
        EXPECT_EQ(dialog.Problem()->text(), QString()) << "the refusal spoke of the text before";
        return int(QDialog::Rejected);
    });
    window->MenuCommand(Cmd::Progressions)->trigger();
    ModalSeam::AnswerDialogsWith({});
    EXPECT_TRUE(said.startsWith("Cannot read \"" + QString(40, 'X') + "\u2026\" as a chord.")) << said.toStdString();
    EXPECT_LT(width, 1000);
}

// A typed progression the file holds but that cannot be read is named by its symbol, as text, on standard error.
TEST_F(Progressions, ATypedProgressionThatCannotBeReadIsNamedAtStart)
{
    WriteSettingsFile("[tesk]\nprogression=1\nprogressionName=typed\nprogressionChords=Dmin7 G\x1b[2J7\n");
    testing::internal::CaptureStderr();
    Restart();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Cannot read \"G\\x1B[2J7\" as a chord."), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a control character reached the terminal";
}

// A long typed progression comes back whole at the next start: the original program's 1,024 bytes are its own keys'.
TEST_F(Progressions, ALongTypedProgressionIsKeptWhole)
{
    QString typed;
    for (int i = 0; i < 320; ++i)
        typed += i % 2 ? QStringLiteral("G7 ") : QStringLiteral("Dmin7 ");
    typed = typed.trimmed();
    ASSERT_EQ(Choose([&](CProgressionsDlg& dialog) {
                  dialog.FollowBox()->setChecked(true);
                  dialog.ProgressionList()->setCurrentIndex(dialog.ProgressionList()->count() - 1);
                  dialog.ChordsEdit()->setText(typed);
              }),
              QString());
    window->OnExit();
    Restart();
    QString shown;
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        shown = dynamic_cast<CProgressionsDlg&>(dialog).ChordsEdit()->text();
        return int(QDialog::Rejected);
    });
    window->MenuCommand(Cmd::Progressions)->trigger();
    ModalSeam::AnswerDialogsWith({});
    EXPECT_EQ(shown.size(), typed.size());
    EXPECT_EQ(shown, typed);
}

// A fret beyond the neck in the file is no region the player chose; the menu item says what the frets are.
TEST_F(Progressions, AFretRegionBeyondTheNeckIsTheWholeNeck)
{
    for (const char* file : {"[tesk]\nfretsFrom=40\nfretsTo=17\n", "[tesk]\nfretsFrom=9\nfretsTo=5\n"}) {
        WriteSettingsFile(file);
        Restart();
        EXPECT_EQ(window->MenuCommand(Cmd::FretRegion)->text(), "Fret Re&gion: Whole Neck...") << file;
        window->StopTimer();
        window->OnStart();
        EXPECT_FALSE(window->ChordTitle().empty()) << "a shape is drawn";
        window->OnStop();
    }
    WriteSettingsFile("[tesk]\nfretsFrom=5\nfretsTo=11\n");
    Restart();
    EXPECT_EQ(window->MenuCommand(Cmd::FretRegion)->text(), "Fret Re&gion: Frets 5 to 11...");
}

TEST_F(Progressions, TypedChordsAreLedAndTheDrillKeepsToTheFrets)
{
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    ASSERT_EQ(Choose([](CProgressionsDlg& dialog) {
                  dialog.FollowBox()->setChecked(true);
                  dialog.ProgressionList()->setCurrentIndex(dialog.ProgressionList()->count() - 1);
                  dialog.ChordsEdit()->setText(QStringLiteral("Dm7 G7 | CM7"));
              }),
              QString());
    window->OnStart();
    EXPECT_EQ(Frets(), "5 7 5 6");
    EXPECT_EQ(Chords(2), (std::vector<std::string>{"Dmin7", "G7"}));
    EXPECT_EQ(Frets(), "5 5 4 6") << "the G7 nearest the Dmin7";
    window->OnStop();

    // Drawn chords, within frets 12-17: Cmaj7 from the A string twelve frets up.
    SelectOnly(Ctl::Roots, {0});
    SelectOnly(Ctl::ChordFlavors, {0});
    ASSERT_EQ(Choose([](CProgressionsDlg& dialog) { dialog.FollowBox()->setChecked(false); }), QString());
    ASSERT_EQ(ChooseFrets(12, 17), QString());
    window->OnStart();
    EXPECT_EQ(window->ClientArea()->accessibleName(), "Cmaj7");
    EXPECT_EQ(Frets(), "15 17 16 17");
    window->OnStop();

    // A region no selected shape fits is refused.
    EXPECT_EQ(ChooseFrets(6, 7), "No shape of the selections lies within frets 6 to 7.");
    EXPECT_EQ(ChooseFrets(1, 17), QString());
    EXPECT_EQ(window->MenuCommand(Cmd::FretRegion)->text(), "Fret Re&gion: Whole Neck...");
}

// Kept in the record, each change of the progression shows in Progress, the slowest first.
TEST_F(Progressions, ProgressShowsTheSlowestChanges)
{
    std::filesystem::remove_all(std::filesystem::path(HistoryPath()).parent_path());
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    window->MenuCommand(Cmd::KeepHistory)->trigger();
    ASSERT_EQ(Choose([](CProgressionsDlg& dialog) { dialog.FollowBox()->setChecked(true); }), QString());
    window->OnStart();
    window->Run().Grade(true); // Dmin7: no change
    Chords(2);
    window->Run().Grade(false); // Dmin7 to G7: missed
    Chords(2);
    window->Run().Grade(true); // G7 to Cmaj7: knew it
    window->OnStop();
    ASSERT_TRUE(QTest::qWaitFor([] { return HistoryRecords().size() == 3; }, 3000));

    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    QTreeWidget* changes = progress->Changes();
    ASSERT_TRUE(changes->isVisibleTo(progress));
    ASSERT_EQ(changes->topLevelItemCount(), 2);
    EXPECT_EQ(changes->topLevelItem(0)->text(0), "Dmin7 to G7 on the A string, root to 2nd");
    EXPECT_EQ(changes->topLevelItem(0)->text(1), "0 of 1");
    EXPECT_EQ(changes->topLevelItem(1)->text(0), "G7 to Cmaj7 on the A string, 2nd to root");
    progress->close();
}

// In time the run's beats reach the note player: the drum kit is chosen once the click is, before any run; the
// count-in's first click comes as the run starts, accented; the stop ends it and tells the percussion channel All
// Notes Off. (The grid's beats and accents are the coach's, tested there.)
TEST_F(Progressions, InTimeTheClickGoesToTheNotePlayerFromTheStart)
{
    SelectOnly(Ctl::Strings, {1});
    ASSERT_EQ(ChooseInTime(60, 4, 100), QString());
    EXPECT_EQ(std::count(midi.sent.begin(), midi.sent.end(), RecordingMidiOut::Message{0, 0xC9u}), 1)
        << "the drum kit is chosen once the click is, before any run";
    midi.sent.clear();
    window->OnStart();
    EXPECT_EQ(window->ClientArea()->accessibleName(), "Dmin7") << "on show while the bar is counted in";
    const RecordingMidiOut::Message accent{0, 0x99u | 76u << 8 | 100u << 16};
    ASSERT_TRUE(QTest::qWaitFor(
        [this, &accent] { return std::find(midi.sent.begin(), midi.sent.end(), accent) != midi.sent.end(); }, 2000))
        << "the count-in's first beat, accented, at the click's volume";
    window->OnStop();
    EXPECT_NE(std::find(midi.sent.begin(), midi.sent.end(), RecordingMidiOut::Message{0, 0x4C99u}), midi.sent.end())
        << "the click ends with the run";
    EXPECT_NE(std::find(midi.sent.begin(), midi.sent.end(), RecordingMidiOut::Message{0, 0x7BB9u}), midi.sent.end())
        << "and the percussion channel is told All Notes Off";
    EXPECT_EQ(std::count(midi.sent.begin(), midi.sent.end(), RecordingMidiOut::Message{0, 0xC9u}), 0)
        << "the drum kit is not chosen again";
}

// With Focus on Weak Shapes, a change graded missed is played again at once.
TEST_F(Progressions, FocusPlaysAMissedChangeAgain)
{
    window->StopTimer();
    SelectOnly(Ctl::Strings, {1});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(1);
    window->MenuCommand(Cmd::FocusWeakShapes)->trigger();
    ASSERT_EQ(Choose([](CProgressionsDlg& dialog) { dialog.FollowBox()->setChecked(true); }), QString());
    window->OnStart();
    Chords(2);
    window->Run().Grade(false); // Dmin7 to G7: missed
    EXPECT_EQ(Chords(3), (std::vector<std::string>{"G7", "Dmin7", "G7"}));
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().contains("ii-V-I in C, 2 of 3, again"));
    window->Run().Grade(true);
    EXPECT_EQ(Chords(2), (std::vector<std::string>{"G7", "Cmaj7"}));
    window->OnStop();
}

TEST_F(Progressions, ProgressHasNoChangesBoxWithoutAProgression)
{
    std::filesystem::remove_all(std::filesystem::path(HistoryPath()).parent_path());
    window->StopTimer();
    window->MenuCommand(Cmd::KeepHistory)->trigger();
    window->OnStart();
    window->Run().Grade(true);
    window->OnStop();
    ASSERT_TRUE(QTest::qWaitFor([] { return HistoryRecords().size() == 1; }, 3000));
    window->MenuCommand(Cmd::Progress)->trigger();
    CProgressDlg* progress = window->Find<RecordFeature>()->ProgressWindow();
    ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->Shown(); }, 3000));
    EXPECT_FALSE(progress->Changes()->isVisibleTo(progress));
    progress->close();
}

// In time the sliders count beats and say so (that the chord's beats bound the hints is the run's rule, tested with
// the coach); the dialog waits for the run to end.
TEST_F(Progressions, InTimeTheReadoutsCountBeatsAndTheDialogWaitsForTheRun)
{
    SelectOnly(Ctl::Strings, {1});
    ASSERT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "5 s");
    ASSERT_EQ(ChooseInTime(240, 4, 0, false), QString());
    EXPECT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "5 beats");
    EXPECT_EQ(Label(Ctl::HintIntervalReadout)->text(), "1 beat");
    window->OnStart();
    EXPECT_FALSE(window->MenuCommand(Cmd::Progressions)->isEnabled()) << "the run's beats are set for the run";
    EXPECT_FALSE(window->MenuCommand(Cmd::FretRegion)->isEnabled());
    window->OnStop();
    EXPECT_TRUE(window->MenuCommand(Cmd::Progressions)->isEnabled());
    Choose([](CProgressionsDlg& dialog) { dialog.InTimeBox()->setChecked(false); });
    EXPECT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "5 s");
}

// The metronome as the player hears it: the built-in synthesizer's clicks recorded at the sink, the bar counted in
// first. The hints are silent (Volume 0), so what sounds is the click alone.
TEST_F(ProgressionsAtTheSink, InTimeTheClickIsHeardAtTheSinkFromTheBarCountedIn)
{
    if (!HaveProgram("pulseaudio") || !HaveProgram("pactl"))
        GTEST_SKIP() << "pulseaudio and pactl are needed for a sound server";
    PrivatePulseServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    SystemMidiOut synth(SynthConfig{}, OpenSynthFromModule, ListPortsFromModule);
    outputs = &synth;
    Restart();
    Get<TrackBar>(Ctl::Volume)->setValue(0);
    ASSERT_EQ(ChooseInTime(120, 4, 127), QString());
    // The kit is read once chosen; a run started at once on a slow disk would otherwise wait on it too.
    QTest::qWait(1500);
    SinkRecording sink;
    QTest::qWait(200);
    window->OnStart();
    QTest::qWait(2600); // the bar counted in, 2 s, and the first chord's first beat
    window->OnStop();
    QTest::qWait(300);
    const std::vector<float> heard = sink.Samples();
    ASSERT_EQ(sink.error, "");
    ASSERT_GT(heard.size(), 48000u) << "the recording has not run";
    // The clicks' onsets: 10 ms blocks that rise well above the block before, at least a tenth of a second apart.
    std::vector<double> onsets;
    double before = 0;
    for (std::size_t block = 0; block + 480 <= heard.size(); block += 480) {
        double energy = 0;
        for (std::size_t i = block; i < block + 480; ++i)
            energy += static_cast<double>(heard[i]) * heard[i];
        const double rms = std::sqrt(energy / 480);
        const double at = static_cast<double>(block) / 48000;
        // The monitor's first block may hold what the sink had before the recording: the run starts at 0.2 s.
        if (at > 0.15 && rms > 0.01 && rms > 4 * before && (onsets.empty() || at - onsets.back() > 0.1))
            onsets.push_back(at);
        before = rms;
    }
    std::string at;
    for (double onset : onsets)
        at += " " + std::to_string(onset);
    ASSERT_GE(onsets.size(), 5u) << "four clicks counted in and the chord's first beat; onsets at" << at;
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(onsets[i] - onsets[i - 1], 0.5, 0.08) << "beat " << i << " at 120 BPM; onsets at" << at;
}

} // namespace
