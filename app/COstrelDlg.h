#pragma once

#include "app/features/Feature.h"
#include "app/PlayerVoice.h"
#include "app/features/SettingsTable.h"
#include "coach/Coach.h"
#include "coach/SteadyBeats.h"
#include "midi/CMidiNotePlayer.h"
#include "practice/RandomSource.h"
#include "profile/ProfileText.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QTimer>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class InputDevices;
class MidiOutDevices;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class TrackBar;

// The main window: the controls of its template, its menus and their handlers, the note player, and the run (the
// coach) that the lists and sliders choose for and whose state it paints. Every capability beyond the original
// program is a feature of its own (app/*/), listed in Features.cpp, that reaches the run through the coach and this
// window as its host. The handlers are split by subject into COstrelDlgPractice.cpp (runs and painting),
// COstrelDlgMidi.cpp (sound controls), COstrelDlgSettings.cpp (the settings file) and COstrelDlg.cpp (the rest).
class COstrelDlg : public QDialog, private FeatureHost {
    Q_OBJECT
public:
    // The devices the player hears and plays into: the MIDI outputs, the guitar's input and the foot switch.
    COstrelDlg(MidiOutDevices& midiDevices, InputDevices& inputDevices, QWidget* parent = nullptr);
    ~COstrelDlg() override;

    // A control by its template number, a menu command by its number; nullptr for unknown numbers.
    QWidget* Control(int number) const override;
    QAction* MenuCommand(int command) const;
    QWidget* ClientArea() override { return clientArea; }
    QMenu* ClientMenu() const { return clientMenu; }

    void UpdateControlStates();
    int GetMidiDevice() const { return midiDeviceNumber; }

    // For tests: the draws of chord selection, and the one-second timer, stopped so that only the test ticks.
    RandomSource& Random() { return random; }
    void StopTimer() { timer999.stop(); }
    // The run, and a listed feature by its class.
    Coach& Run() override { return *coach; }
    using FeatureHost::Find;

    // Handlers, named after the events they answer.
    void OnStart();
    void OnStop();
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
    void OnPaint(QPainter& painter);

    // Practice state the display and the tests read.
    const HintSlots& Hints() const { return coach->Session().Hints(); }
    const std::string& ChordTitle() const { return coach->Session().ChordTitle(); }
    std::string StringSetLabel() const { return coach->StringSetLabel(); }
    std::string OuterToneText() const { return coach->OuterToneText(); }
    ChordFamily LegendFamily() const { return coach->Session().LegendFamily(); }
    int ChordsPracticed() const { return coach->Session().ChordsPracticed(); }
    const ChordVoicer& Voicer() const { return coach->Session().Voicer(); }
    const PracticeTimeline& Timeline() const { return coach->Session().Timeline(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class ClientWidget;

    void BuildWindow();
    void AddFeatures(InputDevices& inputs);
    void ConnectHandlers();
    void OnInitDialog();
    void OnRunEvent(RunEvent event);

    void FillChordFlavorsList();
    void FillStringsList();
    void FillInversionsList();
    void FillRootsList();
    void FillChordTonesList();
    void FillInstrumentList();
    void KeepSelected(QListWidget* list);
    const QImage& FretboardPicture(qreal devicePixelRatio);
    // Writes the slider's position into its readout, in the readout's format.
    void ShowReadout(const TrackBar* slider);
    // What the player has chosen in the lists and sliders, for the run.
    PracticeChoices ReadChoices();

    void LoadSettings();
    void SaveSettings();
    void AddSettingRows();
    QObject* ControlOf(Setting setting) const;
    void ApplyInstrument();
    void OpenMidiAtStart();
    void ReportMidiFailure();

    // The host of the features.
    void StartRun() override { OnStart(); }
    void StopRun(bool withdrawChord) override;
    void Repaint() override;
    void Redraw() override;
    DisplayState ReadDisplay(double devicePixelRatio, bool view) override;
    QWidget* DialogParent() override { return this; }
    int SecondLeftMs() const override;
    void ChoicesChanged() override;
    const std::vector<std::unique_ptr<Feature>>& Listed() const override { return features; }

    // Controls, owned by the client area.
    QWidget* clientArea = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* clientMenu = nullptr;
    QMenu* runMenu = nullptr;
    QMenu* optionsMenu = nullptr;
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
    QImage fretboardPicture;
    QImage fretboardPicture2x; // for screens of twice the density
    QIcon windowIcon;
    QTimer timer999;
    ProfileText settingsFile; // the file's text while it is read or written
    SettingsTable settings;
    PlayerVoice voice;
    SteadyBeats beats;
    std::unique_ptr<Coach> coach;
    std::vector<std::unique_ptr<Feature>> features; // last: gone before the run they reach
};
