#pragma once

#include "app/CProgressionsDlg.h"
#include "app/InputDevices.h"
#include "app/RunHost.h"
#include "coach/Announcements.h"
#include "coach/BeatGrid.h"
#include "coach/FocusSchedule.h"
#include "coach/GuessCountdown.h"
#include "display/ShapeWords.h"
#include "listen/GuitarListening.h"
#include "midi/CMidiNotePlayer.h"
#include "practice/BeatClock.h"
#include "practice/PracticeSession.h"
#include "practice/ProgressionRun.h"
#include "practice/RandomSource.h"
#include "profile/ProfileText.h"
#include "profile/SettingKeys.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class MidiOutDevices;
class QAction;
class QCheckBox;
class QComboBox;
class Announcer;
class QLabel;
class QProgressBar;
class HistoryWriter;
class FocusShapes;
class FootSwitchFeature;
class StartStopKeyFeature;
class CProgressDlg;
class PracticeView;
struct PracticeViewState;
struct DisplayState;
class KeptProgress;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class QShortcut;
class TrackBar;

// The main window: every control of the practice tool, the practice state, and the note player. Its handlers
// are split by subject into COstrelDlgPractice.cpp (runs), COstrelDlgPaint.cpp (painting), COstrelDlgMidi.cpp
// (sound controls), COstrelDlgSettings.cpp (the settings file) and COstrelDlg.cpp (the rest).
class COstrelDlg : public QDialog, private RunHost {
    Q_OBJECT
public:
    // The devices the player hears and plays into: the MIDI outputs, the guitar's input and the foot switch.
    COstrelDlg(MidiOutDevices& midiDevices, InputDevices& inputDevices, QWidget* parent = nullptr);
    ~COstrelDlg() override;

    // A control by its template number, a menu command by its number; nullptr for unknown numbers.
    QWidget* Control(int number) const;
    QAction* MenuCommand(int command) const;
    QWidget* ClientArea() const { return clientArea; }
    QMenu* ClientMenu() const { return clientMenu; }

    void UpdateControlStates();
    int GetMidiDevice() const { return midiDeviceNumber; }

    // For tests: the draws of chord selection, and the one-second timer, stopped so that only the test ticks.
    RandomSource& Random() { return random; }
    void StopTimer() { timer999.stop(); }

    // Handlers, named after the events they answer.
    void OnStart();
    void OnStop();
    // withdrawChord: the chord on show leaves no trace (the foot switch's press that brought it became a hold).
    void StopRun(bool withdrawChord) override;
    void OnClear();
    void OnTimer(int timerId);
    void OnExit();
    // The desktop's session is ending: the settings are saved now, as the close box would.
    void OnEndSession();
    void OnAbout();
    void OnSysCommand(int command, int parameter);
    void OnShowHelp();
    void OnSelChangeChordFlavors();
    void OnSelChangeStrings();
    void OnSelChangeInversions();
    void OnSelChangeRoots();
    void OnSelChangeChordTones();
    void OnChangeChordEveryReleased();
    void OnUpdateHintEveryReleased();
    void OnPickFlatKeysReleased();
    void OnVolumeReleased();
    void OnUseMidi();
    void OnInstrumentChange();
    void OnTune(int string);
    void OnSelectMidiDevice();
    void OnMidiDeviceFailed();
    void OnListenToGuitar(bool on);
    // Options > Guitar Input...: whether an input was chosen.
    bool OnGuitarInput();
    void OnTuneGuitar();
    // Run > Progressions...: the progression the run follows, if any, and the frets shapes are shown within.
    void OnProgressions();
    // Options > Fret Region...: the frets every chord is shown within.
    void OnFretRegion();
    void ChooseInputToListen();
    // Options > Foot Switch...: the feature, for the tests that press without a pedal.
    FootSwitchFeature& FootSwitch() { return *footSwitch; }
    void OnKeepHistory(bool on);
    void OnFocusWeakShapes(bool on);
    void OnProgress();
    // Run > Practice View: opens the view full screen, or closes it.
    void OnPracticeView(bool on);
    PracticeView* PracticeWindow() const;
    // Options > Guess Time Countdown: how much of the chord's guess time is left, 1 to 0; below 0 while no bar shows.
    double GuessLeft() const;
    // The player's grade of the chord on show, when not listening: knew it, or missed it.
    void OnGrade(bool knew);
    // Run > Same Chord Again: the chord on show from its start.
    void OnAgain();
    void OnGuitarHeard();
    void ShowInputLevel();
    void ShowTick(const PracticeTick& tick);
    void ShowHistoryProblem(const QString& line);
    const std::shared_ptr<KeptProgress>& KeptRecord();
    // Every chord that ended, once: into the record and the focus schedule.
    void OnChordEnded(const ChordRecord& record);
    // The focus schedule read from the record, with when the chords it read that may have ended this session
    // were shown.
    void OnFocusRead(std::unique_ptr<FocusShapes> shapes, std::vector<std::int64_t> recentlyShown);
    void UpdateGradeReadout();
    void OnPaint(QPainter& painter);
    // Asks for the client area to be painted again, and tells screen readers what it now shows.
    void Repaint();

    // Practice state the display and the tests read.
    const HintSlots& Hints() const { return session.Hints(); }
    const std::string& ChordTitle() const { return session.ChordTitle(); }
    std::string StringSetLabel() const;
    std::string OuterToneText() const;
    ChordFamily LegendFamily() const { return session.LegendFamily(); }
    int ChordsPracticed() const { return session.ChordsPracticed(); }
    // What happened to the chord on show (heard, marked, found, graded) and the run's finds.
    const ChordOutcome& Outcome() const { return session.Outcome(); }
    // The schedule of Focus on Weak Shapes has been read from the record (or there was none to read).
    bool FocusReady() const { return focus.Shapes() != nullptr; }
    const ChordVoicer& Voicer() const { return session.Voicer(); }
    const PracticeTimeline& Timeline() const { return session.Timeline(); }
    // Run > Progress..., while open.
    CProgressDlg* ProgressWindow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class ClientWidget;

    void BuildWindow();
    void ConnectHandlers();
    void OnInitDialog();

    void FillChordFlavorsList();
    void FillStringsList();
    void FillInversionsList();
    void FillRootsList();
    void FillChordTonesList();
    void FillInstrumentList();
    void KeepSelected(QListWidget* list);
    const QImage& FretboardPicture(qreal devicePixelRatio);
    HintSlots HeardSlots() const;
    HintSlots MisplayedSlots() const;
    HintSlots MissingSlots() const;
    // The chord on show as its symbol and notes spell it, for naming a wrong pitch by its interval.
    SpelledChord ChordOnShowSpelled() const;
    // Writes the slider's position into its readout, in the readout's format.
    void ShowReadout(const TrackBar* slider);

    // What the player has chosen, for the practice session.
    PracticeChoices ReadChoices();

    void LoadSettings();
    void SaveSettings();
    int ReadSettingInt(Setting setting) const;
    std::string ReadSettingString(Setting setting) const;
    void SelectListRows(QListWidget* list, const std::string& text);
    QObject* ControlOf(Setting setting) const;
    void ApplyInstrument();
    void PrepareClick();
    void OpenMidiAtStart();
    void ReportMidiFailure();

    // Listening to the guitar.
    void EnsureGuitarListener();
    void UpdateListenItem();
    void ShowListenItemState(const QString& state, const QString& why);
    void DisableListening(const QString& reason);
    void StartListening();
    void StopListening();
    void UpdateCounterReadout();
    // Listen to Guitar is ticked: the chord's outcome keeps it, as it decides what a guess time's sound means.
    bool Listening() const { return session.Outcome().Listening(); }
    // Listening, and the player graded the chord on show: the grade is its result.
    bool Overruled() const;
    // The grade keys' readout stands beside the Stop button, in the count of finds' place.
    bool ShowsGrade() const;

    // Controls, owned by the client area.
    QWidget* clientArea = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* clientMenu = nullptr;
    std::map<int, QWidget*> controls;
    std::map<int, QAction*> commands;
    QPushButton* stopButton = nullptr;
    QPushButton* startButton = nullptr;
    QLabel* stopwatchReadout = nullptr;
    QLabel* counterReadout = nullptr;
    QLabel* hintIntervalReadout = nullptr;
    TrackBar* updateHintEvery = nullptr;
    QLabel* chordIntervalReadout = nullptr;
    TrackBar* changeChordEvery = nullptr;
    QLabel* flatReadout = nullptr;
    TrackBar* pickFlatKeys = nullptr;
    QCheckBox* reverseHintsBox = nullptr;
    QListWidget* chordTonesList = nullptr;
    QListWidget* rootsList = nullptr;
    QListWidget* inversionsList = nullptr;
    QListWidget* stringsList = nullptr;
    QListWidget* chordFlavorsList = nullptr;
    QLabel* volumeReadout = nullptr;
    TrackBar* volume = nullptr;
    QComboBox* instrumentList = nullptr;
    QCheckBox* useMidiBox = nullptr;
    struct SliderReadout {
        TrackBar* slider;
        QLabel* readout;
        const char* format;
    };
    std::array<SliderReadout, 4> sliderReadouts{};

    MidiOutDevices& midiDevices;
    int midiDeviceNumber = 0;
    bool midiFailed = false;
    bool midiOpenPending = false;
    CMidiNotePlayer player;
    RandomSource random;
    PracticeSession session;
    QImage fretboardPicture;
    QImage fretboardPicture2x; // for screens of twice the density
    QIcon windowIcon;
    QTimer timer999;
    ProfileText settingsFile; // the file's text while it is read or written

    QLabel* foundReadout = nullptr; // "Found by ear: 2 of 3", shown while listening
    std::string guitarInputName;    // the input listened to; empty for the desktop's default
    bool askForInput = false;       // the player ticked Listen to Guitar: no input opens Guitar Input...
    bool askedForInput = false;     // ticked from there: no second time
    bool inputHeardOnce = false;    // the listener's input has been there: gone now is lost, not not there yet
    QProgressBar* inputLevel = nullptr;
    QTimer levelTimer;
    std::unique_ptr<HistoryWriter> historyWriter; // while Keep Practice History is ticked
    FocusSchedule focus;                          // Options > Focus on Weak Shapes
    bool focusReading = false;                    // a reading of the record for it is under way
    QPointer<CProgressDlg> progressWindow;
    QPointer<PracticeView> practiceView; // while Run > Practice View is ticked
    GuessCountdown countdown; // Options > Guess Time Countdown
    QTimer countdownTimer;    // repaints the countdown while it runs
    void StartCountdown();
    void ShowCountdown();
    PracticeViewState ReadPracticeView();
    DisplayState ReadDisplay(qreal devicePixelRatio);
    std::shared_ptr<KeptProgress> keptProgress; // the record as Progress last read it, once opened or read ahead
    QAction* knewKey = nullptr; // Run > I Knew It (F7), while grades are kept
    QAction* missedKey = nullptr;
    QLabel* gradeReadout = nullptr;
    Announcements announcements; // Options > Announce to Screen Reader: what was last said, so each thing is said once
    CProgressionsDlg::Choice progressionChoice;
    bool progressionChosen = false; // once chosen, its keys are kept in the settings file
    bool regionChosen = false;      // the same for the fret region's two
    CProgressionsDlg::Verdict JudgeChoice(const CProgressionsDlg::Choice& choice);
    void ShowFretRegion();
    ProgressionRun progressionRun;
    ProgressionChoices ProgressionFromLists(ProgressionChoices choices) const;
    QString ProgressionPlace() const;
    // Follows the chosen progression from the next chord, led on the lists' string set and inversion; false with
    // the refusal when a chord has no place in the region (and then the chords are drawn).
    bool PrepareProgression(std::string& refused);
    std::string ProgressionSettingText(Setting setting) const;
    void LoadProgressionSettings();
    Announcer* announcer = nullptr;
    void Announce();
    QString MarkWords(int position) const;
    QString NotHeardWords() const;
    bool pressBroughtChord = false; // the foot switch's press being held brought the chord on show
    // What the features beyond the original program ask of the run.
    bool Running() const override { return session.Running(); }
    void StartRun() override { OnStart(); }
    void NextChord(bool byPedal) override { AskNextChord(byPedal); }
    void SameChordAgain() override { OnAgain(); }
    void KnewIt() override;
    void PedalPressed() override { pressBroughtChord = false; }
    bool ChordCameByPedal() const override { return pressBroughtChord; }
    QWidget* DialogParent() override { return this; }
    std::unique_ptr<GuitarListening> guitarListener; // gone before anything its callback reaches
    InputDevices& inputDevices;
    std::jthread focusReader; // these last: joined before anything their results reach
    std::unique_ptr<FootSwitchFeature> footSwitch;     // Options > Foot Switch...
    std::unique_ptr<StartStopKeyFeature> startStopKey; // Options > Start/Stop Key
    // In time: the grid's rules, and the beats with the metronome's clicks on a thread of their own (stopped first
    // of all).
    bool InTime() const { return progressionChoice.inTime; }
    int BeatMs() const { return 60000 / std::max(1, progressionChoice.bpm); }
    void StartBeats();
    void OnBeat(std::int64_t beat);
    void AskNextChord(bool byPedal);
    void BringAgain();
    void BringNextChord(bool byPedal);
    BeatGrid beatGrid;
    BeatClock beatClock;
};
