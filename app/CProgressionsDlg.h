#pragma once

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
// which keys, and the frets shapes are shown within (for the random drill too). The bass string and the first
// chord's inversion come from the Strings and Inversions lists.
class CProgressionsDlg : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        bool follow = false;
        ProgressionChoices progression; // its string set and inversion are the window's
        QString typedText;              // the typed chords as typed
    };
    // Says what is wrong with a choice, or nothing: the dialog stays open until it is right or cancelled.
    using Check = std::function<QString(const Choice&)>;

    CProgressionsDlg(const Choice& current, const QString& listsText, Check check, QWidget* parent = nullptr);

    Choice Chosen() const;
    QCheckBox* FollowBox() const { return follow; }
    QComboBox* ProgressionList() const { return progressions; }
    QLineEdit* ChordsEdit() const { return chords; }
    QComboBox* KeysList() const { return keys; }
    QComboBox* KeyList() const { return key; }
    QSpinBox* FretsFrom() const { return fretsFrom; }
    QSpinBox* FretsTo() const { return fretsTo; }
    QLabel* Problem() const { return problem; }

    void accept() override;

private:
    void UpdateStates();

    Check check;
    QCheckBox* follow = nullptr;
    QComboBox* progressions = nullptr;
    QLineEdit* chords = nullptr;
    QComboBox* keys = nullptr;
    QComboBox* key = nullptr;
    QSpinBox* fretsFrom = nullptr;
    QSpinBox* fretsTo = nullptr;
    QLabel* problem = nullptr;
};
