#pragma once

#include "app/progressions/JudgedChoice.h"
#include "practice/ProgressionRun.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// Run > Progressions...: whether the run follows a progression and which (built in, or typed chord symbols), in
// which keys, and whether in time. The bass string and the first chord's inversion come from the Strings and
// Inversions lists, the frets from Options > Fret Region....
class CProgressionsDlg : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        bool follow = false;
        ProgressionChoices progression; // its string set and inversion are the window's
        QString typedText;              // the typed chords as typed
        // In time: the run steps on beats, each chord lasting so many, after a bar of four counted in.
        bool inTime = false;
        int bpm = 100;
        int beatsPerChord = 4;
        bool click = false; // a metronome through the MIDI device, on the percussion channel
        int clickVolume = 100;
    };
    using Verdict = JudgedChoice::Verdict;
    using Check = std::function<Verdict(const Choice&)>;

    CProgressionsDlg(const Choice& current, const QString& listsText, Check check, QWidget* parent = nullptr);

    Choice Chosen() const;
    QCheckBox* FollowBox() const { return follow; }
    QComboBox* ProgressionList() const { return progressions; }
    QLineEdit* ChordsEdit() const { return chords; }
    QComboBox* KeysList() const { return keys; }
    QComboBox* KeyList() const { return key; }
    QLabel* Problem() const { return problem; }
    QCheckBox* InTimeBox() const { return inTime; }
    QSpinBox* Tempo() const { return bpm; }
    QSpinBox* BeatsPerChord() const { return beats; }
    QCheckBox* ClickBox() const { return click; }
    QSpinBox* ClickVolume() const { return clickVolume; }

    void accept() override;

private:
    void UpdateStates();

    Check check;
    QCheckBox* follow = nullptr;
    QComboBox* progressions = nullptr;
    QLineEdit* chords = nullptr;
    QComboBox* keys = nullptr;
    QComboBox* key = nullptr;
    FretRegion region; // chosen under Options > Fret Region..., kept as it was
    QLabel* problem = nullptr;
    QCheckBox* inTime = nullptr;
    QSpinBox* bpm = nullptr;
    QSpinBox* beats = nullptr;
    QCheckBox* click = nullptr;
    QSpinBox* clickVolume = nullptr;
};
